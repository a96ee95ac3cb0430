/*
 * Draws and runs a push button whose whole look is held in one array of variants, indexed by Prop.
 * A static table gives each entry its type, default and range, and setValue() converts against
 * that table before storing. Mouse, key and focus events change a few state flags (pointer over,
 * press captured, pointer inside, Space held) and ask for a repaint; paintEvent() derives the look
 * from those flags and the stored values. Mouse, keys, shortcuts and DoClick() all end in click(),
 * which flips a toggle button and emits Click.
 */
#include "platform/controls/ctButton.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include <QApplication>
#include <QBitmap>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>

#include "platform/Colors.h"
#include "platform/InputCodes.h"
#include "platform/Webdings.h"
#include "platform/controls/StdFont.h"

namespace platform {

namespace {

enum class Kind { Colour, Picture, Number, Short, Switch, Text };

// One row of the table: how a value is converted and what it starts as. The bounds count for
// Number and Short alone; the other kinds leave them at 0 and ignore them.
struct Setting {
    Kind kind;
    QVariant defaultValue;
    qint64 lowest = 0;
    qint64 highest = 0;
};

// Stands for "no colour set". convert() lets it through before asking Colors::isValid, and
// painting then falls back to another colour.
constexpr qint32 NoColour = -1;
constexpr int Gap = 4; // between a picture and the caption
constexpr int TextPadding = 3; // between a left- or right-aligned caption and the edge

Setting colour(qint64 value)
{
    return {Kind::Colour, QVariant(Colors::fromInteger(value))};
}

Setting choice(qint32 value, qint64 lowest, qint64 highest)
{
    return {Kind::Number, QVariant(value), lowest, highest};
}

Setting number(qint32 value)
{
    return {Kind::Number, QVariant(value), INT32_MIN, INT32_MAX};
}

Setting shortNumber(short value, qint64 lowest = -32768, qint64 highest = 32767)
{
    return {Kind::Short, QVariant::fromValue<short>(value), lowest, highest};
}

Setting onOff(bool value)
{
    return {Kind::Switch, QVariant(value)};
}

Setting text(const char *value)
{
    return {Kind::Text, QVariant(QString::fromLatin1(value))};
}

Setting picture()
{
    return {Kind::Picture, QVariant::fromValue(QPixmap())};
}

// Built on first use, not at program start, because the picture defaults are QPixmaps and those
// need a running QGuiApplication. Every Prop needs a row here: one left out would have no definite
// kind, and convert() switches on it.
const std::array<Setting, ctButton::PropCount> &settings()
{
    static const std::array<Setting, ctButton::PropCount> table = [] {
        std::array<Setting, ctButton::PropCount> t;
        t[ctButton::BackColor] = colour(0x8000000F);
        t[ctButton::BackColorOver] = colour(NoColour);
        t[ctButton::BackColorTo] = colour(0x00FFFFFF);
        t[ctButton::BackImage] = picture();
        t[ctButton::BackStyle] = choice(ctButton::Opaque, 0, 1);
        t[ctButton::BorderColor] = colour(0);
        t[ctButton::BorderDown] = choice(ctButton::BorderSunken, 0, 4);
        t[ctButton::BorderOver] = choice(ctButton::BorderRaisedOutlined, 0, 4);
        t[ctButton::BorderType] = choice(ctButton::BorderRaised, 0, 4);
        t[ctButton::Cancel] = onOff(false);
        t[ctButton::Caption] = text("ctButton1");
        t[ctButton::Default] = onOff(false);
        t[ctButton::DisableColor] = colour(0x00808080);
        t[ctButton::DownColor] = colour(NoColour);
        t[ctButton::DrawFocus] = onOff(false);
        t[ctButton::EraseBkGnd] = onOff(true);
        t[ctButton::FillType] = shortNumber(ctButton::FillSolid, 0, 2);
        t[ctButton::FocusBackColor] = colour(NoColour);
        t[ctButton::FocusForeColor] = colour(NoColour);
        t[ctButton::ForeColor] = colour(0x80000012);
        t[ctButton::ForeColorOver] = colour(NoColour);
        t[ctButton::ImageXOffset] = shortNumber(0);
        t[ctButton::ImageYOffset] = shortNumber(0);
        t[ctButton::LineColorDark] = colour(0x80000010);
        t[ctButton::LineColorLight] = colour(0x8000000E);
        t[ctButton::MaskBitmap] = onOff(false);
        t[ctButton::MaskColor] = colour(0x00FF0000);
        t[ctButton::MouseIcon] = picture();
        t[ctButton::MousePointer] = choice(ctButton::PointerDefault, 0, ctButton::PointerCustom);
        t[ctButton::MultiLine] = choice(ctButton::SingleLine, 0, 3);
        t[ctButton::OffsetPicture] = onOff(true);
        t[ctButton::ParentHwnd] = number(0);
        t[ctButton::PicOnly] = onOff(false);
        t[ctButton::PicPosition] = choice(ctButton::PicLeftOfCaption, 0, 6);
        t[ctButton::Picture] = picture();
        t[ctButton::PictureDisabled] = picture();
        t[ctButton::PictureDown] = picture();
        t[ctButton::PictureOver] = picture();
        t[ctButton::PicXOffset] = shortNumber(0);
        t[ctButton::PicYOffset] = shortNumber(0);
        t[ctButton::RectBottom] = number(0);
        t[ctButton::RectLeft] = number(0);
        t[ctButton::RectRight] = number(0);
        t[ctButton::RectTop] = number(0);
        t[ctButton::SoundClick] = text("");
        t[ctButton::SoundOver] = text("");
        t[ctButton::State] = onOff(true);
        t[ctButton::TextAlign] = choice(ctButton::AlignCentre, 0, 2);
        t[ctButton::TextXOffset] = shortNumber(0);
        t[ctButton::TextYOffset] = shortNumber(0);
        t[ctButton::Toggle] = onOff(false);
        t[ctButton::WhatsThisHelpID] = number(0);
        return t;
    }();
    return table;
}

// True counts as -1, not 1. Going through double first turns away text that is no number as well
// as infinities and NaN. Text such as "2.5" passes that test but fails toLongLong, so it is
// rounded by llround, halves away from zero, and gives 3.
std::optional<qint64> toInteger(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    bool ok = false;
    const double asDouble = value.toDouble(&ok);
    if (!ok || !std::isfinite(asDouble))
        return std::nullopt;
    const qint64 whole = value.toLongLong(&ok);
    if (ok)
        return whole;
    return qint64(std::llround(asDouble));
}

// An empty result and no result differ: an invalid value or an empty path gives a null pixmap,
// which clears the picture, while a path that does not load or an unsuitable type gives nullopt,
// which makes setValue() refuse and keep the old picture.
std::optional<QPixmap> toPixmap(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QPixmap();
    switch (value.typeId()) {
    case QMetaType::QPixmap:
        return value.value<QPixmap>();
    case QMetaType::QImage:
        return QPixmap::fromImage(value.value<QImage>());
    case QMetaType::QIcon: {
        const QIcon icon = value.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        // An icon that lists no sizes is rendered at 32 by 32; otherwise the first listed size is
        // taken.
        return icon.pixmap(sizes.isEmpty() ? QSize(32, 32) : sizes.constFirst());
    }
    case QMetaType::QString: {
        const QString path = value.toString();
        if (path.isEmpty())
            return QPixmap();
        QPixmap loaded(path);
        if (loaded.isNull())
            return std::nullopt;
        return loaded;
    }
    default:
        return std::nullopt;
    }
}

// The value in the setting's own type, or nothing when it does not convert or
// lies outside what the setting takes.
std::optional<QVariant> convert(const Setting &setting, const QVariant &value)
{
    switch (setting.kind) {
    case Kind::Colour: {
        const auto n = toInteger(value);
        if (!n)
            return std::nullopt;
        const qint32 colour = Colors::fromInteger(*n);
        if (colour != NoColour && !Colors::isValid(colour))
            return std::nullopt;
        return QVariant(colour);
    }
    // Values between INT32_MAX and UINT32_MAX are folded to their signed twin before the range
    // check: 3000000000 becomes -1294967296. Anything beyond 32 bits stays as it is and fails the
    // check.
    case Kind::Number: {
        const auto n = toInteger(value);
        if (!n)
            return std::nullopt;
        // 32-bit values may come as unsigned literals (a handle, a colour).
        const qint64 v = (*n > INT32_MAX && *n <= qint64(UINT32_MAX)) ? qint64(qint32(quint32(*n))) : *n;
        if (v < setting.lowest || v > setting.highest)
            return std::nullopt;
        // The pointer setting is recognised by its upper bound. Its valid numbers have a hole: 0
        // to 15 match the rows of the table in updateCursor(), then comes PointerCustom, and
        // whatever lies between is refused.
        if (setting.highest == ctButton::PointerCustom && v > 15 && v != ctButton::PointerCustom)
            return std::nullopt;
        return QVariant(qint32(v));
    }
    // The range is checked on the 64-bit number before narrowing, so 40000 is refused instead of
    // wrapping to -25536.
    case Kind::Short: {
        const auto n = toInteger(value);
        if (!n || *n < setting.lowest || *n > setting.highest)
            return std::nullopt;
        return QVariant::fromValue<short>(short(*n));
    }
    // The words True and False are accepted in any case and with blanks around them. Other text
    // must be a number, so "1" switches on, "0" switches off and "yes" is refused.
    case Kind::Switch:
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return QVariant(true);
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return QVariant(false);
        }
        if (const auto n = toInteger(value))
            return QVariant(*n != 0);
        return std::nullopt;
    case Kind::Text:
        if (!value.canConvert<QString>())
            return std::nullopt;
        return QVariant(value.toString());
    case Kind::Picture:
        if (const auto pixmap = toPixmap(value))
            return QVariant::fromValue(*pixmap);
        return std::nullopt;
    }
    return std::nullopt;
}

// Must agree with what paintEvent() draws for each border kind, as the content area is inset by
// this much. The raised, sunken and outlined kinds each use two nested one-pixel lines.
int borderWidth(int kind)
{
    switch (kind) {
    case ctButton::BorderNone:
        return 0;
    case ctButton::BorderSingle:
        return 1;
    default:
        return 2;
    }
}

// The second pair of lines is drawn over the first, so the bottom-left and top-right corners take
// the bottomRight colour.
void drawBevel(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

// The defaults are copied straight from the table without setValue(). That leaves out its
// follow-up work, which is why updateCursor() is called here; Default and Cancel start off, so no
// shortcuts are due. Both fonts are children of the button and start from the widget's own font.
ctButton::ctButton(QWidget *parent) : QWidget(parent)
{
    for (int i = 0; i < PropCount; ++i)
        m_values[i] = settings()[i].defaultValue;
    m_font = new StdFont(font(), this);
    m_fontOver = new StdFont(font(), this);
    connect(m_font, &StdFont::FontChanged, this, [this] { update(); });
    connect(m_fontOver, &StdFont::FontChanged, this, [this] { update(); });
    setFocusPolicy(Qt::StrongFocus);
    // Hover is tracked in m_over by enterEvent() and leaveEvent(), which ask for the repaint
    // themselves.
    setAttribute(Qt::WA_Hover, false);
    // MouseMove comes for a pointer merely passing over the button too, and a
    // tooltip watching the button needs those moves to know where it rests.
    setMouseTracking(true);
    updateCursor();
}

ctButton::~ctButton() = default;

// Indexes the array without a check, unlike setValue(), so prop must be a real entry and not
// PropCount.
QVariant ctButton::value(Prop prop) const
{
    return m_values[prop];
}

QVariant ctButton::defaultValue(Prop prop)
{
    return settings()[prop].defaultValue;
}

// A refused value returns false and leaves the old one in place. The new value is stored before
// the switch because updateCursor() and updateShortcuts() read it back from m_values.
bool ctButton::setValue(Prop prop, const QVariant &value)
{
    if (prop < 0 || prop >= PropCount)
        return false;
    const std::optional<QVariant> converted = convert(settings()[prop], value);
    if (!converted)
        return false;
    m_values[prop] = *converted;
    switch (prop) {
    case MousePointer:
    case MouseIcon:
        updateCursor();
        break;
    case Default:
    case Cancel:
        updateShortcuts();
        break;
    default:
        break;
    }
    update();
    return true;
}

// Three things make the button look pressed: a mouse press while the pointer is inside, a held
// Space, or State being off. State is true for a button that is up, so a toggled-in button stays
// down with no input at all.
bool ctButton::isDown() const
{
    return (m_mouseCaptured && m_mouseInside) || m_spaceDown || !flag(State);
}

// State is flipped before Click goes out, so a handler reads the new state: the first click on a
// toggle button takes State from true to false and leaves it looking pressed. A disabled button
// does neither, even when called through DoClick().
void ctButton::click()
{
    if (!isEnabled())
        return;
    if (flag(Toggle))
        m_values[State] = !flag(State);
    update();
    emit Click();
}

void ctButton::DoClick()
{
    click();
}

// Compares the hover flag with where the pointer really is, for cases where no leave event
// arrived, such as a minimised window. It can clear the hover look but does not switch it on.
void ctButton::CheckStatus()
{
    const QWidget *top = window();
    const bool pointerHere = isVisible() && isEnabled() && !(top && top->isMinimized())
        && rect().contains(mapFromGlobal(QCursor::pos()));
    if (!pointerHere) {
        m_over = false;
        // While the left button is still held the press goes on, since dragging out and back in
        // before releasing is allowed. Once it is up, a press whose release was missed is dropped.
        if (!(QApplication::mouseButtons() & Qt::LeftButton)) {
            m_mouseCaptured = false;
            m_mouseInside = false;
        }
    }
    update();
}

void ctButton::AboutBox()
{
    QMessageBox::about(this, QStringLiteral("About"), QStringLiteral("Command Button\nVersion 1.01"));
}

void ctButton::updateCursor()
{
    // The index is the MousePointer number, so the order is fixed. Row 0 just keeps the others in
    // place; the bounds test below skips it.
    static constexpr Qt::CursorShape Shapes[] = {
        Qt::ArrowCursor, // 0 default, handled below
        Qt::ArrowCursor,
        Qt::CrossCursor,
        Qt::IBeamCursor,
        Qt::ArrowCursor, // 4 icon
        Qt::SizeAllCursor,
        Qt::SizeBDiagCursor,
        Qt::SizeVerCursor,
        Qt::SizeFDiagCursor,
        Qt::SizeHorCursor,
        Qt::UpArrowCursor,
        Qt::WaitCursor,
        Qt::ForbiddenCursor,
        Qt::BusyCursor,
        Qt::WhatsThisCursor,
        Qt::SizeAllCursor,
    };
    const int pointer = number(MousePointer);
    if (pointer == PointerDefault) {
        // Without a cursor of its own the button shows its parent's.
        unsetCursor();
    } else if (pointer == PointerCustom) {
        const QPixmap icon = picture(MouseIcon);
        // The layouts' custom pointer is a hand; without its picture the
        // desktop's own hand stands in.
        setCursor(icon.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(icon, 0, 0));
    } else if (pointer > 0 && pointer < int(std::size(Shapes))) {
        setCursor(Shapes[pointer]);
    }
}

void ctButton::updateShortcuts()
{
    // The default button answers Enter and the cancel button Escape anywhere
    // in its window, as a dialog's command buttons do.
    if (flag(Default) && !m_defaultKeys[0]) {
        // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut.
        // They are made just when none exists yet: two shortcuts on one key in a window are
        // ambiguous, and Qt then activates neither in the normal way.
        m_defaultKeys[0] = new QShortcut(QKeySequence(Qt::Key_Return), this, this, [this] { click(); });
        m_defaultKeys[1] = new QShortcut(QKeySequence(Qt::Key_Enter), this, this, [this] { click(); });
    } else if (!flag(Default)) {
        for (auto &keys : m_defaultKeys)
            delete keys.data();
    }
    if (flag(Cancel) && !m_cancelKey)
        m_cancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, [this] { click(); });
    else if (!flag(Cancel))
        delete m_cancelKey.data();
}

bool ctButton::event(QEvent *event)
{
    // A focused button takes Enter and Space itself, before any default button.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter arrives with KeypadModifier set, so that modifier has to pass as
        // well.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
                // Accepting the override makes Qt deliver the key as an ordinary press to
                // keyPressEvent() instead of firing a shortcut. Escape is not claimed here, so a
                // cancel button's shortcut still works while this button has the focus.
                event->accept();
                return true;
            }
        }
    }
    return QWidget::event(event);
}

