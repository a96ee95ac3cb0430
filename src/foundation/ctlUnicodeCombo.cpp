/*
 * Puts one list interface over two Qt widgets: UserControlInitialize builds a QListWidget for
 * style 1 and a QComboBox otherwise, and must run before items can be added. Text, cargo and class
 * name live in the widget's own model under separate roles, so the item methods work through
 * itemModel() whichever widget exists. Selection changes the control makes itself run under a
 * Silence guard, whose counter onSelectionChanged checks before it raises Change. Key and mouse
 * events reach the host through eventFilter.
 */
#include "foundation/ctlUnicodeCombo.h"

#include <algorithm>
#include <vector>

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QStandardItemModel>

#include "platform/InputCodes.h"

namespace {

constexpr int CargoRole = Qt::UserRole;
// Must differ from CargoRole, or storing a class name would overwrite the item's cargo.
constexpr int ClassRole = Qt::UserRole + 1;

// Red sits in the lowest byte and blue in the third: 0x0000FF gives QColor(255, 0, 0), and
// 0xFF0000 gives QColor(0, 0, 255).
QColor fromWindowsColor(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The list's own keys that must not act: reload, the editing key, and the
// browser-style Ctrl shortcuts (new, open, address, find).
bool isFilteredKey(int keyCode, bool ctrl)
{
    if (keyCode == 116 || keyCode == 8)
        return true;
    // Without Ctrl these codes pass, so a plain letter still reaches the list's own search by
    // typing.
    return ctrl && (keyCode == 78 || keyCode == 79 || keyCode == 76 || keyCode == 70);
}

} // namespace

// Marks a change the control makes itself, so that it raises no Change.
class ctlUnicodeCombo::Silence {
public:
    // A count rather than a flag, so that an inner guard going out of scope does not end the
    // silence of an outer one.
    explicit Silence(ctlUnicodeCombo &owner) : m_owner(owner) { ++m_owner.m_silent; }
    ~Silence() { --m_owner.m_silent; }
    // A copy would lower the counter a second time without having raised it.
    Silence(const Silence &) = delete;
    Silence &operator=(const Silence &) = delete;

private:
    ctlUnicodeCombo &m_owner;
};

ctlUnicodeCombo::ctlUnicodeCombo(QWidget *parent) : UnicodeInputControl(parent)
{
    setFont(controlFont(11));
}

ctlUnicodeCombo::~ctlUnicodeCombo() = default;

void ctlUnicodeCombo::UserControlInitialize()
{
    // A fresh list every time, as a page opened anew: no items, the default
    // colour, enabled. The old one may be inside one of its own signals.
    if (m_list)
        m_list->model()->disconnect(this);
    // listWidget() reads the two pointers, so the old widget has to be fetched before they are set
    // to null below.
    if (QWidget *old = listWidget())
        retireInner(old);
    m_combo = nullptr;
    m_list = nullptr;
    // While this is false AddItem refuses, and setText selects nothing.
    m_bound = false;

    QWidget *inner = nullptr;
    if (m_style == 1) {
        m_list = new QListWidget(this);
        m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_list->setUniformItemSizes(true);
        // Without tracking, Qt sends mouse moves only while a button is held down.
        m_list->viewport()->setMouseTracking(true);
        // A scroll area's mouse events arrive at its viewport, not at the list widget, so the
        // filter has to sit there.
        m_list->viewport()->installEventFilter(this);
        m_list->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
        connect(m_list, &QListWidget::itemSelectionChanged, this, &ctlUnicodeCombo::onSelectionChanged);
        // layoutList takes the row height from row 0, so the height is worked out again whenever a
        // new row becomes the first. Later rows cannot change it.
        connect(
            m_list->model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first) {
                if (first == 0)
                    layoutList();
            });
        inner = m_list;
    } else {
        m_combo = new QComboBox(this);
        m_combo->setMouseTracking(true);
        // The drop-down's list is a widget of its own, whose events do not pass through the combo
        // box.
        m_combo->view()->installEventFilter(this);
        m_combo->view()->setFont(controlFont(13));
        connect(m_combo, &QComboBox::currentIndexChanged, this, &ctlUnicodeCombo::onSelectionChanged);
        inner = m_combo;
    }
    adoptInner(inner);
    m_bound = true;
    layoutList();
    // A child created after its parent is already visible stays hidden until it is shown
    // explicitly.
    inner->show();
}

