/*
 * Wraps a ctButton in a frame and presents it as one control, with its own tooltip. Most settings
 * live in the inner button: the generated accessors read them from it and write them through
 * forward, which records a refusal in m_lastError or announces the change. StoredSet drives both
 * ReadProperties and WriteProperties, so the two agree on names and order. Mouse and key signals
 * of the inner button are sent on as this control's own, with clicks filtered by the last pressed
 * mouse button. letToolTip builds a clsTooltip that watches the frame.
 */
#include "button_control/zephButton.h"

#include <optional>

#include <QApplication>
#include <QResizeEvent>

#include "button_control/clsTooltip.h"
#include "platform/Colors.h"
#include "platform/Twips.h"
#include "platform/controls/StdFont.h"

using platform::ctButton;
using platform::tw;

namespace {

// Tells ReadProperties and WriteProperties how to treat an entry. Forwarded values go to the inner
// button by their Prop; the others each have a case of their own, and a new kind needs one in both
// methods.
enum class Stored { Forwarded, Enabled, Font, FontOver, FrameToolTip, CachedHwnd, ToolTipText };

// One row of the stored set. prop has a meaning for Forwarded rows alone; the others keep
// PropCount, which keyOf never compares because it checks the kind first.
struct StoredProperty {
    const char *key;
    Stored what;
    ctButton::Prop prop = ctButton::PropCount;
};

// The stored set in its order: position n is entry n - 1.
constexpr StoredProperty StoredSet[] = {
    {"BackColor", Stored::Forwarded, ctButton::BackColor},
    {"ForeColor", Stored::Forwarded, ctButton::ForeColor},
    {"Enabled", Stored::Enabled},
    {"Font", Stored::Font},
    {"BackStyle", Stored::Forwarded, ctButton::BackStyle},
    {"BackColorOver", Stored::Forwarded, ctButton::BackColorOver},
    {"BackColorTo", Stored::Forwarded, ctButton::BackColorTo},
    {"BackImage", Stored::Forwarded, ctButton::BackImage},
    {"BorderColor", Stored::Forwarded, ctButton::BorderColor},
    {"BorderDown", Stored::Forwarded, ctButton::BorderDown},
    {"BorderOver", Stored::Forwarded, ctButton::BorderOver},
    {"BorderType", Stored::Forwarded, ctButton::BorderType},
    {"Cancel", Stored::Forwarded, ctButton::Cancel},
    {"Caption", Stored::Forwarded, ctButton::Caption},
    {"DownColor", Stored::Forwarded, ctButton::DownColor},
    {"DrawFocus", Stored::Forwarded, ctButton::DrawFocus},
    {"EraseBkGnd", Stored::Forwarded, ctButton::EraseBkGnd},
    {"FillType", Stored::Forwarded, ctButton::FillType},
    {"FocusBackColor", Stored::Forwarded, ctButton::FocusBackColor},
    {"FocusForeColor", Stored::Forwarded, ctButton::FocusForeColor},
    {"FontOver", Stored::FontOver},
    {"ForeColorOver", Stored::Forwarded, ctButton::ForeColorOver},
    {"ImageXOffset", Stored::Forwarded, ctButton::ImageXOffset},
    {"ImageYOffset", Stored::Forwarded, ctButton::ImageYOffset},
    {"LineColorDark", Stored::Forwarded, ctButton::LineColorDark},
    {"LineColorLight", Stored::Forwarded, ctButton::LineColorLight},
    {"MaskBitmap", Stored::Forwarded, ctButton::MaskBitmap},
    {"MaskColor", Stored::Forwarded, ctButton::MaskColor},
    {"MouseIcon", Stored::Forwarded, ctButton::MouseIcon},
    {"MousePointer", Stored::Forwarded, ctButton::MousePointer},
    {"MultiLine", Stored::Forwarded, ctButton::MultiLine},
    {"OffsetPicture", Stored::Forwarded, ctButton::OffsetPicture},
    {"ParentHwnd", Stored::Forwarded, ctButton::ParentHwnd},
    {"PicOnly", Stored::Forwarded, ctButton::PicOnly},
    {"PicPosition", Stored::Forwarded, ctButton::PicPosition},
    {"Picture", Stored::Forwarded, ctButton::Picture},
    {"PictureDisabled", Stored::Forwarded, ctButton::PictureDisabled},
    {"PictureDown", Stored::Forwarded, ctButton::PictureDown},
    {"PictureOver", Stored::Forwarded, ctButton::PictureOver},
    {"PicXOffset", Stored::Forwarded, ctButton::PicXOffset},
    {"PicYOffset", Stored::Forwarded, ctButton::PicYOffset},
    {"RectBottom", Stored::Forwarded, ctButton::RectBottom},
    {"RectLeft", Stored::Forwarded, ctButton::RectLeft},
    {"RectRight", Stored::Forwarded, ctButton::RectRight},
    {"RectTop", Stored::Forwarded, ctButton::RectTop},
    {"SoundClick", Stored::Forwarded, ctButton::SoundClick},
    {"SoundOver", Stored::Forwarded, ctButton::SoundOver},
    {"State", Stored::Forwarded, ctButton::State},
    {"TextAlign", Stored::Forwarded, ctButton::TextAlign},
    {"TextXOffset", Stored::Forwarded, ctButton::TextXOffset},
    {"TextYOffset", Stored::Forwarded, ctButton::TextYOffset},
    {"Toggle", Stored::Forwarded, ctButton::Toggle},
    {"ToolTip", Stored::FrameToolTip},
    {"WhatsThisHelpID", Stored::Forwarded, ctButton::WhatsThisHelpID},
    {"Default", Stored::Forwarded, ctButton::Default},
    {"hWnd", Stored::CachedHwnd},
    {"DisableColor", Stored::Forwarded, ctButton::DisableColor},
    {"ToolTip", Stored::ToolTipText},
};
// A row added or lost would shift the positions after it, so the build stops until the count is
// changed knowingly.
static_assert(std::size(StoredSet) == 58);

// The stored name of a setting handed on to the inner button.
QString keyOf(ctButton::Prop prop)
{
    // Searches the table, so the name given to propertyChanged is the same one used for storing. A
    // setting without a Forwarded row gives an empty name.
    for (const StoredProperty &entry : StoredSet) {
        if (entry.what == Stored::Forwarded && entry.prop == prop)
            return QString::fromLatin1(entry.key);
    }
    return {};
}

// Decides which error a refused value gets: 481 for a picture, 380 for anything else. MaskBitmap
// is not listed because it is a bool.
bool isPicture(ctButton::Prop prop)
{
    switch (prop) {
    case ctButton::BackImage:
    case ctButton::MouseIcon:
    case ctButton::Picture:
    case ctButton::PictureDisabled:
    case ctButton::PictureDown:
    case ctButton::PictureOver:
        return true;
    default:
        return false;
    }
}

// A stored value equals its default: numbers by number whatever their width,
// pictures when there is none.
bool equalsDefault(const QVariant &value, const QVariant &defaultValue)
{
    // The default's type picks the comparison, not the value's, so a short 5 equals an int 5. A
    // picture counts as default when it is null, whatever the default holds.
    if (defaultValue.typeId() == QMetaType::QPixmap)
        return value.value<QPixmap>().isNull();
    if (defaultValue.typeId() == QMetaType::QString)
        return value.toString() == defaultValue.toString();
    if (defaultValue.typeId() == QMetaType::Bool)
        return value.toBool() == defaultValue.toBool();
    return value.toLongLong() == defaultValue.toLongLong();
}

// Accepts a QFont or an object with font properties, the form Font() and FontOver() hand out.
// Other values give nullopt, which the callers turn into error 380.
std::optional<QFont> toFont(const QVariant &value)
{
    if (value.typeId() == QMetaType::QFont)
        return value.value<QFont>();
    if (const auto *object = value.value<QObject *>()) {
        // Another control's font object: its attributes by name.
        QFont font;
        font.setFamilies({object->property("Name").toString()});
        const double size = object->property("Size").toDouble();
        // A missing Size property reads as 0, and QFont does not take sizes of 0 or below; the new
        // font then keeps its default size.
        if (size > 0)
            font.setPointSizeF(size);
        font.setBold(object->property("Bold").toBool());
        font.setItalic(object->property("Italic").toBool());
        font.setUnderline(object->property("Underline").toBool());
        font.setStrikeOut(object->property("Strikethrough").toBool());
        return font;
    }
    return std::nullopt;
}

qint32 nextFrameHandle()
{
    // Handles only need to tell the frames apart; no native window is made for them.
    static qint32 next = 0x10000;
    // Counts up before returning, so the first frame gets 0x10004 and the next 0x10008. The first
    // handles are never 0, the value that means none in m_cachedHwnd.
    next += 4;
    return next;
}

} // namespace

