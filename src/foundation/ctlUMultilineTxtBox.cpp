/*
 * Wraps a QPlainTextEdit that exists only after UserControlInitialize, and keeps the placeholder
 * and flags outside it so that they can be set earlier. The placeholder is ordinary text in the
 * editor: gaining focus removes it, and losing focus with only blanks left puts it back. Key,
 * focus and context-menu events pass through eventFilter, which informs the host and decides what
 * the editor still receives.
 */
#include "foundation/ctlUMultilineTxtBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "foundation/Escape.h"
#include "foundation/InputControlText.h"
#include "foundation/modMain.h"
#include "platform/InputCodes.h"

namespace {

// The browser-style keys the text area must not act on: reload, and Ctrl
// with K, L, N or O. The host still hears them.
bool isFilteredKey(int keyCode, bool ctrl)
{
    if (keyCode == 116)
        return true;
    return ctrl && (keyCode == 75 || keyCode == 76 || keyCode == 78 || keyCode == 79);
}

} // namespace

ctlUMultilineTxtBox::ctlUMultilineTxtBox(QWidget *parent) : UnicodeInputControl(parent)
{
}

ctlUMultilineTxtBox::~ctlUMultilineTxtBox() = default;

void ctlUMultilineTxtBox::UserControlInitialize()
{
    // A fresh text area every time, as a page opened anew. The old one may be
    // inside one of its own events, so it goes later.
    if (m_area)
        retireInner(m_area);
    m_area = new QPlainTextEdit(this);
    // Tab moves on to the next control instead of typing a tab character.
    m_area->setTabChangesFocus(true);
    m_area->setFrameShape(m_hideBorder ? QFrame::NoFrame : QFrame::StyledPanel);
    m_area->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    m_area->viewport()->installEventFilter(this);
    adoptInner(m_area);
    m_area->setGeometry(rect());
    // The new area starts with the placeholder; text from a previous area is not carried over.
    setValue(m_autoDisplayText);
    m_area->show();
}

QString ctlUMultilineTxtBox::value() const
{
    return m_area ? foundation::textAreaValue(*m_area) : QString();
}

void ctlUMultilineTxtBox::setValue(const QString &text)
{
    if (m_area)
        m_area->setPlainText(text);
}

QString ctlUMultilineTxtBox::AutoDisplayText() const
{
    return m_autoDisplayText;
}

void ctlUMultilineTxtBox::setAutoDisplayText(const QString &sAutoDisplayText)
{
    // The text on show is left alone; the new placeholder appears at the next initialisation, or
    // when focus leaves a blank box.
    m_autoDisplayText = sAutoDisplayText;
    emit PropertyChanged(QStringLiteral("AutoDisplayText"));
}

QString ctlUMultilineTxtBox::Text() const
{
    // Reads what the editor holds, so a placeholder on show is returned like typed text.
    return Escape::serializedText(value());
}

void ctlUMultilineTxtBox::setText(const QString &sText)
{
    setValue(sText);
    emit PropertyChanged(QStringLiteral("Text"));
}

QWidget *ctlUMultilineTxtBox::innerWidget() const
{
    return m_area;
}

void ctlUMultilineTxtBox::onSuperfocus()
{
    m_area->selectAll();
}

bool ctlUMultilineTxtBox::SelectOnFocus() const
{
    return m_selectOnFocus;
}

void ctlUMultilineTxtBox::setSelectOnFocus(bool bSelectOnFocus)
{
    m_selectOnFocus = bSelectOnFocus;
    emit PropertyChanged(QStringLiteral("SelectOnFocus"));
}

bool ctlUMultilineTxtBox::HideBorder() const
{
    return m_hideBorder;
}

void ctlUMultilineTxtBox::setHideBorder(bool bHideBorder)
{
    m_hideBorder = bHideBorder;
    emit PropertyChanged(QStringLiteral("HideBorder"));
}

void ctlUMultilineTxtBox::onFocusIn(Qt::FocusReason reason)
{
    // The comparison is by content, so typed text equal to the placeholder is cleared too. With no
    // placeholder set, a box holding only blanks is emptied.
    if (trimBlanks(value()) == m_autoDisplayText) {
        setValue(QString());
    } else if (m_selectOnFocus) {
        m_area->selectAll();
        // A click that gives the focus places the caret after this; select
        // again once the click is through.
        if (reason == Qt::MouseFocusReason)
            QTimer::singleShot(0, m_area, &QPlainTextEdit::selectAll);
    }
}

void ctlUMultilineTxtBox::onFocusOut(Qt::FocusReason reason)
{
    // A popup takes the focus only for a while, so the contents stay as they are until focus
    // really leaves.
    if (reason == Qt::PopupFocusReason)
        return;
    if (trimBlanks(value()).isEmpty())
        setValue(m_autoDisplayText);
}

void ctlUMultilineTxtBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before initialisation, when there is no area to fit.
    if (m_area)
        m_area->setGeometry(rect());
}

bool ctlUMultilineTxtBox::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool ctrl = keyEvent->modifiers() & Qt::ControlModifier;
        const int keyCode = platform::windowsKeyCode(*keyEvent);
        if (event->type() == QEvent::KeyRelease) {
            // Releases are reported but not filtered, so the host hears the release of a filtered
            // key as well.
            emit KeyUp(keyCode, ctrl);
            break;
        }
        // Emitted before the filter test, because returning true below ends the event and the
        // editor does not see the key.
        emit KeyDown(keyCode, ctrl);
        if (isFilteredKey(keyCode, ctrl))
            return true;
        break;
    }
    case QEvent::FocusIn:
        // The viewport is watched as well, so the check keeps its focus events from running the
        // placeholder logic.
        if (watched == m_area)
            onFocusIn(static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut:
        if (watched == m_area)
            onFocusOut(static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::ContextMenu:
        // Consumed here, so the editor's own menu does not open.
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