// The first match wins: disabled, pressed, hovered, normal. A pressed or hovered state without a
// picture of its own falls through, so a pressed button lacking PictureDown can still show
// PictureOver.
QPixmap ctButton::pictureToShow(bool down) const
{
    QPixmap shown;
    bool greyOut = false;
    if (!isOwnEnabled()) {
        shown = picture(PictureDisabled);
        if (shown.isNull()) {
            shown = picture(Picture);
            greyOut = true;
        }
    } else if (down && !picture(PictureDown).isNull()) {
        shown = picture(PictureDown);
    } else if (m_over && !picture(PictureOver).isNull()) {
        shown = picture(PictureOver);
    } else {
        shown = picture(Picture);
    }
    if (shown.isNull())
        return shown;
    // Masking has to come before greying, because greying changes the pixel colours and the mask
    // colour would no longer match. Pixels of exactly MaskColor turn transparent; the default
    // 0x00FF0000 is pure blue in the 0x00BBGGRR order.
    if (flag(MaskBitmap)) {
        if (const auto mask = Colors::toQColor(number(MaskColor)))
            shown.setMask(shown.createMaskFromColor(*mask, Qt::MaskInColor));
    }
    if (greyOut) {
        // Without a picture of its own for the disabled look, the normal one greyed.
        QStyleOption option;
        option.initFrom(this);
        shown = style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
    }
    return shown;
}

