/*
 * Paints three large pictures in code: the splash, the notice on administrator rights and the
 * welcome page. Each exported function paints its picture at the first call, keeps it in a static
 * and hands out a reference that stays valid for the run. The painting functions build up from
 * back to front, so the order of their steps decides what covers what. They share small helpers
 * that leave the painter's pen, brush or font changed, so each step sets what it needs. Text
 * drawing needs a running QGuiApplication, so the first call must come after it exists.
 */
#include "shell/ShellPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "platform/Fonts.h"

namespace ShellPictures {

namespace {

// The program's own blues and its orange, as the windows use them.
const QColor Blue(59, 89, 153);
const QColor DarkBlue(37, 56, 95);
const QColor PaleBlue(214, 224, 245);
const QColor Orange(255, 128, 0);
const QColor Ink(60, 60, 60);

// Pixel sizes keep the text in step with the fixed layout; point sizes would grow with the
// screen's resolution and spill out of the boxes.
QFont pixelFont(int pixels, bool bold = false, bool italic = false)
{
    QFont font(platform::Fonts::family(QStringLiteral("Calibri")));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Leaves its font and colour set on the painter. A shape drawn afterwards gets its outline in the
// text's colour unless the caller sets a pen first.
void text(QPainter &p, const QRectF &box, const QString &line, const QFont &font, const QColor &colour,
    int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, flags, line);
}

// The round product badge: an orange disc with a white ring and the letter R.
void badge(QPainter &p, const QPointF &centre, qreal radius)
{
    // The highlight lies up and left of the centre: 27 pixels each way for the splash's radius of
    // 82.
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0, QColor(255, 190, 90));
    fill.setColorAt(1, Orange.darker(115));
    // The pen straddles the circle, so half the ring lies outside the radius. For 82 the ring is
    // about 9 wide and the badge reaches about 86.6 from its centre.
    p.setPen(QPen(Qt::white, radius / 9));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    text(p, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), QStringLiteral("R"),
        pixelFont(int(radius * 1.25), true), Qt::white, Qt::AlignCenter);
}

// Anything not fully covered becomes the key colour; the rest is made opaque,
// so the window's outline has no pink fringe.
QImage keyedOnMagenta(const QImage &drawn)
{
    // ARGB32 stores colours not multiplied by alpha, so an edge pixel made opaque below keeps its
    // full colour and does not darken. Its 32-bit pixels also allow the QRgb access.
    QImage keyed = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        // The writable scanLine gives keyed its own pixels first, so the caller's image is left
        // unchanged.
        auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            // The limit is half coverage: alpha 127 turns into magenta, while 128 keeps its colour
            // and becomes fully opaque, because qRgb sets alpha to 255.
            const QRgb pixel = line[x];
            line[x]
                = qAlpha(pixel) < 128 ? qRgb(255, 0, 255) : qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
        }
    }
    return keyed.convertToFormat(QImage::Format_RGB32);
}

QImage drawSplash()
{
    QImage drawn(686, 422, QImage::Format_ARGB32);
    // Pixels that stay transparent here become the key colour at the end, so the fill decides the
    // window's outline.
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The panel, with the badge standing out over its top-left corner.
    QPainterPath panel;
    // The panel starts at 40 to leave room for the badge, whose ring rises to about y = 5.
    panel.addRoundedRect(QRectF(4, 40, 678, 378), 30, 30);
    // The gradient runs over the panel's own height, 40 to 418; the stop at 0.62 falls near y =
    // 274.
    QLinearGradient body(0, 40, 0, 418);
    body.setColorAt(0, Blue.lighter(115));
    body.setColorAt(0.62, Blue);
    body.setColorAt(1, DarkBlue.darker(130));
    p.setPen(Qt::NoPen);
    p.fillPath(panel, body);

    // Soft light bands across the panel.
    p.save();
    // The ellipses are larger than the panel, so only the clip gives them its rounded outline.
    // They have no edge because the pen is still off from the panel's fill.
    p.setClipPath(panel);
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawEllipse(QRectF(180, -260, 760, 470));
    p.setBrush(QColor(255, 255, 255, 14));
    p.drawEllipse(QRectF(-240, 150, 760, 420));
    p.restore();

    // Painted after the bands and outside their clip, so the badge stays unveiled and can stick
    // out above the panel.
    badge(p, QPointF(100, 92), 82);

    text(p, QRectF(210, 70, 460, 80), QStringLiteral("Ravo Lumora"), pixelFont(64, true), Qt::white);
    text(p, QRectF(214, 146, 460, 36), QStringLiteral("Deru - Vare - Orvanto"), pixelFont(26), PaleBlue);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    p.drawLine(QPointF(214, 196), QPointF(640, 196));
    text(p, QRectF(214, 204, 440, 60),
        QStringLiteral("Your Facebook photo albums, right on your desktop: view, play, share and print."),
        pixelFont(18, false, true), PaleBlue, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);

    // The dark foot under the splash's own text lines.
    p.save();
    // The clip matters here: the strip's alpha of 150 is above the keying limit of 128, so without
    // it the rounded corners and the rows below the panel would come out as opaque dark pixels.
    p.setClipPath(panel);
    p.fillRect(QRectF(0, 332, 686, 90), QColor(20, 30, 54, 150));
    p.restore();
    // Painting is ended before the finished pixels are read and converted.
    p.end();
    return keyedOnMagenta(drawn);
}

