#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The fatal-error dialog: a message, a Details button that uncovers the error
// record, and Close. However it closes (Close, Esc, the title bar), the
// program ends at once. It is the one window with the platform's own buttons.
class frmError : public QDialog {
    Q_OBJECT

public:
    // The window's outer height in twips, collapsed and with the details shown.
    static constexpr int kCollapsedHeight = 2235;
    static constexpr int kExpandedHeight = 4245;

    explicit frmError(QWidget *parent = nullptr);

    // ErrMsg: the record to show in the details box.
    void setErrMsg(const QString &text);
    // The window's outer height in twips, as the Details button sets it.
    int heightTwips() const { return m_heightTwips; }

    QLabel *Image1 = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *cmdDetails = nullptr;
    QPushButton *cmdClose = nullptr;
    QPlainTextEdit *txtErrMsg = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdDetails_Click();
    void setHeightTwips(int twips);
    void showErrMsg();
    [[noreturn]] void unload();

    QString m_errMsg;
    int m_heightTwips = kCollapsedHeight;
    bool m_centred = false;
};
