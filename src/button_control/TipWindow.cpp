/*
 * Shows one tip window for one tool. addTool installs the window as an event filter on the tool
 * and its child widgets; eventFilter turns pointer events into starts of the initial timer, and
 * that timer calls popUp. popUp measures with bodySize, places the window, shows it and starts the
 * visible timer, while popDown stops both timers and hides it. bodySize and paintEvent lay out the
 * same content separately, so a change to margins, fonts or the title row has to be made in both.
 */
#include "button_control/TipWindow.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

namespace {

constexpr int Margin = 4; // around the text of a rectangular tip
// Larger than BalloonRadius, so the text keeps clear of the rounded corners.
constexpr int BalloonMargin = 9;
constexpr int BalloonRadius = 7;
constexpr int StemHeight = 12;
constexpr int StemWidth = 14;
constexpr int IconSize = 16;
constexpr int MaxTextWidth = 480;
// The gap between the pointer and a rectangular tip under it: below the
// pointer's own picture.
constexpr int PointerHeight = 20;

} // namespace

TipWindow::TipWindow(bool balloon) : QWidget(nullptr), m_balloon(balloon)
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_balloon)
        setAttribute(Qt::WA_TranslucentBackground);
    // Font and colours are taken once, here; setTextColor and setBackColor replace the colours
    // later.
    setFont(QToolTip::font());
    const QPalette tips = QToolTip::palette();
    m_textColor = tips.color(QPalette::ToolTipText);
    m_backColor = tips.color(QPalette::ToolTipBase);

    m_initialTimer.setSingleShot(true);
    m_initialTimer.setInterval(500);
    m_autoPopTimer.setSingleShot(true);
    m_autoPopTimer.setInterval(5000);
    // The tool may have been hidden or destroyed while the timer ran; m_tool is a QPointer, so it
    // reads as null after destruction.
    connect(&m_initialTimer, &QTimer::timeout, this, [this] {
        if (m_tool && m_tool->isVisible())
            popUp(m_pointer);
    });
    // Passing true keeps the tip away after its time is up; otherwise the next small move over the
    // tool would bring it back.
    connect(&m_autoPopTimer, &QTimer::timeout, this, [this] { popDown(true); });
}

TipWindow::~TipWindow() = default;

void TipWindow::addTool(QWidget *tool, bool centered, const QString &text)
{
    m_centered = centered;
    m_text = text;
    m_tool = tool;
    if (tool)
        watch(tool);
}

// Called again for children added later. Installing the same filter twice on a widget is harmless,
// as Qt then only moves it to the front.
void TipWindow::watch(QWidget *widget)
{
    // The tip belongs to the whole tool, the controls on it included.
    widget->installEventFilter(this);
    const auto children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

// A visible tip goes through popUp again, because new text needs a new size and place; that also
// restarts the visible time. A hidden tip just keeps the text for its next showing.
void TipWindow::updateTipText(const QString &text)
{
    m_text = text;
    if (isVisible()) {
        if (m_text.isEmpty())
            popDown(false);
        else
            popUp(m_pointer);
    }
}

// Icon 0 is none, 1 information, 2 warning and 3 critical. A title or icon without text shows
// nothing, since popUp returns early on an empty text.
void TipWindow::setTitle(int icon, const QString &title)
{
    m_icon = icon;
    m_title = title;
    if (isVisible())
        popUp(m_pointer);
}

void TipWindow::setTextColor(const QColor &colour)
{
    m_textColor = colour;
    update();
}

void TipWindow::setBackColor(const QColor &colour)
{
    m_backColor = colour;
    update();
}

void TipWindow::setAutoPopTime(int milliseconds)
{
    // A negative time becomes 0, which lets the timer fire as soon as the event loop runs again.
    m_autoPopTimer.setInterval(qMax(0, milliseconds));
}

void TipWindow::setInitialTime(int milliseconds)
{
    m_initialTimer.setInterval(qMax(0, milliseconds));
}

// Returns false for everything but ToolTip events, so the tool and its controls still receive
// their own input.
bool TipWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        auto *child = static_cast<QChildEvent *>(event)->child();
        // Objects that are no widgets, such as timers and layouts, are announced here too, and the
        // cast below holds for widgets alone.
        if (child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        break;
    }
    case QEvent::Enter:
        m_pointer = static_cast<QEnterEvent *>(event)->globalPosition().toPoint();
        if (!isVisible() && !m_poppedUntilLeft)
            m_initialTimer.start();
        break;
    case QEvent::MouseMove:
        // Starting a running timer begins its interval again, so each move puts off the tip. The
        // position is also kept while the tip is visible, for a later updateTipText or setTitle.
        m_pointer = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        // The pointer must rest before the tip comes.
        if (!isVisible() && !m_poppedUntilLeft)
            m_initialTimer.start();
        break;
    case QEvent::Leave:
        // Moving between the tool and the controls on it is no leaving; the
        // tool itself hears when the pointer goes.
        if (watched == m_tool) {
            // The one place that clears the flag: a tip dismissed by a press or by its timer can
            // return after the pointer has left the tool.
            m_poppedUntilLeft = false;
            popDown(false);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        popDown(true);
        break;
    case QEvent::Hide:
        if (watched == m_tool)
            popDown(false);
        break;
    case QEvent::ToolTip:
        // This tip stands in for the desktop's own tooltip on the tool.
        return true;
    default:
        break;
    }
    return false;
}