// A numbered step card of the administrator-rights notice.
void stepCard(QPainter &p, const QRectF &card, int number, const QString &caption)
{
    p.setPen(QPen(QColor(200, 210, 230), 1));
    p.setBrush(QColor(246, 248, 252));
    p.drawRoundedRect(card, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    // The step disc is centred 30 pixels in from the card's top-left corner; the number's 36-pixel
    // box has the same centre.
    const QPointF centre(card.left() + 30, card.top() + 30);
    p.drawEllipse(centre, 18, 18);
    text(p, QRectF(centre.x() - 18, centre.y() - 18, 36, 36), QString::number(number), pixelFont(22, true),
        Qt::white, Qt::AlignCenter);
    // The caption starts 8 pixels right of the disc (30 + 18 + 8 = 56) and ends 10 short of the
    // card's edge. Its box ends 74 below the card's top, above the drawings, which begin at 92 or
    // lower.
    text(p, QRectF(card.left() + 56, card.top() + 10, card.width() - 66, 64), caption, pixelFont(16, true),
        DarkBlue, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
}

void programIcon(QPainter &p, const QRectF &box)
{
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, Blue.lighter(125));
    fill.setColorAt(1, DarkBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 8, 8);
    // The letter's size follows the box: a 52-pixel icon gets a 36-pixel letter.
    text(p, box, QStringLiteral("R"), pixelFont(int(box.height() * 0.7), true), Qt::white, Qt::AlignCenter);
}

// Divides the box evenly among the items. An empty text stands for a separator line, which takes a
// full row and counts in the highlighted index.
void menuBox(QPainter &p, const QRectF &box, const QStringList &items, int highlighted)
{
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    const qreal rowHeight = box.height() / items.size();
    for (int i = 0; i < items.size(); ++i) {
        // Rows are one pixel narrower at each side, so the highlight does not paint over the
        // frame's left and right lines.
        const QRectF row(box.left() + 1, box.top() + i * rowHeight, box.width() - 2, rowHeight);
        if (items[i].isEmpty()) {
            p.setPen(QColor(215, 215, 215));
            p.drawLine(QPointF(row.left() + 8, row.center().y()), QPointF(row.right() - 8, row.center().y()));
            continue;
        }
        if (i == highlighted) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(204, 228, 247));
            p.drawRect(row);
        }
        text(p, row.adjusted(12, 0, 0, 0), items[i], pixelFont(14, i == highlighted), Ink);
    }
}

