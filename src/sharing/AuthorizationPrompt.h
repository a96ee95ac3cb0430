#pragma once

#include <QDialog>
#include <QPointer>

#include "foundation/DialogChrome.h"

class QLabel;
class AuthorizationAnswer;

namespace platform {
class ctFrame;
}

// The look and the answer of the two windows that frame the user's approval
// in the web browser: a title bar "Authorize", three lines of text and two
// buttons. The go-ahead button writes OK true into OParent, Cancel and every
// other way of closing the window write false.
class AuthorizationPrompt : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 6900;
    static constexpr int kHeight = 2670;

    // The object that receives the answer; set before showing.
    void OParent(AuthorizationAnswer *parent) { m_parent = parent; }

    const platform::ControlError &loadError() const { return m_loadError; }
    // Shows the window modally; one that could not be loaded logs that and answers false.
    int exec() override;

    platform::ctFrame *fraDropbox = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblHCMsg1 = nullptr;
    QLabel *lblHCMsg3 = nullptr;
    platform::ctFrame *fraButtons = nullptr;
    platform::ZephButton cmdCancel;

protected:
    AuthorizationPrompt(const QString &objectName, const QString &message1, const QString &message3);
    // The go-ahead button, placed at the bar's right beside Cancel.
    platform::ZephButton placeGoAhead(const QString &objectName, const QString &caption, int widthTwips);
    QLabel *bodyLabel(const QString &objectName, const QString &text, int topTwips);

    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    void answer(bool ok);

    platform::ControlError m_loadError;

private:
    AuthorizationAnswer *m_parent = nullptr;
    bool m_answered = false;
};