// Paints from back to front: background, tiled image, border, picture, caption, focus frame. The
// layout is worked out afresh on each paint, so nothing has to be invalidated when a property
// changes beyond calling update().
void ctButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The look follows the button's own setting; a disabled host window only
    // keeps the pointer and the keys away (no hover, press or focus look).
    const bool lookEnabled = isOwnEnabled();
    // Under a disabled host the widget's palette points at the disabled colours. The copy is
    // switched back to the active or inactive group so that system colours match the button's own
    // enabled look.
    QPalette pal = palette();
    if (lookEnabled)
        pal.setCurrentColorGroup(isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    const bool enabled = isEnabled();
    const bool down = enabled && isDown();
    const bool over = enabled && m_over;
    const bool focused = enabled && hasFocus();
    const QRect whole = rect();

    // Background: the back colour (or the hover or focus colour in its place),
    // alone or as a gradient towards BackColorTo.
    if (number(BackStyle) == Opaque) {
        // Hover takes precedence over focus. Whichever colour wins is then replaced or darkened
        // below when the button is pressed.
        QColor from = Colors::toQColor(number(BackColor), pal.color(QPalette::Button));
        if (over && Colors::isValid(number(BackColorOver)))
            from = *Colors::toQColor(number(BackColorOver));
        else if (focused && Colors::isValid(number(FocusBackColor)))
            from = *Colors::toQColor(number(FocusBackColor));
        std::optional<QColor> to = Colors::toQColor(number(BackColorTo));
        if (down) {
            if (const auto downColour = Colors::toQColor(number(DownColor))) {
                // A down colour fills the button flat: dropping the second colour also switches
                // the gradient off.
                from = *downColour;
                to.reset();
            } else {
                // Without a down colour a pressed button shows its own colours a shade darker.
                from = from.darker(115);
                if (to)
                    to = to->darker(115);
            }
        }
        const int fill = value(FillType).value<short>();
        if (fill == FillSolid || !to) {
            p.fillRect(whole, from);
        } else {
            // The gradient runs from the top-left corner along one axis alone, over the full width
            // or the full height.
            const QPointF end
                = fill == FillHorizontal ? QPointF(whole.width(), 0) : QPointF(0, whole.height());
            QLinearGradient gradient(QPointF(0, 0), end);
            gradient.setColorAt(0, from);
            gradient.setColorAt(1, *to);
            p.fillRect(whole, gradient);
        }
    }
    const QPixmap backImage = picture(BackImage);
    if (!backImage.isNull()) {
        const QPoint origin(value(ImageXOffset).value<short>(), value(ImageYOffset).value<short>());
        // drawTiledPixmap takes the point inside the image that lands on the corner, the reverse
        // of an offset. An ImageXOffset of 5 is passed as -5, which puts a tile's left edge at x =
        // 5.
        p.drawTiledPixmap(whole, backImage, -origin);
    }

    // Border
    const int border = !enabled ? number(BorderType)
        : down                  ? number(BorderDown)
        : over                  ? number(BorderOver)
                                : number(BorderType);
    const QColor light = Colors::toQColor(number(LineColorLight), pal.color(QPalette::Light));
    const QColor dark = Colors::toQColor(number(LineColorDark), pal.color(QPalette::Dark));
    const QColor line = Colors::toQColor(number(BorderColor), pal.color(QPalette::Shadow));
    const QRect outer = whole.adjusted(0, 0, -1, -1);
    switch (border) {
    case BorderSingle:
        // A flat edge: the border colour laid over the button's own colours,
        // so a dark line reads as the button's edge, not as a frame around it.
        p.setPen(withAlpha(line, 96));
        // drawRect's outline reaches one pixel past the rectangle's width and height, hence the
        // shrunken outer: a button 80 pixels wide gets its side lines at columns 0 and 79.
        p.drawRect(outer);
        break;
    case BorderRaised:
        drawBevel(p, outer, light, dark.darker(140));
        drawBevel(p, outer.adjusted(1, 1, -1, -1), withAlpha(light, 110), dark);
        break;
    case BorderSunken:
        // The raised edge with light and dark exchanged, which makes the face look pushed in.
        drawBevel(p, outer, dark, light);
        drawBevel(p, outer.adjusted(1, 1, -1, -1), dark.darker(140), withAlpha(light, 110));
        break;
    case BorderRaisedOutlined:
        p.setPen(line);
        p.drawRect(outer);
        drawBevel(p, outer.adjusted(1, 1, -1, -1), light, dark);
        break;
    default:
        break;
    }

    // The content area lies inside the border and the Rect margins. With a raised border (2) and a
    // RectLeft of 4, content starts at x = 6. The width follows the border of the current state,
    // so a state with another border kind can change the area.
    const int inset = borderWidth(border);
    const QRect content = whole.adjusted(inset + number(RectLeft), inset + number(RectTop),
        -(inset + number(RectRight)), -(inset + number(RectBottom)));

    // What to show: picture and caption, each in the look of the current state.
    const QPixmap pic = pictureToShow(down);
    // Layout works in logical pixels: a 32-pixel image with a device pixel ratio of 2 takes up 16.
    const QSize picSize = pic.isNull() ? QSize() : pic.deviceIndependentSize().toSize();
    QFont captionFont = (over ? m_fontOver : m_font)->font();
    QString caption = flag(PicOnly) ? QString() : value(Caption).toString();
    if (Webdings::isWebdings(captionFont)) {
        // The font must be chosen first, as toFont looks at the original caption and the next line
        // replaces it.
        captionFont = Webdings::toFont(captionFont, caption);
        caption = Webdings::toText(caption);
    }
    QColor foreground = Colors::toQColor(number(ForeColor), pal.color(QPalette::ButtonText));
    // Same precedence as the background, with the disabled colour ahead of hover and focus.
    if (!lookEnabled)
        foreground
            = Colors::toQColor(number(DisableColor), pal.color(QPalette::Disabled, QPalette::ButtonText));
    else if (over && Colors::isValid(number(ForeColorOver)))
        foreground = *Colors::toQColor(number(ForeColorOver));
    else if (focused && Colors::isValid(number(FocusForeColor)))
        foreground = *Colors::toQColor(number(FocusForeColor));

    const int align = number(TextAlign);
    const Qt::Alignment horizontal = align == AlignLeft ? Qt::AlignLeft
        : align == AlignRight                           ? Qt::AlignRight
                                                        : Qt::AlignHCenter;
    const int multi = number(MultiLine);
    const Qt::Alignment vertical = multi == MultiLineTop ? Qt::AlignTop
        : multi == MultiLineBottom                       ? Qt::AlignBottom
                                                         : Qt::AlignVCenter;
    // Used for measuring and for drawing alike; with different flags the measured size would not
    // fit the drawn text.
    const int wrap = multi == SingleLine ? Qt::TextSingleLine : Qt::TextWordWrap;
    const QRect textArea = align == AlignCentre ? content : content.adjusted(TextPadding, 0, -TextPadding, 0);
    const QFontMetrics metrics(captionFont);
    // Measures the caption at a given width with practically unlimited height. The width is held
    // at 1 or more because a picture wider than the button would make it negative.
    auto textSize = [&](int width) {
        if (caption.isEmpty())
            return QSize();
        return metrics.boundingRect(QRect(0, 0, qMax(width, 1), 0xFFFF), wrap, caption).size();
    };

    QRect picRect;
    QRect textRect = textArea;
    Qt::Alignment textAlignment = horizontal | vertical;
    if (!pic.isNull()) {
        picRect = QRect(QPoint(), picSize);
        // Centring is the starting point for every position. It stays in force when there is no
        // caption, and each case below then moves the axis it cares about.
        picRect.moveCenter(content.center());
        if (!caption.isEmpty()) {
            switch (number(PicPosition)) {
            case PicLeftEdge:
                picRect.moveLeft(textArea.left());
                // QRect::right() is the last pixel inside, hence the + 1. A 16-pixel picture at x
                // = 5 ends at 20 and the caption starts at 25, leaving 4 pixels free.
                textRect.setLeft(picRect.right() + 1 + Gap);
                break;
            case PicRightEdge:
                picRect.moveRight(textArea.right());
                textRect.setRight(picRect.left() - 1 - Gap);
                break;
            case PicAboveCaption:
            case PicBelowCaption: {
                const int textHeight = textSize(textArea.width()).height();
                // Picture and caption are centred as one block with half the usual gap. In a
                // content height of 40, a 16-pixel picture over 14-pixel text makes 32, so the
                // block starts 4 down and the text 22 down.
                const int groupHeight = picSize.height() + Gap / 2 + textHeight;
                const int top = content.top() + (content.height() - groupHeight) / 2;
                const bool above = number(PicPosition) == PicAboveCaption;
                picRect.moveTop(above ? top : top + textHeight + Gap / 2);
                textRect = QRect(textArea.left(), above ? picRect.bottom() + 1 + Gap / 2 : top,
                    textArea.width(), textHeight);
                textAlignment = horizontal | Qt::AlignVCenter;
                break;
            }
            case PicLeftOfCaption:
            case PicRightOfCaption: {
                // The caption gets at most what the picture and gap leave over, and not less than
                // 0. In an area 100 wide with a 16-pixel picture, a 40-pixel caption makes a group
                // of 60: the picture sits at 20 and the text at 40, counted from the area's left.
                const int textWidth = qMin(textSize(textArea.width() - picSize.width() - Gap).width(),
                    qMax(0, textArea.width() - picSize.width() - Gap));
                const int groupWidth = picSize.width() + Gap + textWidth;
                int left = textArea.left();
                if (horizontal == Qt::AlignHCenter)
                    left += (textArea.width() - groupWidth) / 2;
                else if (horizontal == Qt::AlignRight)
                    left = textArea.right() + 1 - groupWidth;
                const bool before = number(PicPosition) == PicLeftOfCaption;
                picRect.moveLeft(before ? left : left + textWidth + Gap);
                textRect = QRect(
                    before ? picRect.right() + 1 + Gap : left, textArea.top(), textWidth, textArea.height());
                // The text rectangle already fits the caption and sits in its aligned place, so
                // the text itself is set from the left; wrapped lines therefore line up on that
                // side.
                textAlignment = Qt::AlignLeft | vertical;
                break;
            }
            default: // centred, the caption over it
                break;
            }
        }
    }

    // Despite its name, OffsetPicture moves the caption as well as the picture, one pixel right
    // and down while pressed.
    QPoint shift(0, 0);
    if (down && flag(OffsetPicture))
        shift = QPoint(1, 1);
    if (!pic.isNull()) {
        // The picture's own offsets are added after the layout, so moving it does not push the
        // caption along.
        picRect.translate(shift + QPoint(value(PicXOffset).value<short>(), value(PicYOffset).value<short>()));
        p.drawPixmap(picRect.topLeft(), pic);
    }
    QRect drawnText;
    if (!caption.isEmpty()) {
        textRect.translate(
            shift + QPoint(value(TextXOffset).value<short>(), value(TextYOffset).value<short>()));
        p.setFont(captionFont);
        p.setPen(foreground);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.drawText(textRect, int(textAlignment) | wrap, caption, &drawnText);
    }

    if (focused && flag(DrawFocus)) {
        // The frame hugs the text as it was really drawn, clipped to the content area. Without a
        // caption there is no such rectangle and the frame follows the content area, two pixels
        // in.
        const QRect around = drawnText.isValid() ? drawnText.adjusted(-2, -1, 2, 1).intersected(content)
                                                 : content.adjusted(2, 2, -2, -2);
        QPen dotted(foreground, 1, Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        p.drawRect(around.adjusted(0, 0, -1, -1));
    }
}

void ctButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // While disabled the button takes no hover look and sends no MouseOn.
    if (!isEnabled())
        return;
    m_over = true;
    update();
    emit MouseOn();
}

void ctButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_over = false;
    update();
}

// MouseDown goes out for any button, but just the left one starts a press. The event is accepted
// in both cases, which keeps it from passing on to the parent widget.
void ctButton::mousePressEvent(QMouseEvent *event)
{
    raiseMouseEvent(&ctButton::MouseDown, event->button(), *event);
    if (event->button() == Qt::LeftButton) {
        m_mouseCaptured = true;
        m_mouseInside = true;
        m_suppressClick = false;
        update();
    }
    event->accept();
}

// Qt sends this in place of the second press of a double click. For the left button DblClick goes
// out and the following release raises MouseUp without a second Click; other buttons are treated
// as plain presses.
void ctButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    m_mouseCaptured = true;
    m_mouseInside = true;
    m_suppressClick = true;
    update();
    emit DblClick();
    event->accept();
}

void ctButton::mouseMoveEvent(QMouseEvent *event)
{
    // Moves report all buttons held at the time, whereas press and release report the one that
    // changed.
    raiseMouseEvent(&ctButton::MouseMove, event->buttons(), *event);
    if (m_mouseCaptured) {
        const bool inside = rect().contains(event->position().toPoint());
        // Repaints when the pointer crosses the edge and not on each move. Qt keeps sending moves
        // to the pressed widget, so leaving and coming back are both seen here.
        if (inside != m_mouseInside) {
            m_mouseInside = inside;
            update();
        }
    }
}

