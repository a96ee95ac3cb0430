/*
 * Builds a numbered menu on QMenu's own action list: text, data, check mark and enabled state live
 * in the actions, and an item's number is its position plus one. The look setters just store
 * values; aboutToShow runs applyLook, which turns them into a style sheet, so a change shows at
 * the next pop-up. PopupMenuAt blocks in exec, and the triggered handler raises ItemClick from
 * within that call.
 */
#include "platform/controls/ctDropMenu.h"

#include <QAction>
#include <QCursor>
#include <QIcon>

namespace platform {

namespace {

// A Windows colour value (&HBBGGRR) as a style-sheet colour; empty for the
// platform's own.
QString cssColor(int color)
{
    if (color < 0)
        return {};
    // The lowest byte is red, the reverse of the usual web order: &H336699 gives rgb(153, 102,
    // 51).
    return QStringLiteral("rgb(%1, %2, %3)")
        .arg(color & 0xFF)
        .arg((color >> 8) & 0xFF)
        .arg((color >> 16) & 0xFF);
}

void addRule(QString &rules, const QString &property, const QString &value)
{
    // An unset colour arrives as an empty string and writes no rule, leaving that part to the
    // platform's style.
    if (!value.isEmpty())
        rules += property + QStringLiteral(": ") + value + QStringLiteral("; ");
}

} // namespace

ctDropMenu::ctDropMenu(QWidget *parent) : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, &ctDropMenu::applyLook);
    connect(this, &QMenu::triggered, this, [this](QAction *action) {
        // indexOf gives -1 for an action that isn't directly in this menu, such as one from a
        // submenu; plus one makes 0, which the check below drops.
        const int item = int(actions().indexOf(action)) + 1;
        if (item > 0)
            emit ItemClick(item);
    });
}

void ctDropMenu::Clear()
{
    clear();
}

int ctDropMenu::AddItem(const QString &text, int picture, bool enabled)
{
    QAction *action = addAction(text);
    // The picture is looked up once, here, so setPicture must come before the items that use it; a
    // later change doesn't reach their icons.
    if (picture > 0 && m_pictures.contains(picture))
        action->setIcon(QIcon(m_pictures.value(picture)));
    action->setEnabled(enabled);
    action->setData(qint64(0));
    return int(actions().size());
}

int ctDropMenu::ItemCount() const
{
    return int(actions().size());
}

// Item numbers are checked here for the readers and setters. With three items, 1 to 3 find an
// action; 0 and 4 give null, on which readers answer an empty text, 0 or false and setters do
// nothing.
QAction *ctDropMenu::itemAction(int item) const
{
    const QList<QAction *> items = actions();
    if (item < 1 || item > items.size())
        return nullptr;
    return items.at(item - 1);
}

QString ctDropMenu::ItemText(int item) const
{
    const QAction *action = itemAction(item);
    return action ? action->text() : QString();
}

qint64 ctDropMenu::ItemData(int item) const
{
    const QAction *action = itemAction(item);
    return action ? action->data().toLongLong() : 0;
}

void ctDropMenu::setItemData(int item, qint64 value)
{
    if (QAction *action = itemAction(item))
        action->setData(value);
}

bool ctDropMenu::ItemChecked(int item) const
{
    const QAction *action = itemAction(item);
    return action && action->isChecked();
}

void ctDropMenu::setItemChecked(int item, bool checked)
{
    if (QAction *action = itemAction(item)) {
        // The mark needs a checkable action. Unchecking leaves it checkable, so a later choice by
        // the user toggles the mark before ItemClick is raised.
        if (checked)
            action->setCheckable(true);
        action->setChecked(checked);
    }
}

bool ctDropMenu::ItemEnabled(int item) const
{
    const QAction *action = itemAction(item);
    return action && action->isEnabled();
}

void ctDropMenu::setItemEnabled(int item, bool enabled)
{
    if (QAction *action = itemAction(item))
        action->setEnabled(enabled);
}

void ctDropMenu::setPicture(int number, const QPixmap &picture)
{
    m_pictures.insert(number, picture);
}

void ctDropMenu::PopupMenu()
{
    const QPoint at = QCursor::pos();
    PopupMenuAt(at.x(), at.y());
}

void ctDropMenu::PopupMenuAt(int x, int y)
{
    if (actions().isEmpty())
        return;
    exec(QPoint(x, y));
}

void ctDropMenu::setAppearance(int value)
{
    m_appearance = value;
}

