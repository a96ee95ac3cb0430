#pragma once

#include <QDialog>
#include <QString>

#include "foundation/DialogChrome.h"

class QLabel;

namespace platform {
class ctFrame;
}

// The program's own Yes/No/Cancel box. Its message, button flags and answer
// belong to the one instance for the whole run and outlive the window; the
// window is laid out from them when it is created (by the modal show, or by a
// caption setter) and destroyed when it closes. It leaves the modal-dialog
// record alone.
class frmMsgBox : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 3735;
    static constexpr int kHeight = 2280;

    // Answer codes.
    enum { Yes = 0, No = 1, Cancel = 2 };

    frmMsgBox();

    static frmMsgBox &instance();
    static bool isLoaded();

    static void SetMessage(const QString &message);
    // Consulted only while ShowCancel is on.
    static void ShowYes(bool show);
    static void ShowNo(bool show);
    static void ShowCancel(bool show);
    // For this showing only; creates the window when it does not exist yet.
    static void SetYesCaption(const QString &caption);
    static void SetNoCaption(const QString &caption);
    // The answer of the last showing: 0 Yes, 1 No, 2 Cancel or closed.
    static int ReturnCode();

    // Empty unless the button library could not be loaded; the window then does not open.
    const platform::ControlError &loadError() const { return m_loadError; }

    // Shows the box modally; a window that could not be loaded logs that
    // instead and leaves the answer "closed".
    int exec() override;

    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblCaption = nullptr;
    platform::ZephButton btnClose;
    platform::ctFrame *fraControls = nullptr;
    QLabel *lblMessage = nullptr;
    platform::ctFrame *fraButtons = nullptr;
    platform::ZephButton btnYes;
    platform::ZephButton btnNo;
    platform::ZephButton btnCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    platform::ZephButton placeCommand(
        const QString &objectName, const QString &caption, int leftTwips, int answer);
    void answer(int code);

    platform::ControlError m_loadError;
    bool m_answered = false;
};