void ctButton::mouseReleaseEvent(QMouseEvent *event)
{
    raiseMouseEvent(&ctButton::MouseUp, event->button(), *event);
    if (event->button() == Qt::LeftButton && m_mouseCaptured) {
        // Decided before the flags are cleared, since m_suppressClick is one of them. A release
        // outside the button cancels the click.
        const bool clicked = rect().contains(event->position().toPoint()) && !m_suppressClick;
        m_mouseCaptured = false;
        m_mouseInside = false;
        m_suppressClick = false;
        update();
        // Comes after the reset so that a Click handler finds the button no longer pressed.
        if (clicked)
            click();
    }
    event->accept();
}

// Takes the signal to emit as a member pointer, so press, move and release share one conversion of
// button, modifiers and position. Whatever a handler writes into the arguments is dropped, as they
// are locals.
void ctButton::raiseMouseEvent(void (ctButton::*mouseEvent)(short &, short &, float &, float &),
    Qt::MouseButtons buttons, const QMouseEvent &event)
{
    // The handlers take their arguments by reference.
    short button = mouseButtonCode(buttons);
    short shift = shiftCode(event.modifiers());
    const QPointF at = positionInTwips(event);
    float x = float(at.x());
    float y = float(at.y());
    emit(this->*mouseEvent)(button, shift, x, y);
}

