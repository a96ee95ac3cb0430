#pragma once

#include <QDialog>
#include <QString>

#include "foundation/DialogChrome.h"

class QLabel;

namespace platform {
class ctCheck;
class ctFrame;
class ctImage;
} // namespace platform

// The layout the two do-not-show-again prompts share: a title bar with a close
// button, an icon, a message, the check box and a band for the answer buttons.
class DoNotShowPrompt : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 6000;
    static constexpr int kHeight = 2730;

    // What tells the two prompts apart in their designed layout.
    struct Design {
        const char *objectName;
        const char *title;
        const char *message;
        int checkWidth;
    };

    // Empty unless the button library could not be loaded; the window then does not open.
    const platform::ControlError &loadError() const { return m_loadError; }

    // Shows the prompt modally; a window that could not be loaded logs that instead.
    int exec() override;

    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblFormTitle = nullptr;
    platform::ZephButton btnClose;
    platform::ctFrame *fraControls = nullptr;
    platform::ctImage *imgInformation = nullptr;
    platform::ctImage *imgQuestion = nullptr;
    QLabel *lblmsg1 = nullptr;
    platform::ctCheck *chkDoNotShowMeAgain = nullptr;
    platform::ctFrame *fraButtons = nullptr;

protected:
    explicit DoNotShowPrompt(const Design &design);

    // An answer button in the button band, 165 from its top.
    platform::ZephButton placeAnswerButton(const QString &objectName, const QString &caption, int leftTwips);

    // The close button's action; a close by the window system does the same.
    virtual void btnClose_Click() = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    platform::ControlError m_loadError;
};
