#include "foundation/ctlUnicodeTextBox.h"

#include <algorithm>

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextCursor>

#include "foundation/InputControlText.h"
#include "foundation/modMain.h"
#include "platform/InputCodes.h"

namespace {

// The browser-style keys the box must not act on: reload, and Ctrl with
// M, N, O or L. The host still hears them.
bool isFilteredKey(int keyCode, bool ctrl)
{
    if (keyCode == 116)
        return true;
    return ctrl && (keyCode == 77 || keyCode == 78 || keyCode == 79 || keyCode == 76);
}

} // namespace

ctlUnicodeTextBox::ctlUnicodeTextBox(QWidget *parent) : UnicodeInputControl(parent)
{
}

ctlUnicodeTextBox::~ctlUnicodeTextBox() = default;

void ctlUnicodeTextBox::UserControlInitialize()
{
    // A fresh box every time, as a page opened anew. The old one may be
    // inside one of its own signals, so it goes later.
    if (m_area)
        m_area->document()->disconnect(this);
    if (QWidget *old = textWidget())
        retireInner(old);
    m_line = nullptr;
    m_area = nullptr;
    m_completer = nullptr;

    QWidget *editor = nullptr;
    if (m_shareText) {
        m_area = new QPlainTextEdit(this);
        m_area->setTabChangesFocus(true);
        m_area->setFrameShape(m_hideBorder ? QFrame::NoFrame : QFrame::StyledPanel);
        m_area->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
        m_area->viewport()->installEventFilter(this);
        connect(m_area->document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { limitTypedArea(position, removed, added); });
        editor = m_area;
    } else {
        m_line = new QLineEdit(this);
        m_line->setFrame(!m_hideBorder);
        if (m_autoComplete) {
            m_completer = new QCompleter(m_line);
            m_completer->setCaseSensitivity(Qt::CaseInsensitive);
            m_completer->setModel(new QStringListModel(m_completer));
            m_line->setCompleter(m_completer);
        }
        // textEdited comes before textChanged, so m_lineBefore still holds
        // the text as it was when the user's edit is checked.
        connect(m_line, &QLineEdit::textEdited, this, &ctlUnicodeTextBox::limitTypedLine);
        connect(m_line, &QLineEdit::textChanged, this, [this] { m_lineBefore = m_line->text(); });
        editor = m_line;
    }
    adoptInner(editor);
    layoutEditor();
    setValue(m_autoDisplayText);
    setTextBlack();
    m_shareText = false;
    editor->show();
}

QWidget *ctlUnicodeTextBox::textWidget() const
{
    if (m_line)
        return m_line;
    return m_area;
}

QString ctlUnicodeTextBox::value() const
{
    if (m_line)
        return m_line->text();
    if (m_area)
        return foundation::textAreaValue(*m_area);
    return QString();
}

void ctlUnicodeTextBox::setValue(const QString &text)
{
    ++m_writing;
    if (m_line)
        m_line->setText(text);
    else if (m_area)
        m_area->setPlainText(text);
    --m_writing;
}

void ctlUnicodeTextBox::selectAllText()
{
    if (m_line)
        m_line->selectAll();
    else if (m_area)
        m_area->selectAll();
}

void ctlUnicodeTextBox::setTextBlack()
{
    QWidget *editor = textWidget();
    if (!editor)
        return;
    QPalette palette = editor->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, Qt::black);
    editor->setPalette(palette);
}

QString ctlUnicodeTextBox::AutoDisplayText() const
{
    return m_autoDisplayText;
}

void ctlUnicodeTextBox::setAutoDisplayText(const QString &sAutoDisplayText)
{
    m_autoDisplayText = sAutoDisplayText;
    emit PropertyChanged(QStringLiteral("AutoDisplayText"));
}

QString ctlUnicodeTextBox::Text() const
{
    return value();
}

void ctlUnicodeTextBox::setText(const QString &sText)
{
    setValue(sText);
    emit PropertyChanged(QStringLiteral("Text"));
}

int ctlUnicodeTextBox::MaxLength() const
{
    return m_maxLength;
}

void ctlUnicodeTextBox::setMaxLength(int lMaxLength)
{
    // Kept even before initialising: the share dialog sets its limit before
    // it initialises the box, and the limit must hold there too.
    m_maxLength = lMaxLength;
    m_maxLengthWritten = true;
    emit PropertyChanged(QStringLiteral("MaxLength"));
}

bool ctlUnicodeTextBox::ShareText() const
{
    return m_shareText;
}

void ctlUnicodeTextBox::setShareText(bool bVal)
{
    m_shareText = bVal;
}

