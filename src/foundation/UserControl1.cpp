/*
 * Draws a frame of eight labels around a sibling widget and keeps the two geometries in step.
 * Mouse events on the labels arrive through eventFilter and go to dragHandle, which resizes the
 * frame first and then the bound control inside it. Events on the frame itself go out as signals
 * and, in move mode, shift both widgets by the same distance. The width of handle 0 is the margin
 * between them throughout. m_changed carries a drag over to m_timer1, whose ticks turn it into
 * Resize.
 */
#include "foundation/UserControl1.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/InputCodes.h"
#include "platform/Twips.h"

using platform::tw;

namespace {

// Indexed like m_handles. Handles i and 7 - i lie opposite each other and so share a cursor: 0 and
// 7 are the two ends of one diagonal.
const Qt::CursorShape handleCursors[8] = {
    Qt::SizeFDiagCursor,
    Qt::SizeVerCursor,
    Qt::SizeBDiagCursor,
    Qt::SizeHorCursor,
    Qt::SizeHorCursor,
    Qt::SizeBDiagCursor,
    Qt::SizeVerCursor,
    Qt::SizeFDiagCursor,
};

} // namespace

UserControl1::UserControl1(QWidget *parent) : QWidget(parent)
{
    resize(tw(4800), tw(3600));
    setCursor(Qt::SizeAllCursor);

    const QColor highlight = palette().color(QPalette::Highlight);
    setMouseTracking(true);
    m_shape = new QFrame(this);
    QFrame *shape = m_shape;
    shape->setFrameShape(QFrame::Box);
    shape->setLineWidth(1);
    shape->setAutoFillBackground(true);
    QPalette shading = shape->palette();
    shading.setColor(QPalette::Window, highlight);
    shading.setColor(QPalette::WindowText, palette().color(QPalette::Shadow));
    shape->setPalette(shading);
    // The shading is painted on the surface; presses on it belong to the surface.
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->hide();

    for (int i = 0; i < 8; ++i) {
        auto *label = new QLabel(this);
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
        label->setAutoFillBackground(true);
        QPalette handlePalette = label->palette();
        handlePalette.setColor(QPalette::Window, highlight);
        label->setPalette(handlePalette);
        label->resize(tw(100), tw(100));
        label->setCursor(handleCursors[i]);
        label->installEventFilter(this);
        label->raise();
        m_handles.append(label);
    }
    // Called directly because a hidden widget gets its resize event only when it is about to be
    // shown.
    placeHandles();
    raise();
    m_changed = false;

    // The first handle drag starts the timer, which then keeps running; ticks without a change
    // stay silent.
    m_timer1.setInterval(500);
    connect(&m_timer1, &QTimer::timeout, this, &UserControl1::Timer1_Timer);
}

UserControl1::~UserControl1() = default;

// The pointer is stored and announced before the null check, so clearing the binding is announced
// too and leaves the frame where it is.
void UserControl1::setBoundControl(QWidget *control)
{
    m_boundControl = control;
    emit PropertyChanged(QStringLiteral("BoundControl"));
    if (!control)
        return;
    if (parentWidget() != control->parentWidget()) {
        // Re-parenting hides a widget; the frame stays as visible as it was.
        const bool shown = !isHidden();
        setParent(control->parentWidget());
        if (shown)
            show();
    }
    fitAroundBoundControl();
}

void UserControl1::setMoveMode(bool value)
{
    m_moveMode = value;
    emit PropertyChanged(QStringLiteral("MoveMode"));
}

float UserControl1::OffSet() const
{
    return float(m_handles.at(0)->width());
}

void UserControl1::ReadProperties(const QVariantMap &properties)
{
    m_boundControl
        = qobject_cast<QWidget *>(properties.value(QStringLiteral("BoundControl")).value<QObject *>());
    m_moveMode = properties.value(QStringLiteral("MoveMode"), false).toBool();
}

QVariantMap UserControl1::WriteProperties() const
{
    return {
        {QStringLiteral("BoundControl"), QVariant::fromValue<QObject *>(m_boundControl.data())},
        {QStringLiteral("MoveMode"), m_moveMode},
    };
}

void UserControl1::placeHandles()
{
    // With 6-pixel handles, a frame of 120 by 80 gives right 114, bottom 74, middleX 60 - 3 = 57
    // and middleY 40 - 3 = 37.
    const int w = m_handles.at(0)->width();
    const int h = m_handles.at(0)->height();
    const int right = width() - w;
    const int bottom = height() - h;
    const int middleX = width() / 2 - w / 2;
    const int middleY = height() / 2 - h / 2;
    const QPoint places[8] = {
        {0, 0},
        {middleX, 0},
        {right, 0},
        {0, middleY},
        {right, middleY},
        {0, bottom},
        {middleX, bottom},
        {right, bottom},
    };
    // Handle 0 is skipped: a new child widget starts at (0, 0), which is its place.
    for (int i = 1; i < 8; ++i)
        m_handles.at(i)->move(places[i]);
    m_shape->setGeometry(w, h, width() - 2 * w, height() - 2 * h);
}

void UserControl1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeHandles();
}