// At most one of the two pointers is set; with neither, the result is null.
QWidget *ctlUnicodeCombo::listWidget() const
{
    if (m_combo)
        return m_combo;
    return m_list;
}

QAbstractItemModel *ctlUnicodeCombo::itemModel() const
{
    if (m_combo)
        return m_combo->model();
    if (m_list)
        return m_list->model();
    return nullptr;
}

// Without a widget ListCount() is 0 and no index is valid, so code past this check may use
// itemModel() without testing it for null.
bool ctlUnicodeCombo::validIndex(int nIndex) const
{
    return nIndex >= 0 && nIndex < ListCount();
}

// An index out of range clears the selection instead of being ignored.
void ctlUnicodeCombo::selectOnly(int nIndex)
{
    Silence silence(*this);
    if (m_combo) {
        m_combo->setCurrentIndex(validIndex(nIndex) ? nIndex : -1);
    } else if (m_list) {
        if (validIndex(nIndex))
            m_list->setCurrentRow(nIndex, QItemSelectionModel::ClearAndSelect);
        else
            m_list->clearSelection();
    }
}

int ctlUnicodeCombo::ListIndex() const
{
    if (m_combo)
        return m_combo->currentIndex();
    if (m_list) {
        // The first selected item in list order, as a list box reports it.
        const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
        if (rows.isEmpty())
            return -1;
        // The selection model gives its indexes in no promised order, so the lowest is searched
        // for: rows 5 and 2 selected give 2.
        int first = rows.first().row();
        for (const QModelIndex &index : rows)
            first = std::min(first, index.row());
        return first;
    }
    // Harmless to pass on to ListText or ListCargo, which find index 0 invalid in an empty control
    // and return an empty string.
    return 0;
}

// Hosts get PropertyChanged but no Change, since selectOnly is silent.
void ctlUnicodeCombo::setListIndex(int lListIndex)
{
    selectOnly(lListIndex);
    emit PropertyChanged(QStringLiteral("ListIndex"));
}

QString ctlUnicodeCombo::ListCargo(int nIndex) const
{
    if (!validIndex(nIndex))
        return QString();
    const QAbstractItemModel *model = itemModel();
    return model->data(model->index(nIndex, 0), CargoRole).toString();
}

// A write to an invalid index stores nothing but is still announced.
void ctlUnicodeCombo::setListCargo(int nIndex, const QString &sListCargo)
{
    if (validIndex(nIndex)) {
        QAbstractItemModel *model = itemModel();
        model->setData(model->index(nIndex, 0), sListCargo, CargoRole);
    }
    emit PropertyChanged(QStringLiteral("ListCargo"));
}

QString ctlUnicodeCombo::ListText(int nIndex) const
{
    if (!validIndex(nIndex))
        return QString();
    const QAbstractItemModel *model = itemModel();
    return model->data(model->index(nIndex, 0), Qt::DisplayRole).toString();
}

void ctlUnicodeCombo::setListText(int nIndex, const QString &sListText)
{
    if (validIndex(nIndex)) {
        QAbstractItemModel *model = itemModel();
        model->setData(model->index(nIndex, 0), sListText, Qt::DisplayRole);
    }
    emit PropertyChanged(QStringLiteral("ListText"));
}

void ctlUnicodeCombo::ClearList()
{
    // Emptying a combo box moves its current index to -1, which would otherwise raise Change.
    Silence silence(*this);
    if (m_combo)
        m_combo->clear();
    else if (m_list)
        m_list->clear();
}

