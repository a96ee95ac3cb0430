/*
 * Paints each small picture with QPainter on a fixed-size canvas, in absolute pixel coordinates.
 * The exported functions either keep the finished picture in a static or, for the numbered toolbar
 * pictures, paint a new image at each call. Pictures that a button masks by colour are painted
 * without antialiasing, because a blended edge pixel would no longer equal the mask colour.
 * Drawing text needs a running QGuiApplication, so the statics sit inside functions and are built
 * at the first call, not at program load.
 */
#include "shell/ShellIcons.h"

#include <functional>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "platform/Fonts.h"

namespace ShellIcons {

namespace {

const QColor Orange(255, 128, 0);
const QColor Blue(59, 89, 153);
const QColor DarkBlue(37, 56, 95);
const QColor Grey(150, 150, 150);

// Sized in pixels, not points, so the lettering fits the fixed-size pictures at any screen
// resolution.
QFont pixelFont(int pixels, bool bold = false)
{
    QFont font(platform::Fonts::family(QStringLiteral("Calibri")));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A new QImage holds undefined pixels, so the fill is needed even for a transparent picture.
QImage canvas(int width, int height, const QColor &fill = Qt::transparent)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void startPainter(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// The product's round badge: an orange disc in a white ring with the letter R.
void badge(QPainter &p, const QPointF &centre, qreal radius)
{
    // The light spot sits a third of the radius up and left of the centre. The far rim lies about
    // 1.47 radii from it, just past the gradient's 1.4, and takes the end colour.
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0, QColor(255, 190, 90));
    fill.setColorAt(1, Orange.darker(115));
    // The ring is a ninth of the radius wide: 2 pixels for the logo's 18. Half of it lies outside
    // the radius, so callers must leave that margin.
    p.setPen(QPen(Qt::white, qMax<qreal>(1.5, radius / 9)));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    p.setFont(pixelFont(int(radius * 1.25), true));
    p.setPen(Qt::white);
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
        QStringLiteral("R"));
}

QImage drawApplicationIcon()
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    startPainter(p);
    badge(p, QPointF(32, 32), 29);
    return image;
}

QImage drawLogo()
{
    QImage image = canvas(78, 59);
    QPainter p(&image);
    startPainter(p);
    // With its ring the badge reaches down to 22 + 18 + 1 = 41, just above the name's box at 42.
    badge(p, QPointF(39, 22), 18);
    p.setFont(pixelFont(12, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 42, 78, 16), Qt::AlignCenter, QStringLiteral("Ravo Lumora"));
    return image;
}

QImage drawTitleButton(TitleButton kind)
{
    const bool masked = kind == TitleButton::Help || kind == TitleButton::Settings;
    // A masked picture starts as solid green, not transparent; its button removes exactly that
    // colour.
    QImage image = canvas(27, 27, masked ? QColor(0, 255, 0) : QColor(Qt::transparent));
    QPainter p(&image);
    // The masked pictures keep hard edges: a blended edge would be neither
    // the mask colour nor the drawing's.
    if (!masked)
        startPainter(p);
    const QPointF c(13.5, 13.5);
    const QPen line(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case TitleButton::MoreInfo:
        p.drawEllipse(c, 9, 9);
        p.setFont(pixelFont(14, true));
        p.drawText(QRectF(0, 0, 27, 27), Qt::AlignCenter, QStringLiteral("i"));
        break;
    case TitleButton::Help: {
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(QRect(4, 4, 18, 18));
        QFont font = pixelFont(15, true);
        // The painter's hints don't govern this alone: the font itself must refuse smoothing, or
        // the question mark would get blended green edges.
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.drawText(QRect(0, 0, 27, 27), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case TitleButton::Settings: {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Eight teeth, 45 degrees apart. Each is drawn at the top of a turned coordinate system;
        // save and restore keep the shifts and turns from adding up.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(13, 13);
            p.rotate(i * 45);
            p.drawRect(-2, -11, 5, 5);
            p.restore();
        }
        p.drawEllipse(QRect(5, 5, 17, 17));
        // The hub is painted in the mask colour, so the button's masking turns it into a hole.
        p.setBrush(QColor(0, 255, 0));
        p.drawEllipse(QRect(10, 10, 7, 7));
        break;
    }
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From 120
    // degrees over 300 the ring ends at 60, which leaves a 60-degree gap at the top for the bar.
    case TitleButton::SignOut:
        // A power sign: the open ring and its bar.
        p.drawArc(QRectF(5, 6, 17, 17), 120 * 16, 300 * 16);
        p.drawLine(c + QPointF(0, -9), c + QPointF(0, -1));
        break;
    case TitleButton::Minimize:
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 19), QPointF(20, 19));
        break;
    case TitleButton::Exit:
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(19, 19));
        p.drawLine(QPointF(19, 8), QPointF(8, 19));
        break;
    }
    return image;
}

