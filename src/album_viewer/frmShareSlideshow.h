#pragma once

#include <QDialog>
#include <QPointer>

#include "platform/ZephButton.h"

class QLabel;
class QLineEdit;
class WebAlbumExporter;
namespace platform {
class ctButton;
class ctCheck;
class ctFrame;
} // namespace platform

// The "Create Web Page" options dialog: where the page goes and what it
// includes. It hands its choices to the album browser's export (OParent)
// and opens the header and footer dialog through it.
class frmShareSlideshow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 5640;
    static constexpr int kHeight = 3630;

    frmShareSlideshow();
    ~frmShareSlideshow() override;

    static frmShareSlideshow &instance();
    static bool isLoaded();
    // Loads the dialog for parent and shows it modally; returns once it has
    // been unloaded.
    static void run(WebAlbumExporter &parent, QWidget *owner);

    void OParent(WebAlbumExporter *parent) { m_parent = parent; }

    // The controls, for the tests.
    QLineEdit *txtPath = nullptr;
    platform::ctCheck *chkCaption = nullptr;
    platform::ctCheck *chkColorTheme = nullptr;
    platform::ctCheck *chkIncludeProfile = nullptr;
    platform::ctCheck *chkComment = nullptr;
    platform::ctButton *btnSequence = nullptr;
    platform::ZephButton btnClose;
    platform::ZephButton btnBrowse;
    platform::ZephButton cmdSend;
    platform::ZephButton cmdExit;

    void btnBrowse_Click();
    void cmdSend_Click();
    void cmdExit_Click();
    void btnSequence_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refreshTip();

    WebAlbumExporter *m_parent = nullptr;
    platform::ctFrame *fraTitleBar = nullptr;
    platform::ctFrame *ctFrame1 = nullptr;
    platform::ctFrame *fraBottom = nullptr;
    QLabel *lblCaption = nullptr;
    bool m_answered = false;
    bool m_loadFailed = false;
};
