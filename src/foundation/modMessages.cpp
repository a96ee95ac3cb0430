/*
 * Shows the program's numbered messages and returns the user's answer as a Windows button number.
 * funcMessageDisplay picks the wording, from the catalogue or from the caller, and passes it to
 * showBox, which splits the style number into icon, button set and default button. The auto-close
 * notice bypasses this path and shows its own form.
 */
#include "foundation/modMessages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "foundation/HostWindow.h"
#include "foundation/ModalDialog.h"
#include "foundation/frmMsgAutoClose.h"

namespace {

constexpr qint16 msgInvalidFileFormat = 114;
constexpr qint16 msgAuthorizationFailed = 570;
constexpr qint16 msgUnableToProceed = 602;
constexpr qint16 msgCannotReachPrintService = 603;
// The wording comes from the caller's text argument, so the catalogue has no entry for it.
constexpr qint16 msgCustomText = 999;
constexpr qint16 msgAutoCloseNotice = 1000;

QMessageBox::Icon iconOf(qint16 style)
{
    // The icon values are compared as a group, not bit by bit: 48 is 16 and 32 together, yet means
    // Warning alone.
    switch (style & 0xF0) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The order of buttons matters: the style's default-button number counts along it, and showBox
// finds the answer by the same position.
struct ButtonSet {
    QList<QPair<QMessageBox::StandardButton, qint16>> buttons;
    // The answer that Esc and the window's close give; 0 when they do nothing.
    qint16 escapeAnswer;
};

ButtonSet buttonsOf(qint16 style)
{
    switch (style & 0x0F) {
    case 1:
        return {{{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}, IDCANCEL};
    case 2:
        return {
            {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}},
            0};
    case 3:
        return {
            {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}, IDCANCEL};
    case 4:
        return {{{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}, 0};
    case 5:
        return {{{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}, IDCANCEL};
    default:
        return {{{QMessageBox::Ok, IDOK}}, IDOK};
    }
}

// Works on one combined number. Style 292 is 256 + 32 + 4: the question icon, Yes and No, and the
// second button, No, as default.
qint16 showBox(const QString &message, qint16 style, const QString &title)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setWindowIcon(HostWindow::windowIcon());
    // Messages may carry outside text; it is shown as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setIcon(iconOf(style));

    const ButtonSet set = buttonsOf(style);
    // Kept in step with set.buttons, index for index; both loops below rely on it.
    QList<QPushButton *> made;
    for (const auto &[button, answer] : set.buttons)
        made << box.addButton(button);
    const int defaultIndex = (style & 0x300) >> 8;
    // A default number beyond the set falls back to the first button; buttonsOf never gives an
    // empty set, so first() is valid.
    box.setDefaultButton(made.value(defaultIndex, made.first()));
    for (int i = 0; i < made.size(); ++i) {
        if (set.buttons.at(i).second == set.escapeAnswer)
            box.setEscapeButton(made.at(i));
    }

    ShowFormModal(box);
    QAbstractButton *clicked = box.clickedButton();
    for (int i = 0; i < made.size(); ++i) {
        if (made.at(i) == clicked)
            return set.buttons.at(i).second;
    }
    // Reached when no button of the set was clicked.
    return set.escapeAnswer;
}

} // namespace

// A number without an entry gives an empty text, and funcMessageDisplay still shows the box, only
// without wording.
QString messageCatalogueText(qint16 msgNo)
{
    switch (msgNo) {
    case msgInvalidFileFormat:
        return QStringLiteral("Invalid File format.");
    case msgAuthorizationFailed:
        return QStringLiteral("Authorization failed.");
    case msgUnableToProceed:
        return QStringLiteral(
            "Unable to proceed. This could be due to reasons like no Facebook access, Privacy settings, no "
            "Photos in an Album, no Internet connection, or you are running Ravo on another computer. Please "
            "verify the reason, log out if needed, and try again.");
    case msgCannotReachPrintService:
        return QStringLiteral("Cannot communicate with Orvanto.");
    default:
        return QString();
    }
}

// title works both ways: an empty one is filled in before anything is shown, and the caller keeps
// the new value. For the auto-close notice, buttons and text are ignored and the answer is 0.
qint16 funcMessageDisplay(qint16 msgNo, qint16 buttons, QString &title, const QString &text)
{
    if (title.isEmpty())
        title = QStringLiteral("Ravo");
    if (msgNo == msgAutoCloseNotice) {
        ShowFormModal(frmMsgAutoClose::instance());
        return 0;
    }
    const QString message = msgNo == msgCustomText ? text : messageCatalogueText(msgNo);
    return showBox(message, buttons, title);
}