QImage drawInternet()
{
    QImage image = canvas(22, 22);
    QPainter p(&image);
    startPainter(p);
    p.setPen(QPen(QColor(120, 220, 120), 1.6));
    p.setBrush(Qt::NoBrush);
    const QRectF globe(2, 2, 18, 18);
    p.drawEllipse(globe);
    // The narrow ellipse and the straight lines stand for the globe's meridians and parallels. The
    // outer parallels run from 4 to 18 and so stop just inside the rim.
    p.drawEllipse(QRectF(7, 2, 8, 18));
    p.drawLine(QPointF(11, 2), QPointF(11, 20));
    p.drawLine(QPointF(2, 11), QPointF(20, 11));
    p.drawLine(QPointF(4, 6.5), QPointF(18, 6.5));
    p.drawLine(QPointF(4, 15.5), QPointF(18, 15.5));
    return image;
}

QImage drawSeparator()
{
    QImage image = canvas(2, 40);
    QPainter p(&image);
    // A light column beside a dark one looks like an engraved groove; both are translucent, so the
    // bar's own colour shows through.
    p.fillRect(QRect(0, 0, 1, 40), QColor(255, 255, 255, 70));
    p.fillRect(QRect(1, 0, 1, 40), QColor(0, 0, 0, 70));
    return image;
}

// The toolbar pictures' three looks: normal, disabled (grey), under the pointer (orange).
QColor stateColour(int state)
{
    switch (state) {
    case 1:
        return Grey;
    case 2:
        return Orange;
    default:
        return Blue;
    }
}

// The painter keeps its default hard edges here, so no near-white fringe is left once a button
// masks the white away.
QImage toolbarPicture(const std::function<void(QPainter &, const QColor &)> &draw, int state)
{
    QImage image = canvas(20, 20, Qt::white);
    QPainter p(&image);
    draw(p, stateColour(state));
    return image;
}

void drawRefresh(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // The arc runs from 60 to 340 degrees; the gap at the upper right makes room for the arrowhead
    // drawn next.
    p.drawArc(QRectF(3, 3, 14, 14), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(11, 0), QPointF(17, 4), QPointF(11, 8)}));
}

void drawClearFilter(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF(
        {QPointF(1, 2), QPointF(15, 2), QPointF(10, 9), QPointF(10, 16), QPointF(6, 18), QPointF(6, 9)}));
    // The cross stays red in all three states; only the funnel takes the state's colour.
    p.setPen(QPen(QColor(200, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 12), QPointF(18, 17));
    p.drawLine(QPointF(18, 12), QPointF(13, 17));
}

void drawTickBox(QPainter &p, bool ticked)
{
    p.setPen(QPen(DarkBlue, 1));
    // The inside is slightly off white, so masking pure white does not punch a hole in the box.
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRect(3, 3, 13, 13));
    if (!ticked)
        return;
    p.setPen(QPen(Blue, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(6, 9.5), QPointF(9, 13), QPointF(14, 6)}));
}

void drawUpdate(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(17, 9), QPointF(13, 9), QPointF(13, 15), QPointF(7, 15),
        QPointF(7, 9), QPointF(3, 9)}));
    p.drawRect(QRect(3, 16, 14, 3));
}

} // namespace

const QImage &applicationIcon()
{
    static const QImage picture = drawApplicationIcon();
    return picture;
}

const QImage &logoPicture()
{
    static const QImage picture = drawLogo();
    return picture;
}

// The array must list the pictures in the order of the TitleButton enumerators, since the button's
// value is the index. The first call paints all six.
const QImage &titleButtonPicture(TitleButton button)
{
    static const QImage pictures[]
        = {drawTitleButton(TitleButton::MoreInfo), drawTitleButton(TitleButton::Help),
            drawTitleButton(TitleButton::Settings), drawTitleButton(TitleButton::SignOut),
            drawTitleButton(TitleButton::Minimize), drawTitleButton(TitleButton::Exit)};
    return pictures[int(button)];
}

const QImage &internetPicture()
{
    static const QImage picture = drawInternet();
    return picture;
}

const QImage &separatorPicture()
{
    static const QImage picture = drawSeparator();
    return picture;
}

QImage detailsPicture(int number)
{
    // The offset within a group of three is the state: 2 gives state 1, grey. Number 7 likewise
    // gives the grey funnel.
    if (number >= 1 && number <= 3) {
        return toolbarPicture(drawRefresh, number - 1);
    }
    if (number >= 6 && number <= 8)
        return toolbarPicture(drawClearFilter, number - 6);
    // A number outside both groups gives a null image, which callers can tell by isNull.
    return {};
}

QImage bottomBarPicture(int number)
{
    if (number == 1 || number == 2) {
        QImage image = canvas(20, 20, Qt::white);
        QPainter p(&image);
        drawTickBox(p, number == 2);
        return image;
    }
    // Here 5, 6 and 7 become states 0, 1 and 2: blue, grey and orange.
    if (number >= 5 && number <= 7)
        return toolbarPicture(drawUpdate, number - 5);
    return {};
}

} // namespace ShellIcons