void UserControl1::fitAroundBoundControl()
{
    if (!m_boundControl)
        return;
    // One handle width is added on each side: with 6-pixel handles, a control at (50, 40) of 100
    // by 60 gets a frame at (44, 34) of 112 by 72.
    const int offset = m_handles.at(0)->width();
    const QRect bound = m_boundControl->geometry();
    setGeometry(
        bound.x() - offset, bound.y() - offset, bound.width() + 2 * offset, bound.height() + 2 * offset);
}

// The offset is the pointer's position inside the handle, counted from the handle's top left
// corner. Resizing the frame moves the handles along through placeHandles, so the next mouse move
// is measured from the new place and no start position has to be kept.
void UserControl1::dragHandle(int index, QPoint offset)
{
    if (!m_boundControl || !parentWidget())
        return;
    const int x = offset.x();
    const int y = offset.y();
    int left = this->x();
    int top = this->y();
    int w = width();
    int h = height();
    // Dragging a left or top edge changes position and size by opposite amounts, which holds the
    // far edge still: handle 0 with offset (5, -3) moves left by 5 and top by -3, and makes the
    // frame 5 narrower and 3 taller.
    switch (index) {
    case 0:
        top += y, h -= y, left += x, w -= x;
        break;
    case 1:
        top += y, h -= y;
        break;
    case 2:
        top += y, h -= y, w += x;
        break;
    case 3:
        left += x, w -= x;
        break;
    case 4:
        w += x;
        break;
    case 5:
        left += x, w -= x, h += y;
        break;
    case 6:
        h += y;
        break;
    case 7:
        h += y, w += x;
        break;
    default:
        return;
    }
    // A size that cannot be taken is not taken; the edges that can move still do.
    setGeometry(left, top, w >= 0 ? w : width(), h >= 0 ? h : height());

    const int margin = m_handles.at(0)->width();
    const int boundWidth = width() - 2 * margin;
    const int boundHeight = height() - 2 * margin;
    // A frame narrower than two handles leaves nothing for the bound control: 10 pixels with
    // 6-pixel handles gives -2, so the control is left alone. If it is still 40 wide, the
    // comparison below then puts the frame back around it.
    if (boundWidth >= 0 && boundHeight >= 0)
        m_boundControl->setGeometry(this->x() + margin, this->y() + margin, boundWidth, boundHeight);
    // The bound control kept a larger size than the frame now allows: the
    // frame goes back around it rather than cutting into it.
    if (width() < m_boundControl->width() || height() < m_boundControl->height())
        fitAroundBoundControl();

    // Restarting on each mouse move would keep pushing the tick away, and no Resize would come
    // until the pointer rested.
    if (!m_timer1.isActive())
        m_timer1.start();
    m_changed = true;
}

void UserControl1::Timer1_Timer()
{
    if (m_changed) {
        emit Resize();
        m_changed = false;
    }
}

// Shows or hides the shading along with the mode, which setMoveMode does not, and emits no
// PropertyChanged.
void UserControl1::toggleMoveMode()
{
    m_moveMode = !m_moveMode;
    m_shape->setVisible(m_moveMode);
}

void UserControl1::moveWithPointer(QPoint position)
{
    if (!m_moveMode || !m_boundControl)
        return;
    // Positions are relative to the frame, so m_pressPoint stays valid during the drag: pressed at
    // (20, 10), a move to (25, 12) shifts both widgets by (5, 2), and the pointer is at (20, 10)
    // of the frame again.
    const QPoint delta = position - m_pressPoint;
    move(pos() + delta);
    m_boundControl->move(m_boundControl->pos() + delta);
}

bool UserControl1::eventFilter(QObject *watched, QEvent *event)
{
    // Anything that is not one of the handles gives -1 and takes the default path.
    const int index = m_handles.indexOf(qobject_cast<QLabel *>(watched));
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            toggleMoveMode();
        // Consuming the event keeps it from the frame's own mouse handlers, so work on a handle
        // emits no MouseDown, MouseMove or MouseUp.
        return true;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // An exact comparison: the drag pauses while a second button is held as well.
        if (mouse->buttons() == Qt::LeftButton)
            dragHandle(index, mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void UserControl1::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    emit MouseDown(platform::mouseButtonCode(event->button()), platform::shiftCode(event->modifiers()),
        float(at.x()), float(at.y()));
    if (event->button() == Qt::RightButton)
        toggleMoveMode();
    // Stored before moveWithPointer reads it, so the press itself gives a distance of zero.
    m_pressPoint = at.toPoint();
    if (event->button() == Qt::LeftButton)
        moveWithPointer(m_pressPoint);
}

void UserControl1::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Qt reports no single button for a move, hence buttons(). With mouse tracking on, the signal
    // also comes while nothing is pressed.
    emit MouseMove(platform::mouseButtonCode(event->buttons()), platform::shiftCode(event->modifiers()),
        float(at.x()), float(at.y()));
    if (event->buttons() == Qt::LeftButton)
        moveWithPointer(at.toPoint());
}

void UserControl1::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    emit MouseUp(platform::mouseButtonCode(event->button()), platform::shiftCode(event->modifiers()),
        float(at.x()), float(at.y()));
    if (event->button() == Qt::LeftButton)
        moveWithPointer(at.toPoint());
}
