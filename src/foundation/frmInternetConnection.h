#pragma once

#include <QDialog>

#include "foundation/DialogChrome.h"

class QLabel;

namespace platform {
class ctFrame;
class ctImage;
} // namespace platform

// The notice that an online action cannot run while the program is offline.
// Shown modally; its one button, OK, ends the program while the sign-in window
// is loaded and visible, and otherwise only closes the notice.
class frmInternetConnection : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 6000;
    static constexpr int kHeight = 2205;

    frmInternetConnection();

    static frmInternetConnection &instance();
    static bool isLoaded();

    // Whether a visible top-level window is named frmAuthBrowser (object or
    // class name, compared trimmed and without regard to case).
    static bool isSignInWindowVisible();

    // Empty unless the button library could not be loaded; the window then does not open.
    const platform::ControlError &loadError() const { return m_loadError; }

    // Shows the notice modally; a window that could not be loaded logs that instead.
    int exec() override;

    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblFormTitle = nullptr;
    platform::ctFrame *fraControls = nullptr;
    platform::ctImage *imgInformation = nullptr;
    QLabel *lblmsg1 = nullptr;
    platform::ctFrame *fraButtons = nullptr;
    platform::ZephButton btnNo;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void btnNo_Click();

    platform::ControlError m_loadError;
};