int ctlUnicodeCombo::AddItem(const QString &sItem, const QString &sClassName)
{
    // Also protects the list branch below, which uses m_list without a null check.
    if (!m_bound)
        return -1;
    // Has to cover the adding too: an empty QComboBox makes its first item current by itself.
    Silence silence(*this);
    int index = -1;
    if (m_combo) {
        m_combo->addItem(sItem);
        index = m_combo->count() - 1;
    } else {
        m_list->addItem(sItem);
        index = m_list->count() - 1;
    }
    if (!sClassName.isEmpty()) {
        QAbstractItemModel *model = itemModel();
        model->setData(model->index(index, 0), sClassName, ClassRole);
    }
    if (m_combo) {
        m_combo->setCurrentIndex(index);
    } else {
        // A visible list lays out all its rows to repaint a changed
        // selection, and making the row current scrolls (another layout):
        // at every item of a long fill that cost grows with the list. The
        // list repaints once, later, instead.
        const QModelIndex row = m_list->model()->index(index, 0);
        m_list->setUpdatesEnabled(false);
        m_list->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
        m_list->setUpdatesEnabled(true);
    }
    return index;
}

// Later items move up by one: after removing index 1 of three, the former index 2 is index 1.
void ctlUnicodeCombo::RemoveItem(int nIndex)
{
    if (!validIndex(nIndex))
        return;
    Silence silence(*this);
    // takeItem hands ownership of the item to the caller, so the list box branch must delete it.
    if (m_combo)
        m_combo->removeItem(nIndex);
    else
        delete m_list->takeItem(nIndex);
}

int ctlUnicodeCombo::ListCount() const
{
    const QAbstractItemModel *model = itemModel();
    return model ? model->rowCount() : 0;
}

// Works on a snapshot: all rows are read, sorted and written back. " Select", "ann", "Bob" become
// " Select", "Bob", "ann", as capitals have lower codes than small letters. Equal texts keep their
// order.
void ctlUnicodeCombo::Sort()
{
    QAbstractItemModel *model = itemModel();
    if (!model)
        return;
    struct Row {
        QString text;
        QVariant cargo;
        QVariant className;
        bool selected;
    };
    const int count = model->rowCount();
    std::vector<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QModelIndex index = model->index(i, 0);
        // The selection must be read now, because it belongs to row positions and does not follow
        // the texts when they are rewritten.
        rows.push_back({index.data(Qt::DisplayRole).toString(), index.data(CargoRole), index.data(ClassRole),
            IsSelected(i)});
    }
    // Ordinal comparison: a leading blank sorts before letters and digits,
    // which is how hosts keep " Select" and " --All Friends--" on top.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.text < b.text; });

    Silence silence(*this);
    // Rewriting the rows in place keeps the model's rows, and with them the
    // list's size and scroll state, and is quicker than rebuilding it.
    for (int i = 0; i < count; ++i) {
        const QModelIndex index = model->index(i, 0);
        model->setData(index, rows[i].text, Qt::DisplayRole);
        model->setData(index, rows[i].cargo, CargoRole);
        model->setData(index, rows[i].className, ClassRole);
    }
    if (m_combo) {
        const auto selected
            = std::find_if(rows.begin(), rows.end(), [](const Row &row) { return row.selected; });
        // With "b" (selected) and "a", the sorted rows are "a", "b", so the index becomes 1.
        m_combo->setCurrentIndex(selected == rows.end() ? -1 : int(selected - rows.begin()));
    } else {
        // Gathered first and applied in one call, because ClearAndSelect for each row would drop
        // the rows selected before it.
        QItemSelection selection;
        for (int i = 0; i < count; ++i) {
            if (rows[i].selected)
                selection.select(model->index(i, 0), model->index(i, 0));
        }
        m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
}

int ctlUnicodeCombo::Style() const
{
    return m_style;
}

void ctlUnicodeCombo::setStyle(int eStyle)
{
    // The existing widget stays, so m_style can differ from it for a while; other methods
    // therefore test m_combo and m_list to learn which kind they have.
    m_style = eStyle;
    emit PropertyChanged(QStringLiteral("Style"));
}

int ctlUnicodeCombo::ForeColor() const
{
    return m_foreColor;
}

