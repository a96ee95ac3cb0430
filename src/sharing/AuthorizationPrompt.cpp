/*
 * Builds a fixed-size dialog and reduces its outcome to one OK value written to the object set
 * with OParent(). The buttons and Alt+F4 go through answer(), while closeEvent() writes false when
 * no answer was given before. A control that could not be made is remembered in m_loadError, and
 * exec() then answers false instead of showing the window.
 */
#include "sharing/AuthorizationPrompt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "foundation/WindowHelpers.h"
#include "platform/Fonts.h"
#include "platform/controls/ctFrame.h"
#include "sharing/AuthorizationAnswer.h"

namespace {

constexpr qint32 kTextColour = 0x99593B;
constexpr int kBarHeight = 675;
constexpr int kCancelWidth = 1215;

} // namespace

AuthorizationPrompt::AuthorizationPrompt(const QString &objectName, const QString &message1, const QString &message3)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    DialogChrome::TitleBarStyle style;
    style.captionName = QStringLiteral("Label2");
    style.closeButton = false;
    DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(this, kWidth, 390, QStringLiteral("Authorize"), style);
    fraDropbox = bar.frame;
    fraDropbox->setObjectName(QStringLiteral("fraDropbox"));
    Label2 = bar.caption;

    lblHCMsg1 = bodyLabel(QStringLiteral("lblHCMsg1"), message1, 555);
    lblHCMsg3 = bodyLabel(QStringLiteral("lblHCMsg3"), message3, 1455);

    // The bar fills the bottom of the window: 2670 - 675 puts its top at 1995.
    fraButtons = DialogChrome::band(
        this, QStringLiteral("fraButtons"), 0, kHeight - kBarHeight, kWidth, kBarHeight, 0xF2F2F2, 0xFFFFFF);
    // Cancel's left edge is 6900 - 1215 - 240 = 5445, which leaves a margin of 240 at the right.
    const platform::CreatedControl made = DialogChrome::placeButton(fraButtons, QStringLiteral("cmdCancel"),
        DialogChrome::noticeButtonBag(QStringLiteral("Cancel")), kWidth - kCancelWidth - 240, 165, kCancelWidth, 345);
    if (!made) {
        m_loadError = made.error;
        return;
    }
    cmdCancel = platform::ZephButton(made.control);
    cmdCancel.onClick(this, [this] { answer(false); });
    CenterForm(this);
}

QLabel *AuthorizationPrompt::bodyLabel(const QString &objectName, const QString &text, int topTwips)
{
    return DialogChrome::wrappedLabel(
        this, objectName, text, platform::Fonts::calibri(9), kTextColour, 240, topTwips, kWidth - 480);
}

platform::ZephButton AuthorizationPrompt::placeGoAhead(const QString &objectName, const QString &caption, int widthTwips)
{
    // Leaves a gap of 120 before Cancel: a button 1500 wide starts at 5445 - 120 - 1500 = 3825.
    platform::ZephButton button = DialogChrome::placeZephButton(fraButtons, objectName,
        DialogChrome::noticeButtonBag(caption), kWidth - kCancelWidth - 240 - 120 - widthTwips, 165, widthTwips, 345,
        m_loadError);
    if (!button.isNull())
        button.onClick(this, [this] { answer(true); });
    return button;
}

int AuthorizationPrompt::exec()
{
    if (m_loadError) {
        if (m_parent)
            m_parent->OK(false);
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        // The window must come from new, and the caller must not touch it after exec() returns.
        delete this;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void AuthorizationPrompt::answer(bool ok)
{
    // Set before done(), so that a later close event cannot overwrite a true answer with false.
    m_answered = true;
    if (m_parent)
        m_parent->OK(ok);
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void AuthorizationPrompt::keyReleaseEvent(QKeyEvent *event)
{
    // Acts on the key's release; other keys go on to QDialog.
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        answer(false);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void AuthorizationPrompt::closeEvent(QCloseEvent *event)
{
    if (!m_answered) {
        m_answered = true;
        if (m_parent)
            m_parent->OK(false);
    }
    QDialog::closeEvent(event);
}

void AuthorizationPrompt::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        BeginFormDrag(this);
    QDialog::mousePressEvent(event);
}