void ctDropMenu::setHighlightBorder(bool value)
{
    m_highlightBorder = value;
}

void ctDropMenu::setBackColor(int color)
{
    m_backColor = color;
}

void ctDropMenu::setTextBackColor(int color)
{
    m_textBackColor = color;
}

void ctDropMenu::setBorderStyle(int value)
{
    m_borderStyle = value;
}

void ctDropMenu::setForeColor(int color)
{
    m_foreColor = color;
}

void ctDropMenu::setHighlightBackColor(int color)
{
    m_highlightBackColor = color;
}

void ctDropMenu::setSideBarWidth(int value)
{
    m_sideBarWidth = value;
}

void ctDropMenu::setBorderColor(int color)
{
    m_borderColor = color;
}

void ctDropMenu::setIconBarColor(int color)
{
    m_iconBarColor = color;
}

void ctDropMenu::setHighlightBorderColor(int color)
{
    m_highlightBorderColor = color;
}

void ctDropMenu::setItemHeight(int value)
{
    m_itemHeight = value;
}

void ctDropMenu::setHighlightForeColor(int color)
{
    m_highlightForeColor = color;
}

void ctDropMenu::setIconSize(int value)
{
    m_iconSize = value;
}

void ctDropMenu::setShadow(bool value)
{
    m_shadow = value;
}

QString ctDropMenu::lookStyleSheet() const
{
    QString menu;
    addRule(menu, QStringLiteral("background-color"), cssColor(m_backColor));
    addRule(menu, QStringLiteral("color"), cssColor(m_foreColor));
    if (m_borderStyle == 0) {
        addRule(menu, QStringLiteral("border"), QStringLiteral("none"));
    } else {
        const QString color = cssColor(m_borderColor);
        const QString line = m_appearance == 0 ? QStringLiteral("solid") : QStringLiteral("outset");
        // Gray stands in for an unset colour so that the border rule is complete: the default
        // settings give "1px outset gray".
        addRule(menu, QStringLiteral("border"),
            QStringLiteral("1px %1 %2").arg(line, color.isEmpty() ? QStringLiteral("gray") : color));
    }
    if (m_sideBarWidth > 0)
        addRule(menu, QStringLiteral("padding-left"), QStringLiteral("%1px").arg(m_sideBarWidth));

    QString item;
    addRule(item, QStringLiteral("background-color"), cssColor(m_textBackColor));
    addRule(item, QStringLiteral("color"), cssColor(m_foreColor));
    addRule(item, QStringLiteral("padding"), QStringLiteral("3px 20px 3px 24px"));
    // The unseen border holds the pixel that a highlight border takes, so the text doesn't shift
    // when an item is selected.
    addRule(item, QStringLiteral("border"), QStringLiteral("1px solid transparent"));
    if (m_itemHeight > 0)
        addRule(item, QStringLiteral("min-height"), QStringLiteral("%1px").arg(m_itemHeight));

    QString selected;
    addRule(selected, QStringLiteral("background-color"), cssColor(m_highlightBackColor));
    addRule(selected, QStringLiteral("color"), cssColor(m_highlightForeColor));
    // The colour is tested here because "1px solid " alone is not empty and would get past addRule
    // with no colour in it.
    if (m_highlightBorder && m_highlightBorderColor >= 0)
        addRule(selected, QStringLiteral("border"),
            QStringLiteral("1px solid ") + cssColor(m_highlightBorderColor));

    QString icon;
    addRule(icon, QStringLiteral("background-color"), cssColor(m_iconBarColor));

    // The disabled rule comes last so that its gray wins over the highlight's text colour when a
    // disabled item is selected.
    QString sheet = QStringLiteral("QMenu { %1} QMenu::item { %2} QMenu::item:selected { %3} "
                                   "QMenu::item:disabled { color: gray; }")
                        .arg(menu, item, selected);
    if (!icon.isEmpty())
        sheet += QStringLiteral(" QMenu::icon { %1}").arg(icon);
    return sheet;
}

void ctDropMenu::applyLook()
{
    const QString sheet = lookStyleSheet();
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    // The hint means no shadow, the reverse of m_shadow, so equal values are the mismatch:
    // m_shadow true with the hint set clears the hint.
    if (windowFlags().testFlag(Qt::NoDropShadowWindowHint) == m_shadow)
        setWindowFlag(Qt::NoDropShadowWindowHint, !m_shadow);
}

} // namespace platform

#include "moc_ctDropMenu.cpp"