void TipWindow::popDown(bool untilLeft)
{
    // Stopping the initial timer as well cancels a tip that is still waiting, so a press during
    // the delay keeps it from coming up.
    m_initialTimer.stop();
    m_autoPopTimer.stop();
    if (untilLeft)
        m_poppedUntilLeft = true;
    hide();
}

QPixmap TipWindow::iconPixmap() const
{
    QStyle::StandardPixmap which;
    switch (m_icon) {
    case 1:
        which = QStyle::SP_MessageBoxInformation;
        break;
    case 2:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case 3:
        which = QStyle::SP_MessageBoxCritical;
        break;
    default:
        return {};
    }
    return style()->standardIcon(which).pixmap(IconSize, IconSize);
}

QSize TipWindow::bodySize() const
{
    const QFontMetrics metrics(font());
    // The height 0xFFFF leaves room for wrapped lines; the width limit does the wrapping.
    const QRect textBox = metrics.boundingRect(QRect(0, 0, MaxTextWidth, 0xFFFF), Qt::TextWordWrap, m_text);
    int width = textBox.width();
    int height = textBox.height();
    if (!m_title.isEmpty() || m_icon != 0) {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics titleMetrics(bold);
        int titleWidth = titleMetrics.horizontalAdvance(m_title);
        if (m_icon != 0)
            titleWidth += IconSize + Margin;
        width = qMax(width, titleWidth);
        height += qMax(titleMetrics.height(), m_icon != 0 ? IconSize : 0) + Margin;
    }
    const int margin = m_balloon ? BalloonMargin : Margin;
    // Text measuring 100 by 15 without a title gives 108 by 22 for a rectangle and 118 by 33 for a
    // balloon. The stem is not included; popUp adds it.
    return {width + 2 * margin, height + 2 * margin - (m_balloon ? 0 : 1)};
}