// Without a widget the value is only stored. UserControlInitialize does not apply it, so a host
// that wants the colour on a new widget must write it afterwards.
void ctlUnicodeCombo::setForeColor(int lForeColor)
{
    m_foreColor = lForeColor;
    applyForeColor();
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void ctlUnicodeCombo::applyForeColor()
{
    QWidget *inner = listWidget();
    if (!inner)
        return;
    const QColor colour = fromWindowsColor(m_foreColor);
    QList<QWidget *> targets {inner};
    if (m_combo)
        targets.append(m_combo->view());
    for (QWidget *target : targets) {
        QPalette palette = target->palette();
        // The Disabled group is left alone, so a disabled list keeps its usual greyed look.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Text, colour);
            palette.setColor(group, QPalette::ButtonText, colour);
            palette.setColor(group, QPalette::WindowText, colour);
        }
        target->setPalette(palette);
    }
}

QString ctlUnicodeCombo::Text() const
{
    // The selection wins over the remembered text; with nothing selected, m_text becomes empty.
    if (m_bound)
        m_text = ListText(ListIndex());
    return m_text;
}

// The match is case-sensitive and the first of several equal texts is taken. Without a match the
// selection stays, and Text() reads back the selected item, not sText.
void ctlUnicodeCombo::setText(const QString &sText)
{
    if (m_bound) {
        m_text = sText;
        const int count = ListCount();
        for (int i = 0; i < count; ++i) {
            if (ListText(i) == sText) {
                selectOnly(i);
                break;
            }
        }
    }
    emit PropertyChanged(QStringLiteral("Text"));
}

int ctlUnicodeCombo::NoOfRows() const
{
    return m_noOfRows;
}

void ctlUnicodeCombo::setNoOfRows(int lNoOfRows)
{
    // Only stored; layoutList uses it the next time it runs.
    m_noOfRows = lNoOfRows;
    emit PropertyChanged(QStringLiteral("NoOfRows"));
}

bool ctlUnicodeCombo::IsSelected(int nIndex) const
{
    if (!validIndex(nIndex))
        return false;
    if (m_combo)
        return m_combo->currentIndex() == nIndex;
    return m_list->item(nIndex)->isSelected();
}

void ctlUnicodeCombo::onSelectionChanged()
{
    if (m_silent == 0)
        emit Change(ListIndex());
}

void ctlUnicodeCombo::layoutList()
{
    if (m_combo) {
        // A drop-down list keeps its natural height at the top of the control.
        m_combo->setGeometry(0, 0, width(), std::min(height(), m_combo->sizeHint().height()));
    } else if (m_list) {
        int listHeight = height();
        // Zero or less means no row limit. With 5 rows of 18 pixels, a frame of 1 and a control
        // 200 high, the list gets min(200, 5 * 18 + 2) = 92.
        if (m_style == 1 && m_noOfRows > 0) {
            const int rowHeight
                = m_list->count() > 0 ? m_list->sizeHintForRow(0) : QFontMetrics(m_list->font()).height();
            listHeight = std::min(listHeight, m_noOfRows * rowHeight + 2 * m_list->frameWidth());
        }
        m_list->setGeometry(0, 0, width(), listHeight);
    }
}

void ctlUnicodeCombo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The inner widget is placed by explicit geometry, so it has to be resized by hand with the
    // control.
    layoutList();
}

bool ctlUnicodeCombo::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool ctrl = keyEvent->modifiers() & Qt::ControlModifier;
        int keyCode = platform::windowsKeyCode(*keyEvent);
        // Decided on the real code, before it is replaced by 0, because the return value below
        // depends on it too.
        const bool filtered = isFilteredKey(keyCode, ctrl);
        if (filtered)
            keyCode = 0;
        // Reports Ctrl only, as -1 or 0; the Shift key has no influence. A filtered Ctrl key thus
        // reaches the host as code 0 with -1, and the list never sees it.
        const short shift = ctrl ? -1 : 0;
        if (event->type() == QEvent::KeyPress)
            emit KeyDown(short(keyCode), shift);
        else
            emit KeyUp(short(keyCode), shift);
        return filtered;
    }
    case QEvent::MouseMove:
        emit MouseMove();
        break;
    case QEvent::MouseButtonDblClick:
        emit DoubleClick();
        break;
    case QEvent::ContextMenu:
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