zephButton::zephButton(QWidget *parent) : QWidget(parent), m_frameHandle(nextFrameHandle())
{
    // The designed surface; the first resize makes frame and button fill it.
    resize(tw(2340), tw(1575));
    // The resize above does not reach resizeEvent yet, because Qt holds the event back until a
    // hidden widget is shown. resizeEvent uses both m_frame and m_button without a check, so both
    // must exist by then.
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("ctFrame1"));
    m_frame->setGeometry(tw(195), tw(255), tw(1860), tw(1170));
    // Holds until ReadProperties puts the stored frame tip, or an empty one, in its place.
    m_frame->setToolTip(QStringLiteral("All"));
    m_button = new ctButton(m_frame);
    m_button->setObjectName(QStringLiteral("ctButton1"));
    m_button->setGeometry(tw(180), tw(210), tw(1500), tw(720));
    // Both fonts start as the container's, the same font that serves as the default when reading
    // and writing.
    m_button->Font()->setFont(containerFont());
    m_button->FontOver()->setFont(containerFont());
    // Focus given to this control goes to the inner button, which is where the key signals come
    // from.
    setFocusProxy(m_button);

    connect(m_button, &ctButton::MouseDown, this, [this](short &Button, short &Shift, float &X, float &Y) {
        // Taken before the signal is sent on, so the flag holds the button as ctButton reported
        // it.
        blnLeftButtonDown = Button == 1;
        emit MouseDown(Button, Shift, X, Y);
    });
    // A click passes only if the last press was the left button, number 1; after a press with
    // number 2 it is dropped. The flag changes on a press and not on a release, so a click without
    // a press of its own is judged by the press before it.
    connect(m_button, &ctButton::Click, this, [this] {
        if (blnLeftButtonDown)
            emit Click();
    });
    connect(m_button, &ctButton::DblClick, this, [this] {
        if (blnLeftButtonDown)
            emit DblClick();
    });
    connect(m_button, &ctButton::MouseMove, this,
        [this](short &Button, short &Shift, float &X, float &Y) { emit MouseMove(Button, Shift, X, Y); });
    connect(m_button, &ctButton::MouseUp, this,
        [this](short &Button, short &Shift, float &X, float &Y) { emit MouseUp(Button, Shift, X, Y); });
    connect(m_button, &ctButton::KeyDown, this,
        [this](short &KeyCode, short &Shift) { emit KeyDown(KeyCode, Shift); });
    connect(m_button, &ctButton::KeyPress, this, [this](short &KeyAscii) { emit KeyPress(KeyAscii); });
    connect(m_button, &ctButton::KeyUp, this,
        [this](short &KeyCode, short &Shift) { emit KeyUp(KeyCode, Shift); });
    connect(m_button, &ctButton::MouseOn, this, &zephButton::MouseOn);
}

