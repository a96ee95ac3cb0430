#pragma once

#include <memory>

#include <QDialog>
#include <QString>

#include "foundation/DialogChrome.h"
#include "sharing/OrvantoCancel.h"

class QLabel;
class QLineEdit;
class clsOrvanto;

namespace platform {
class ctFrame;
class ctMeter;
}

// The print-order window: the user signs in to the print service, the chosen
// pictures are uploaded into the user's cart and the cart page opens in the
// browser, already signed in. Callers set Addfiles and show it modally.
class frmOrvanto : public QDialog, public OrvantoCancel {
    Q_OBJECT

public:
    static constexpr int kWidth = 5040;
    static constexpr int kHeight = 2730;

    explicit frmOrvanto(QWidget *parent = nullptr);
    ~frmOrvanto() override;

    // The TabFileList of local pictures to order prints of.
    void Addfiles(const QString &tabFileList);
    bool Cancel() const override { return m_cancel; }
    void setCancel(bool cancel) override { m_cancel = cancel; }

    // Sets Addfiles, shows a new window modally and returns once it has closed.
    static void showOrder(const QString &tabFileList);

    // Empty unless the button library could not be loaded; the window then does not open.
    const platform::ControlError &loadError() const { return m_loadError; }
    int exec() override;

    // The window's client, for the order's time limits.
    clsOrvanto &orvanto() { return *objOrvanto; }

    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblFormTitle = nullptr;
    platform::ZephButton btnClose;
    platform::ctFrame *fraControls = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtEmailAddress = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLabel *lblCreateAccount = nullptr;
    QLabel *lblForgotPassword = nullptr;
    platform::ctFrame *fraButtons = nullptr;
    platform::ZephButton btnOrvantoLogin;
    platform::ctFrame *fraProgressBar = nullptr;
    platform::ctMeter *pbrStatus = nullptr;
    QLabel *lblStatus = nullptr;
    platform::ctFrame *ctFrame1 = nullptr;
    platform::ZephButton btnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void btnOrvantoLogin_Click();
    void btnCancel_Click();
    void lblCreateAccount_Click();
    void lblForgotPassword_Click();
    void LoginAndOrder();
    void showSignIn();
    platform::ZephButton placeCommand(
        QWidget *parent, const QString &objectName, const QString &caption, int leftTwips);
    QLabel *linkLabel(const QString &objectName, const QString &text, int leftTwips, int topTwips);
    QLineEdit *field(const QString &objectName, int topTwips);
    void message(const QString &text);

    std::unique_ptr<clsOrvanto> objOrvanto;
    QString m_files;
    bool m_cancel = false;
    bool m_cancelConfirmed = false;
    bool m_ordering = false;
    platform::ControlError m_loadError;
};