void ctButton::keyPressEvent(QKeyEvent *event)
{
    short code = short(windowsKeyCode(*event));
    const short pressed = code;
    short shift = shiftCode(event->modifiers());
    emit KeyDown(code, shift);
    // A KeyDown handler cancels the key by setting the code to 0. Any other number it writes has
    // no effect, because the action below goes by the event itself. KeyPress can cancel in the
    // same way.
    if (pressed != 0 && code == 0)
        return;
    const QString text = event->text();
    // Backspace (8), Enter (13) and Escape (27) carry control characters, which are not printable,
    // so they are let through to KeyPress by code.
    if (!text.isEmpty() && (text.front().isPrint() || pressed == 8 || pressed == 13 || pressed == 27)) {
        short ascii = short(text.front().unicode());
        const short typed = ascii;
        emit KeyPress(ascii);
        if (typed != 0 && ascii == 0)
            return;
    }
    // With Ctrl, Alt or Meta held the key does not operate the button and goes to the base class.
    // Shift and the keypad flag make no difference.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        // Space just presses the button here; the click follows on release. Repeats of a held
        // Space are swallowed, while Enter clicks straight away.
        if (!event->isAutoRepeat()) {
            m_spaceDown = true;
            update();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Auto-repeat sends release events too; without the early return a held Space would click on its
// first repeat.
void ctButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    short code = short(windowsKeyCode(*event));
    short shift = shiftCode(event->modifiers());
    emit KeyUp(code, shift);
    // A release counts when the press began here, so Space already held when the focus arrives
    // does not click.
    if (event->key() == Qt::Key_Space && m_spaceDown) {
        m_spaceDown = false;
        update();
        click();
    }
}

void ctButton::focusOutEvent(QFocusEvent *event)
{
    // The release of Space would go to the newly focused widget, so the press is dropped here
    // without a click.
    m_spaceDown = false;
    update();
    QWidget::focusOutEvent(event);
}

void ctButton::changeEvent(QEvent *event)
{
    // Disabled widgets receive no mouse or key input, so the event that would end a hover or a
    // press may not come. isEnabled() is also false when a parent was disabled, which covers that
    // case.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_over = false;
        m_mouseCaptured = false;
        m_mouseInside = false;
        m_spaceDown = false;
    }
    QWidget::changeEvent(event);
    update();
}

} // namespace platform