zephButton::~zephButton()
{
    // The tooltip window goes before the frame it watches.
    objTooltip.reset();
}

QFont zephButton::containerFont() const
{
    // Looked up at each call, so after a move to another parent the default font is the new
    // parent's.
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// Resets just the two values kept outside the inner button; the button's settings stay as they
// are.
void zephButton::InitProperties()
{
    m_cachedHwnd = 0;
    m_toolTipText.clear();
}

// Applies the entries in table order and stops at the first refused one. Values set before it stay
// set and later ones are not touched, so false means a partly loaded control. error may be
// nullptr; otherwise it receives the number, the text and the name of the refused entry.
bool zephButton::ReadProperties(const platform::PropertyBag &stored, platform::ControlError *error)
{
    // Two rows share the name ToolTip. This counts them, so the frame's tip asks for occurrence 0
    // and the tip text for occurrence 1.
    int toolTipEntry = 0;
    for (const StoredProperty &entry : StoredSet) {
        const QString key = QString::fromLatin1(entry.key);
        switch (entry.what) {
        case Stored::Forwarded: {
            // The button's default is the fallback, so an entry left out by WriteProperties is set
            // back to its default and does not keep an earlier value.
            const QVariant value = stored.read(key, ctButton::defaultValue(entry.prop));
            if (!m_button->setValue(entry.prop, value)) {
                if (error) {
                    *error = isPicture(entry.prop)
                        ? platform::ControlError {481, QStringLiteral("Invalid picture"), key}
                        : platform::ControlError {380, QStringLiteral("Invalid property value"), key};
                }
                return false;
            }
            break;
        }
        case Stored::Enabled:
            m_button->setEnabled(stored.read(key, true).toBool());
            break;
        case Stored::Font:
        case Stored::FontOver: {
            platform::StdFont *target = entry.what == Stored::Font ? m_button->Font() : m_button->FontOver();
            // The fallback is the container's font at this moment, so a control stored without a
            // font takes on the look of its new parent.
            if (!letFontObject(target, stored.read(key, containerFont()))) {
                if (error)
                    *error = {380, QStringLiteral("Invalid property value"), key};
                return false;
            }
            break;
        }
        case Stored::FrameToolTip:
            m_frame->setToolTip(stored.read(key, QString(), toolTipEntry++).toString());
            break;
        case Stored::CachedHwnd:
            m_cachedHwnd = platform::Colors::fromInteger(stored.read(key, 0).toLongLong());
            break;
        case Stored::ToolTipText:
            // The second entry; a set with only one holds the text there.
            m_toolTipText = stored.read(key, QString(), toolTipEntry++).toString();
            break;
        }
    }
    return true;
}

// Writes what differs from the defaults, in table order. The order matters for the two ToolTip
// rows: the frame's tip has to go in before the tip text, as ReadProperties tells them apart by
// occurrence.
void zephButton::WriteProperties(platform::PropertyBag &stored) const
{
    for (const StoredProperty &entry : StoredSet) {
        const QString key = QString::fromLatin1(entry.key);
        switch (entry.what) {
        case Stored::Forwarded: {
            const QVariant value = m_button->value(entry.prop);
            if (!equalsDefault(value, ctButton::defaultValue(entry.prop)))
                stored.write(key, value);
            break;
        }
        case Stored::Enabled:
            // Asks for the button's own setting, because a button that is disabled just through
            // its parent must not be stored as disabled.
            if (!m_button->isOwnEnabled())
                stored.write(key, false);
            break;
        case Stored::Font:
        case Stored::FontOver: {
            const QFont font = (entry.what == Stored::Font ? m_button->Font() : m_button->FontOver())->font();
            // Compared by look with the container's font. A font set explicitly to that same look
            // is therefore not stored, and after reading it follows the container.
            if (!platform::StdFont::sameLook(font, containerFont()))
                stored.write(key, font);
            break;
        }
        case Stored::FrameToolTip:
            if (!m_frame->toolTip().isEmpty())
                stored.write(key, m_frame->toolTip());
            break;
        case Stored::CachedHwnd:
            if (m_cachedHwnd != 0)
                stored.write(key, m_cachedHwnd);
            break;
        case Stored::ToolTipText:
            if (!m_toolTipText.isEmpty())
                stored.write(key, m_toolTipText);
            break;
        }
    }
}

// Failures are recorded, not thrown. The third field, which ReadProperties fills with the entry's
// name, stays empty here.
void zephButton::fail(int number, const QString &description)
{
    m_lastError = {number, description, {}};
}

// The common path of the forwarded setters. The last error is cleared first, so after the call it
// speaks for this call alone. propertyChanged is emitted after the button has accepted the value;
// a refused one leaves an error and no signal.
void zephButton::forward(ctButton::Prop prop, const QVariant &value, const QString &key)
{
    m_lastError = {};
    if (!m_button->setValue(prop, value)) {
        if (isPicture(prop))
            fail(481, QStringLiteral("Invalid picture"));
        else
            fail(380, QStringLiteral("Invalid property value"));
        return;
    }
    emit propertyChanged(key);
}

// Makes a getter and a setter for one setting: FORWARD(short, FillType) defines FillType() and
// letFillType(short New_FillType). The name serves as the method, as the ctButton::Prop and,
// through keyOf, as the announced name, so the three must be spelled alike.
#define FORWARD(Type, Name)                                                                                  \
    Type zephButton::Name() const                                                                            \
    {                                                                                                        \
        return m_button->value(ctButton::Name).value<Type>();                                                \
    }                                                                                                        \
    void zephButton::let##Name(Type New_##Name)                                                              \
    {                                                                                                        \
        forward(ctButton::Name, QVariant::fromValue(New_##Name), keyOf(ctButton::Name));                     \
    }

// The type has to suit what the inner button keeps for that Prop, since the getter converts the
// QVariant to it. A name without a Forwarded row in StoredSet would be announced as an empty
// string.
FORWARD(qint32, BackColor)
FORWARD(qint32, BackColorOver)
FORWARD(qint32, BackColorTo)
FORWARD(QPixmap, BackImage)
FORWARD(int, BackStyle)
FORWARD(qint32, BorderColor)
FORWARD(int, BorderDown)
FORWARD(int, BorderOver)
FORWARD(int, BorderType)
FORWARD(bool, Cancel)
FORWARD(QString, Caption)
FORWARD(bool, Default)
FORWARD(qint32, DisableColor)
FORWARD(qint32, DownColor)
FORWARD(bool, DrawFocus)
FORWARD(bool, EraseBkGnd)
FORWARD(short, FillType)
FORWARD(qint32, FocusBackColor)
FORWARD(qint32, FocusForeColor)
FORWARD(qint32, ForeColor)
FORWARD(qint32, ForeColorOver)
FORWARD(short, ImageXOffset)
FORWARD(short, ImageYOffset)
FORWARD(qint32, LineColorDark)
FORWARD(qint32, LineColorLight)
FORWARD(bool, MaskBitmap)
FORWARD(qint32, MaskColor)
FORWARD(QPixmap, MouseIcon)
FORWARD(int, MousePointer)
FORWARD(int, MultiLine)
FORWARD(bool, OffsetPicture)
FORWARD(qint32, ParentHwnd)
FORWARD(bool, PicOnly)
FORWARD(int, PicPosition)
FORWARD(QPixmap, Picture)
FORWARD(QPixmap, PictureDisabled)
FORWARD(QPixmap, PictureDown)
FORWARD(QPixmap, PictureOver)
FORWARD(short, PicXOffset)
FORWARD(short, PicYOffset)
FORWARD(qint32, RectBottom)
FORWARD(qint32, RectLeft)
FORWARD(qint32, RectRight)
FORWARD(qint32, RectTop)
FORWARD(QString, SoundClick)
FORWARD(QString, SoundOver)
FORWARD(int, TextAlign)
FORWARD(short, TextXOffset)
FORWARD(short, TextYOffset)
FORWARD(bool, Toggle)
FORWARD(qint32, WhatsThisHelpID)

#undef FORWARD

bool zephButton::state() const
{
    // Written out by hand because the method is spelled state and the Prop State, which the macro
    // cannot join.
    return m_button->value(ctButton::State).toBool();
}

void zephButton::letstate(bool New_state)
{
    forward(ctButton::State, New_state, QStringLiteral("State"));
}

bool zephButton::Enabled() const
{
    // Its own setting only: a host window disabled for a while (the toolbar
    // while an album loads) leaves it as it is.
    return m_button->isOwnEnabled();
}

void zephButton::letEnabled(bool New_Enabled)
{
    m_lastError = {};
    // Goes straight to the widget, not through forward: Enabled is no ctButton::Prop, and
    // setEnabled reports no failure.
    m_button->setEnabled(New_Enabled);
    emit propertyChanged(QStringLiteral("Enabled"));
}

QVariant zephButton::Font() const
{
    // Hands out the button's live font object as a QObject pointer, not a copy. toFont reads this
    // form, so the result can be passed to another control's letFont.
    return QVariant::fromValue<QObject *>(m_button->Font());
}

QVariant zephButton::FontOver() const
{
    return QVariant::fromValue<QObject *>(m_button->FontOver());
}

// Copies the look into the existing font object and never replaces the object, so pointers handed
// out by Font() and FontOver() stay good. A value that is no font leaves the target unchanged and
// returns false.
bool zephButton::letFontObject(platform::StdFont *target, const QVariant &value)
{
    const std::optional<QFont> font = toFont(value);
    if (!font)
        return false;
    target->setFont(*font);
    return true;
}

void zephButton::letFont(const QVariant &New_Font)
{
    // Clearing the error comes first, so a font accepted after a refused one leaves no old error
    // behind.
    m_lastError = {};
    if (!letFontObject(m_button->Font(), New_Font)) {
        fail(380, QStringLiteral("Invalid property value"));
        return;
    }
    emit propertyChanged(QStringLiteral("Font"));
}

void zephButton::letFontOver(const QVariant &New_FontOver)
{
    m_lastError = {};
    if (!letFontObject(m_button->FontOver(), New_FontOver)) {
        fail(380, QStringLiteral("Invalid property value"));
        return;
    }
    emit propertyChanged(QStringLiteral("FontOver"));
}

qint32 zephButton::hwnd() const
{
    // Reading the handle also stores it, even though the method is const. From then on the cached
    // value is not 0 and WriteProperties writes an hWnd entry.
    m_cachedHwnd = m_frameHandle;
    return m_cachedHwnd;
}

void zephButton::lethwnd(qint32)
{
    // A run-time property: there is no designer here, so always the run-time error.
    fail(382, QStringLiteral("Set not supported at runtime"));
}

// Makes a new tooltip from the current style, icon and title, so letTipStyle, letTipIcon and
// letTipTitle have to come before it to show on this tip. An empty text still makes the window,
// but popUp never shows it. ReadProperties fills m_toolTipText alone and makes no tooltip.
void zephButton::letToolTip(const QString &New_ToolTip)
{
    m_lastError = {};
    m_toolTipText = New_ToolTip;
    // The old tip and its window go before the new one is made.
    objTooltip.reset();
    objTooltip = std::make_unique<clsTooltip>();
    objTooltip->setStyle(m_tipStyle);
    objTooltip->setIcon(m_tipIcon);
    // Three seconds in place of the default 5000 milliseconds; the delay stays at its default of
    // 500.
    objTooltip->setVisibleTime(3000);
    objTooltip->setTitle(m_tipTitle);
    objTooltip->setTipText(m_toolTipText);
    // Called for its effect on m_cachedHwnd; the result is not needed.
    hwnd();
    // Comes after the setters because Create is where style and visible time are read. The frame
    // is the tool, and the tip window watches the button on it as well. From here on it also
    // swallows the ToolTip events that would show the frame's own tip.
    objTooltip->Create(m_frame);
    emit propertyChanged(QStringLiteral("ToolTip"));
}

// Accepts the values from TTNoIcon to TTIconError; others leave the old icon and set error 380. A
// tooltip already made keeps its icon until letToolTip is called again.
void zephButton::letTipIcon(int eTipIcon)
{
    m_lastError = {};
    if (eTipIcon < platform::TTNoIcon || eTipIcon > platform::TTIconError) {
        fail(380, QStringLiteral("Invalid property value"));
        return;
    }
    m_tipIcon = platform::ttIconType(eTipIcon);
    emit propertyChanged(QStringLiteral("TipIcon"));
}

// Two styles exist, and the check names both rather than a range. The style is fixed when a tip
// window is constructed, so a change has to wait for the next letToolTip.
void zephButton::letTipStyle(int eTipStyle)
{
    m_lastError = {};
    if (eTipStyle != platform::TTStandard && eTipStyle != platform::TTBalloon) {
        fail(380, QStringLiteral("Invalid property value"));
        return;
    }
    m_tipStyle = platform::ttStyleEnum(eTipStyle);
    emit propertyChanged(QStringLiteral("TipStyle"));
}

// Takes any text and, like the icon and the style, waits for the next letToolTip. None of the
// three has a row in StoredSet, so they are not saved with the control.
void zephButton::letTipTitle(const QString &sTipTitle)
{
    m_lastError = {};
    m_tipTitle = sTipTitle;
    emit propertyChanged(QStringLiteral("TipTitle"));
}

void zephButton::AboutBox()
{
    m_button->AboutBox();
}

void zephButton::CheckStatus()
{
    m_button->CheckStatus();
}

void zephButton::DoClick()
{
    // A Click the button emits for this passes through the constructor's left-button check like
    // any other.
    m_button->DoClick();
}

void zephButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_frame->setGeometry(0, 0, width(), height());
    // The button's position is relative to the frame, so the same rectangle makes both fill the
    // control and replaces the constructor's smaller geometry.
    m_button->setGeometry(0, 0, width(), height());
}