void TipWindow::popUp(const QPoint &anchor)
{
    if (m_text.isEmpty())
        return;
    QPoint pointAt = anchor;
    if (m_centered && m_tool) {
        const QRect toolRect(m_tool->mapToGlobal(QPoint(0, 0)), m_tool->size());
        // QRect::bottom() is the last row inside the tool, so one more is the first row below it.
        pointAt = QPoint(toolRect.center().x(), toolRect.bottom() + 1);
    }
    const QSize body = bodySize();
    QScreen *screen = QGuiApplication::screenAt(pointAt);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a screen, a 4000 by 4000 area around the point stands in, so the placement below
    // still has bounds.
    const QRect area
        = screen ? screen->availableGeometry() : QRect(pointAt - QPoint(2000, 2000), QSize(4000, 4000));

    QRect frame;
    if (m_balloon) {
        frame = QRect(0, 0, body.width(), body.height() + StemHeight);
        // The stem sits near the balloon's left end unless it is centred; the
        // balloon hangs below its anchor, or above it at the screen's bottom.
        const int stemOffset
            = m_centered ? body.width() / 2 : qMin(body.width() / 2, BalloonRadius + StemWidth + 4);
        int left = pointAt.x() - stemOffset;
        // The inner qMax keeps the upper bound from falling below the lower one when the balloon
        // is wider than the screen. With an area from 0 to 1919 and a width of 200, left is at
        // most 1720.
        left = qBound(area.left(), left, qMax(area.left(), area.right() + 1 - frame.width()));
        // With the area's bottom at 1079, a point at y 1060 and a frame 45 high, 1105 is too low,
        // so the balloon moves up to top 1015 and its stem points down.
        m_stemBelow = pointAt.y() + frame.height() > area.bottom();
        const int top = m_stemBelow ? pointAt.y() - frame.height() : pointAt.y();
        frame.moveTopLeft(QPoint(left, top));
        // The stem follows the pointer in window coordinates even when the balloon was pushed
        // sideways: pointer 1900 with left 1720 gives 180. The bounds keep its base off the
        // rounded corners.
        m_stemX = qBound(
            BalloonRadius + StemWidth / 2, pointAt.x() - left, frame.width() - BalloonRadius - StemWidth / 2);
    } else {
        frame = QRect(QPoint(), body);
        int left = m_centered ? pointAt.x() - body.width() / 2 : pointAt.x();
        int top = m_centered ? pointAt.y() + 2 : pointAt.y() + PointerHeight;
        // With the area's bottom at 1079, a pointer at y 1050 and a height of 22, top 1070 would
        // end at 1092, so the tip goes above the pointer, at 1026. A centred tip goes above the
        // tool instead.
        if (top + body.height() > area.bottom())
            top = (m_centered && m_tool ? m_tool->mapToGlobal(QPoint(0, 0)).y() : pointAt.y()) - body.height()
                - 2;
        left = qBound(area.left(), left, qMax(area.left(), area.right() + 1 - body.width()));
        frame.moveTopLeft(QPoint(left, top));
    }
    setGeometry(frame);
    // Text, title or stem side may have changed while the geometry stayed the same, which alone
    // would bring no repaint.
    update();
    show();
    m_initialTimer.stop();
    m_autoPopTimer.start();
}

void TipWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor border = m_textColor;
    border.setAlpha(120);
    QRect body = rect();
    if (m_balloon) {
        p.setRenderHint(QPainter::Antialiasing);
        // Cuts the stem's strip off the window rectangle; the rest matches bodySize.
        body = m_stemBelow ? rect().adjusted(0, 0, 0, -StemHeight) : rect().adjusted(0, StemHeight, 0, 0);
        // Half a pixel inwards puts the one-pixel antialiased outline on pixel centres, where it
        // stays sharp.
        const QRectF box = QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, BalloonRadius, BalloonRadius);
        QPainterPath stem;
        const qreal edge = m_stemBelow ? box.bottom() : box.top();
        const qreal tip = m_stemBelow ? rect().bottom() + 0.5 : 0.5;
        stem.moveTo(m_stemX - StemWidth / 2.0, edge);
        stem.lineTo(m_stemX - 2, tip);
        stem.lineTo(m_stemX + StemWidth / 2.0, edge);
        stem.closeSubpath();
        // Uniting the two paths removes the line that would otherwise cross the base of the stem.
        shape = shape.united(stem);
        p.setPen(QPen(border, 1));
        p.setBrush(m_backColor);
        p.drawPath(shape);
    } else {
        p.fillRect(body, m_backColor);
        p.setPen(border);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, hence the
        // -1.
        p.drawRect(body.adjusted(0, 0, -1, -1));
    }

    const int margin = m_balloon ? BalloonMargin : Margin;
    QRect content = body.adjusted(margin, margin, -margin, -margin);
    p.setPen(m_textColor);
    if (!m_title.isEmpty() || m_icon != 0) {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics titleMetrics(bold);
        const int lineHeight = qMax(titleMetrics.height(), m_icon != 0 ? IconSize : 0);
        int x = content.left();
        if (m_icon != 0) {
            p.drawPixmap(x, content.top() + (lineHeight - IconSize) / 2, iconPixmap());
            x += IconSize + Margin;
        }
        p.setFont(bold);
        p.drawText(QRect(x, content.top(), content.right() - x + 1, lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, m_title);
        content.setTop(content.top() + lineHeight + Margin);
    }
    p.setFont(font());
    // Needs the same wrap flag as bodySize, or the lines would break differently from the measured
    // ones.
    p.drawText(content, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}