QImage drawRunAsAdmin()
{
    QImage image(799, 554, QImage::Format_RGB32);
    // RGB32 has no transparency and a new image is undefined, so the white ground must be laid
    // first.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient band(0, 0, 0, 110);
    band.setColorAt(0, Blue);
    band.setColorAt(1, DarkBlue);
    p.fillRect(QRect(0, 0, 799, 110), band);
    badge(p, QPointF(62, 55), 36);
    text(p, QRectF(118, 14, 660, 50), QStringLiteral("Please run Ravo Lumora as an Administrator"),
        pixelFont(32, true), Qt::white);
    text(p, QRectF(120, 62, 660, 34),
        QStringLiteral("This is needed for the program's best performance, and takes only three clicks."),
        pixelFont(18), PaleBlue);

    const qreal top = 136;
    const qreal width = 245;
    const qreal height = 390;
    // The three cards are 14 apart with 18 at both sides: 18 + 245 + 14 = 277, and the last ends
    // at 781 of 799.
    const QRectF cards[3] = {{18, top, width, height}, {277, top, width, height}, {536, top, width, height}};
    stepCard(p, cards[0], 1, QStringLiteral("Right-click the program's icon and choose Properties"));
    stepCard(p, cards[1], 2, QStringLiteral("Open the Compatibility tab"));
    stepCard(p, cards[2], 3, QStringLiteral("Tick \"Run this program as an administrator\", then OK"));

    // The first card: the icon and its menu with Properties picked.
    programIcon(p, QRectF(cards[0].left() + 24, top + 92, 52, 52));
    text(p, QRectF(cards[0].left() + 86, top + 100, 140, 36), QStringLiteral("Ravo Lumora"), pixelFont(14),
        Ink);
    // Seven entries share 196 pixels, 28 each. With the two separators counted, Properties is
    // index 6 and lies 320 to 348 below the card's top.
    menuBox(p, QRectF(cards[0].left() + 56, top + 152, 170, 196),
        {QStringLiteral("Open"), QStringLiteral("Open file location"), QString(),
            QStringLiteral("Pin to taskbar"), QStringLiteral("Copy"), QString(),
            QStringLiteral("Properties")},
        6);
    QPainterPath arrow;
    // The pointer's tip, 330 below the card's top, falls inside the Properties row. The other
    // corners are offsets from it, so moving the tip moves the whole arrow.
    const QPointF tip(cards[0].left() + 170, top + 330);
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(0, 22));
    arrow.lineTo(tip + QPointF(6, 17));
    arrow.lineTo(tip + QPointF(11, 27));
    arrow.lineTo(tip + QPointF(15, 25));
    arrow.lineTo(tip + QPointF(10, 15));
    arrow.lineTo(tip + QPointF(17, 15));
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);

    // The second card: a properties window with the Compatibility tab open.
    const QRectF sheet(cards[1].left() + 16, top + 96, width - 32, 270);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(sheet);
    text(p, QRectF(sheet.left() + 8, sheet.top() + 4, sheet.width(), 20),
        QStringLiteral("Ravo Lumora Properties"), pixelFont(13), Ink);
    const QStringList tabs
        = {QStringLiteral("General"), QStringLiteral("Shortcut"), QStringLiteral("Compatibility")};
    // Runs along the tabs' left edges; after the loop it holds the right edge of the last tab, on
    // which the orange frame relies.
    qreal tabLeft = sheet.left() + 6;
    for (int i = 0; i < tabs.size(); ++i) {
        const qreal tabWidth = i == 2 ? 92 : 54;
        // The open tab starts 3 pixels higher and is 3 taller, so all tabs still end at 54, where
        // the page begins.
        const QRectF tab(tabLeft, sheet.top() + 30 - (i == 2 ? 3 : 0), tabWidth, 24 + (i == 2 ? 3 : 0));
        // Set anew for each tab, because the label drawn before has changed the pen.
        p.setPen(QPen(QColor(160, 160, 160), 1));
        p.setBrush(i == 2 ? Qt::white : QColor(228, 228, 228));
        p.drawRect(tab);
        text(p, tab, tabs[i], pixelFont(12, i == 2), i == 2 ? DarkBlue : Ink, Qt::AlignCenter);
        tabLeft += tabWidth;
    }
    const QRectF page(sheet.left() + 6, sheet.top() + 54, sheet.width() - 12, sheet.height() - 62);
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(QColor(220, 220, 220), 6, Qt::SolidLine, Qt::RoundCap));
    // Six thick grey strokes stand for lines of text. The remainder shortens them in turn by 0, 30
    // and 60 pixels, for a ragged right edge.
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(page.left() + 14, page.top() + 24 + i * 30),
            QPointF(page.right() - 14 - (i % 3) * 30, page.top() + 24 + i * 30));
    p.setPen(QPen(Orange, 3));
    p.setBrush(Qt::NoBrush);
    // Frames the Compatibility tab with 4 pixels to spare at both sides: it starts 96 left of the
    // tab's right edge, and the tab is 92 wide. A change of that width must be matched here.
    p.drawRoundedRect(QRectF(tabLeft - 96, sheet.top() + 23, 100, 34), 6, 6);

    // The third card: the privilege box with its option ticked.
    const QRectF group(cards[2].left() + 16, top + 110, width - 32, 130);
    p.setPen(QPen(QColor(190, 190, 190), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(group);
    // Covers the part of the group's top line behind the title. The colour must equal the card's
    // fill in stepCard, or the patch would show.
    p.fillRect(QRectF(group.left() + 10, group.top() - 9, 100, 18), QColor(246, 248, 252));
    text(p, QRectF(group.left() + 14, group.top() - 10, 120, 20), QStringLiteral("Privilege Level"),
        pixelFont(13), Ink);
    const QRectF box(group.left() + 14, group.top() + 40, 20, 20);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setPen(QPen(Blue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick's three points are offsets from the box's corner and stay within its 20 pixels.
    p.drawPolyline(QPolygonF(
        {box.topLeft() + QPointF(4, 10), box.topLeft() + QPointF(8, 15), box.topLeft() + QPointF(16, 5)}));
    // The text box is centred on nearly the same height as the tick box, so the option reads level
    // with it even when it wraps to two lines.
    text(p, QRectF(box.right() + 8, group.top() + 26, group.width() - 48, 50),
        QStringLiteral("Run this program as an administrator"), pixelFont(14, true), Ink,
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
    const QRectF ok(cards[2].left() + 40, top + 290, 80, 30);
    const QRectF cancel(cards[2].left() + 130, top + 290, 80, 30);
    // The orange outline marks OK as the button to press; Cancel gets a plain grey one.
    p.setPen(QPen(Orange, 2));
    p.setBrush(QColor(229, 241, 251));
    p.drawRect(ok);
    p.setPen(QPen(QColor(170, 170, 170), 1));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(cancel);
    text(p, ok, QStringLiteral("OK"), pixelFont(14, true), Ink, Qt::AlignCenter);
    text(p, cancel, QStringLiteral("Cancel"), pixelFont(14), Ink, Qt::AlignCenter);
    p.end();
    return image;
}

// The little drawings of the welcome tiles.
enum class Glyph { Home, Albums, Drive, Dropbox, Versions, Search };

// Uses only the centre of box: the strokes have fixed sizes and do not scale. They reach about 31
// pixels out, which fits the welcome tiles' discs of radius 36 but not much smaller ones.
void glyph(QPainter &p, Glyph kind, const QRectF &box)
{
    const QPointF c = box.center();
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Glyph::Home:
        p.drawPolyline(QPolygonF({c + QPointF(-22, -2), c + QPointF(0, -22), c + QPointF(22, -2)}));
        p.drawRect(QRectF(c.x() - 15, c.y() - 6, 30, 26));
        p.drawRect(QRectF(c.x() - 5, c.y() + 6, 10, 14));
        break;
    case Glyph::Albums:
        p.drawRect(QRectF(c.x() - 14, c.y() - 20, 34, 28));
        // The front picture is only lightly filled, so the frame behind it shows through.
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRect(QRectF(c.x() - 22, c.y() - 10, 34, 28));
        p.drawPolyline(QPolygonF({c + QPointF(-18, 14), c + QPointF(-8, 2), c + QPointF(0, 10),
            c + QPointF(5, 5), c + QPointF(10, 14)}));
        break;
    case Glyph::Drive:
        p.drawRoundedRect(QRectF(c.x() - 24, c.y() - 12, 48, 24), 5, 5);
        p.drawLine(c + QPointF(-16, 4), c + QPointF(4, 4));
        // The outline was drawn unfilled; the brush is set only now, so just the small lamp is
        // solid.
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(14, 0), 3, 3);
        break;
    case Glyph::Dropbox:
        p.drawPolygon(
            QPolygonF({c + QPointF(0, -22), c + QPointF(20, -10), c + QPointF(0, 2), c + QPointF(-20, -10)}));
        p.drawPolyline(QPolygonF({c + QPointF(-20, -10), c + QPointF(-20, 10), c + QPointF(0, 22),
            c + QPointF(20, 10), c + QPointF(20, -10)}));
        p.drawLine(c + QPointF(0, 2), c + QPointF(0, 22));
        break;
    case Glyph::Versions:
        // Three unfilled squares, each shifted by 7 pixels from the next, so all their outlines
        // remain visible where they overlap.
        for (int i = 2; i >= 0; --i)
            p.drawRoundedRect(QRectF(c.x() - 20 + i * 7, c.y() - 20 + i * 7, 26, 26), 4, 4);
        break;
    case Glyph::Search:
        // The lens has its centre at (-5, -5) and radius 14, so its rim crosses the diagonal at
        // about (4.9, 4.9); the thicker handle starts there, at (5, 5).
        p.drawEllipse(c + QPointF(-5, -5), 14, 14);
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(5, 5), c + QPointF(20, 20));
        break;
    }
}

QImage drawWelcome()
{
    QImage image(900, 527, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient back(0, 0, 0, 527);
    back.setColorAt(0, QColor(250, 251, 254));
    back.setColorAt(1, PaleBlue);
    // Covers the whole image, whose pixels are undefined until now, so it must come before
    // everything else.
    p.fillRect(image.rect(), back);

    QLinearGradient band(0, 0, 0, 150);
    band.setColorAt(0, Blue);
    band.setColorAt(1, DarkBlue);
    p.fillRect(QRect(0, 0, 900, 150), band);
    badge(p, QPointF(88, 75), 52);
    text(p, QRectF(160, 22, 640, 60), QStringLiteral("Welcome to Ravo Lumora"), pixelFont(46, true),
        Qt::white);
    text(p, QRectF(162, 82, 660, 30), QStringLiteral("Deru - Vare - Orvanto"), pixelFont(22), PaleBlue);
    text(p, QRectF(162, 112, 700, 28),
        QStringLiteral("Enjoy your Friends' and Pages' photo albums on your desktop."),
        pixelFont(17, false, true), PaleBlue);

    // The invitation to order prints.
    const QRectF ribbon(40, 170, 820, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    p.drawRoundedRect(ribbon, 12, 12);
    // The inset keeps the centred sentence 24 pixels away from the ribbon's rounded ends.
    text(p, ribbon.adjusted(24, 0, -24, 0),
        QStringLiteral("Now order Photo Prints and Products from Orvanto, right from your albums!"),
        pixelFont(22, true), Qt::white, Qt::AlignCenter);

    struct Tile {
        Glyph kind;
        QString title;
        QString line;
    };
    // Listed in reading order: the first three form the upper row, the others the lower. The loop
    // below and its grid assume exactly six.
    const Tile tiles[6] = {
        {Glyph::Home, QStringLiteral("Deru"), QStringLiteral("The newest albums of all your Friends")},
        {Glyph::Albums, QStringLiteral("Albums"), QStringLiteral("Slideshows, games and collages")},
        {Glyph::Drive, QStringLiteral("Local Drive"), QStringLiteral("Photos from your own computer")},
        {Glyph::Dropbox, QStringLiteral("Via Dropbox"), QStringLiteral("Share what you make with a link")},
        {Glyph::Versions, QStringLiteral("More Versions"), QStringLiteral("Themes, music and captions")},
        {Glyph::Search, QStringLiteral("Search"), QStringLiteral("Find Friends, Pages and albums")},
    };
    for (int i = 0; i < 6; ++i) {
        // The remainder picks the column and the quotient the row: tile 4 is column 1, row 1, at
        // (320, 386). The third column ends at 860, flush with the ribbon.
        const QRectF tile(40 + (i % 3) * 280, 258 + (i / 3) * 128, 260, 112);
        p.setPen(QPen(QColor(190, 202, 228), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(tile, 10, 10);
        // A disc of 72 in a tile of 112 leaves 20 above and below.
        const QRectF disc(tile.left() + 14, tile.top() + 20, 72, 72);
        QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
        fill.setColorAt(0, Blue.lighter(120));
        fill.setColorAt(1, DarkBlue);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(disc);
        // Drawn after the disc, since its white strokes need the blue behind them.
        glyph(p, tiles[i].kind, disc);
        // The text column begins 14 pixels right of the disc and ends 10 before the tile's edge;
        // longer lines wrap within its 150 pixels.
        text(p, QRectF(tile.left() + 100, tile.top() + 16, 150, 34), tiles[i].title, pixelFont(22, true),
            DarkBlue);
        text(p, QRectF(tile.left() + 100, tile.top() + 50, 150, 50), tiles[i].line, pixelFont(15), Ink,
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    }
    p.end();
    return image;
}

} // namespace

const QImage &splashPicture()
{
    // A function-local static is initialised once, even when several threads call at the same
    // time.
    static const QImage picture = drawSplash();
    return picture;
}

const QImage &runAsAdminPicture()
{
    static const QImage picture = drawRunAsAdmin();
    return picture;
}

const QImage &welcomePicture()
{
    static const QImage picture = drawWelcome();
    return picture;
}

} // namespace ShellPictures