bool ctlUnicodeTextBox::SelectOnFocus() const
{
    return m_selectOnFocus;
}

void ctlUnicodeTextBox::setSelectOnFocus(bool bSelectOnFocus)
{
    m_selectOnFocus = bSelectOnFocus;
    emit PropertyChanged(QStringLiteral("SelectOnFocus"));
}

QString ctlUnicodeTextBox::AutoCompleteList() const
{
    return m_autoCompleteList;
}

void ctlUnicodeTextBox::setAutoCompleteList(const QString &sAutoCompleteList)
{
    m_autoCompleteList = sAutoCompleteList;
    if (!sAutoCompleteList.isEmpty())
        applyAutoCompleteList();
    emit PropertyChanged(QStringLiteral("AutoCompleteList"));
}

void ctlUnicodeTextBox::applyAutoCompleteList()
{
    if (!m_completer)
        return;
    QStringList entries;
    for (const QString &entry : m_autoCompleteList.split(u',')) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            entries.append(trimmed);
    }
    static_cast<QStringListModel *>(m_completer->model())->setStringList(entries);
}

bool ctlUnicodeTextBox::HideBorder() const
{
    return m_hideBorder;
}

void ctlUnicodeTextBox::setHideBorder(bool bHideBorder)
{
    m_hideBorder = bHideBorder;
    emit PropertyChanged(QStringLiteral("HideBorder"));
}

bool ctlUnicodeTextBox::AutoComplete() const
{
    return m_autoComplete;
}

void ctlUnicodeTextBox::setAutoComplete(bool bAutoComplete)
{
    m_autoComplete = bAutoComplete;
    emit PropertyChanged(QStringLiteral("AutoComplete"));
}

void ctlUnicodeTextBox::limitTypedLine(const QString &typed)
{
    if (!m_maxLengthWritten || m_maxLength < 0)
        return;
    const qsizetype length = typed.size();
    const qsizetype grown = length - m_lineBefore.size();
    if (length <= m_maxLength || grown <= 0)
        return;
    // Cut what was just typed or pasted, from its end, down to the limit; a
    // longer text the program put there stays as it is.
    const int excess = int(std::min<qsizetype>(grown, length - m_maxLength));
    const int cursor = m_line->cursorPosition();
    const int start = std::max(0, cursor - excess);
    m_line->setSelection(start, cursor - start);
    m_line->del();
}

void ctlUnicodeTextBox::limitTypedArea(int position, int removed, int added)
{
    const int grown = added - removed;
    if (m_writing > 0 || !m_maxLengthWritten || m_maxLength < 0 || grown <= 0)
        return;
    QTextDocument *document = m_area->document();
    const int length = document->characterCount() - 1;
    if (length <= m_maxLength)
        return;
    const int excess = std::min(grown, length - m_maxLength);
    // What was typed, pasted or dropped ends where the caret now stands. The
    // reported range cannot say it: an edit at the start is reported as the
    // whole text removed and added again.
    int end = m_area->textCursor().position();
    if (end < position + excess || end > position + added)
        end = std::min(position + added, length);
    QTextCursor cursor(document);
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void ctlUnicodeTextBox::onFocusIn(Qt::FocusReason reason)
{
    setTextBlack();
    if (trimBlanks(value()) == m_autoDisplayText) {
        setValue(QString());
    } else if (m_selectOnFocus) {
        selectAllText();
        // A click that gives the focus places the caret after this; select
        // again once the click is through.
        if (reason == Qt::MouseFocusReason)
            QTimer::singleShot(0, this, [this] { selectAllText(); });
    }
}

void ctlUnicodeTextBox::onFocusOut(Qt::FocusReason reason)
{
    // The suggestion list opening is not the user leaving the box.
    if (reason == Qt::PopupFocusReason)
        return;
    if (trimBlanks(value()).isEmpty()) {
        setValue(m_autoDisplayText);
        setTextBlack();
    }
}

void ctlUnicodeTextBox::layoutEditor()
{
    if (QWidget *editor = textWidget())
        editor->setGeometry(0, 0, width(), height() * 9 / 10);
}

void ctlUnicodeTextBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutEditor();
}

bool ctlUnicodeTextBox::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool ctrl = keyEvent->modifiers() & Qt::ControlModifier;
        const int keyCode = platform::windowsKeyCode(*keyEvent);
        if (event->type() == QEvent::KeyRelease) {
            emit KeyUp(keyCode, ctrl);
            break;
        }
        emit KeyDown(keyCode, ctrl);
        if (isFilteredKey(keyCode, ctrl))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (watched == textWidget())
            onFocusIn(static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut:
        if (watched == textWidget())
            onFocusOut(static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::ContextMenu:
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
