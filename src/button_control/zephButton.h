#pragma once

#include <memory>

#include <QVariant>
#include <QWidget>

#include "platform/CreateControl.h"
#include "platform/PropertyBag.h"
#include "platform/ZephButton.h"
#include "platform/controls/ctButton.h"

class clsTooltip;

// Accessors of a setting the control hands on to its inner button.
#define ZEPH_FORWARDED(Type, Name)                                                                           \
    Type Name() const;                                                                                       \
    void let##Name(Type New_##Name);

// The command-button control that windows place from their layouts. It holds
// a frame that fills it and an inner ctButton that fills the frame; the inner
// button draws it and raises its events, and nearly every setting is handed
// on to it. The control itself keeps the tooltip, which it makes as a window
// of its own (clsTooltip) on each assignment of ToolTip, and lets a Click
// through only after a left-button press on it. Its members are Qt
// properties, invokable methods and signals under their own names, so a
// program that does not link this library reaches them by name.
class zephButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 BackColor READ BackColor WRITE letBackColor)
    Q_PROPERTY(qint32 BackColorOver READ BackColorOver WRITE letBackColorOver)
    Q_PROPERTY(qint32 BackColorTo READ BackColorTo WRITE letBackColorTo)
    Q_PROPERTY(QPixmap BackImage READ BackImage WRITE letBackImage)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE letBackStyle)
    Q_PROPERTY(qint32 BorderColor READ BorderColor WRITE letBorderColor)
    Q_PROPERTY(int BorderDown READ BorderDown WRITE letBorderDown)
    Q_PROPERTY(int BorderOver READ BorderOver WRITE letBorderOver)
    Q_PROPERTY(int BorderType READ BorderType WRITE letBorderType)
    Q_PROPERTY(bool Cancel READ Cancel WRITE letCancel)
    Q_PROPERTY(QString Caption READ Caption WRITE letCaption)
    Q_PROPERTY(bool Default READ Default WRITE letDefault)
    Q_PROPERTY(qint32 DisableColor READ DisableColor WRITE letDisableColor)
    Q_PROPERTY(qint32 DownColor READ DownColor WRITE letDownColor)
    Q_PROPERTY(bool DrawFocus READ DrawFocus WRITE letDrawFocus)
    Q_PROPERTY(bool Enabled READ Enabled WRITE letEnabled)
    Q_PROPERTY(bool EraseBkGnd READ EraseBkGnd WRITE letEraseBkGnd)
    Q_PROPERTY(short FillType READ FillType WRITE letFillType)
    Q_PROPERTY(qint32 FocusBackColor READ FocusBackColor WRITE letFocusBackColor)
    Q_PROPERTY(qint32 FocusForeColor READ FocusForeColor WRITE letFocusForeColor)
    Q_PROPERTY(QVariant Font READ Font WRITE letFont)
    Q_PROPERTY(QVariant FontOver READ FontOver WRITE letFontOver)
    Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE letForeColor)
    Q_PROPERTY(qint32 ForeColorOver READ ForeColorOver WRITE letForeColorOver)
    Q_PROPERTY(qint32 hwnd READ hwnd WRITE lethwnd)
    Q_PROPERTY(short ImageXOffset READ ImageXOffset WRITE letImageXOffset)
    Q_PROPERTY(short ImageYOffset READ ImageYOffset WRITE letImageYOffset)
    Q_PROPERTY(qint32 LineColorDark READ LineColorDark WRITE letLineColorDark)
    Q_PROPERTY(qint32 LineColorLight READ LineColorLight WRITE letLineColorLight)
    Q_PROPERTY(bool MaskBitmap READ MaskBitmap WRITE letMaskBitmap)
    Q_PROPERTY(qint32 MaskColor READ MaskColor WRITE letMaskColor)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE letMouseIcon)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE letMousePointer)
    Q_PROPERTY(int MultiLine READ MultiLine WRITE letMultiLine)
    Q_PROPERTY(bool OffsetPicture READ OffsetPicture WRITE letOffsetPicture)
    Q_PROPERTY(qint32 ParentHwnd READ ParentHwnd WRITE letParentHwnd)
    Q_PROPERTY(bool PicOnly READ PicOnly WRITE letPicOnly)
    Q_PROPERTY(int PicPosition READ PicPosition WRITE letPicPosition)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE letPicture)
    Q_PROPERTY(QPixmap PictureDisabled READ PictureDisabled WRITE letPictureDisabled)
    Q_PROPERTY(QPixmap PictureDown READ PictureDown WRITE letPictureDown)
    Q_PROPERTY(QPixmap PictureOver READ PictureOver WRITE letPictureOver)
    Q_PROPERTY(short PicXOffset READ PicXOffset WRITE letPicXOffset)
    Q_PROPERTY(short PicYOffset READ PicYOffset WRITE letPicYOffset)
    Q_PROPERTY(qint32 RectBottom READ RectBottom WRITE letRectBottom)
    Q_PROPERTY(qint32 RectLeft READ RectLeft WRITE letRectLeft)
    Q_PROPERTY(qint32 RectRight READ RectRight WRITE letRectRight)
    Q_PROPERTY(qint32 RectTop READ RectTop WRITE letRectTop)
    Q_PROPERTY(QString SoundClick READ SoundClick WRITE letSoundClick)
    Q_PROPERTY(QString SoundOver READ SoundOver WRITE letSoundOver)
    Q_PROPERTY(bool state READ state WRITE letstate)
    Q_PROPERTY(int TextAlign READ TextAlign WRITE letTextAlign)
    Q_PROPERTY(short TextXOffset READ TextXOffset WRITE letTextXOffset)
    Q_PROPERTY(short TextYOffset READ TextYOffset WRITE letTextYOffset)
    Q_PROPERTY(bool Toggle READ Toggle WRITE letToggle)
    Q_PROPERTY(QString ToolTip READ ToolTip WRITE letToolTip)
    Q_PROPERTY(qint32 WhatsThisHelpID READ WhatsThisHelpID WRITE letWhatsThisHelpID)
    Q_PROPERTY(int TipIcon READ TipIcon WRITE letTipIcon)
    Q_PROPERTY(int TipStyle READ TipStyle WRITE letTipStyle)
    Q_PROPERTY(QString TipTitle READ TipTitle WRITE letTipTitle)

public:
    explicit zephButton(QWidget *parent = nullptr);
    ~zephButton() override;

    // A new button: its inner button keeps its design settings.
    void InitProperties();
    // Loads the stored set; false when the inner button refuses a stored value.
    bool ReadProperties(const platform::PropertyBag &stored, platform::ControlError *error);
    // Writes the stored set, leaving out every value equal to its default.
    void WriteProperties(platform::PropertyBag &stored) const;

    ZEPH_FORWARDED(qint32, BackColor)
    ZEPH_FORWARDED(qint32, BackColorOver)
    ZEPH_FORWARDED(qint32, BackColorTo)
    ZEPH_FORWARDED(QPixmap, BackImage)
    ZEPH_FORWARDED(int, BackStyle)
    ZEPH_FORWARDED(qint32, BorderColor)
    ZEPH_FORWARDED(int, BorderDown)
    ZEPH_FORWARDED(int, BorderOver)
    ZEPH_FORWARDED(int, BorderType)
    ZEPH_FORWARDED(bool, Cancel)
    ZEPH_FORWARDED(QString, Caption)
    ZEPH_FORWARDED(bool, Default)
    ZEPH_FORWARDED(qint32, DisableColor)
    ZEPH_FORWARDED(qint32, DownColor)
    ZEPH_FORWARDED(bool, DrawFocus)
    ZEPH_FORWARDED(bool, EraseBkGnd)
    ZEPH_FORWARDED(short, FillType)
    ZEPH_FORWARDED(qint32, FocusBackColor)
    ZEPH_FORWARDED(qint32, FocusForeColor)
    ZEPH_FORWARDED(qint32, ForeColor)
    ZEPH_FORWARDED(qint32, ForeColorOver)
    ZEPH_FORWARDED(short, ImageXOffset)
    ZEPH_FORWARDED(short, ImageYOffset)
    ZEPH_FORWARDED(qint32, LineColorDark)
    ZEPH_FORWARDED(qint32, LineColorLight)
    ZEPH_FORWARDED(bool, MaskBitmap)
    ZEPH_FORWARDED(qint32, MaskColor)
    ZEPH_FORWARDED(QPixmap, MouseIcon)
    ZEPH_FORWARDED(int, MousePointer)
    ZEPH_FORWARDED(int, MultiLine)
    ZEPH_FORWARDED(bool, OffsetPicture)
    ZEPH_FORWARDED(qint32, ParentHwnd)
    ZEPH_FORWARDED(bool, PicOnly)
    ZEPH_FORWARDED(int, PicPosition)
    ZEPH_FORWARDED(QPixmap, Picture)
    ZEPH_FORWARDED(QPixmap, PictureDisabled)
    ZEPH_FORWARDED(QPixmap, PictureDown)
    ZEPH_FORWARDED(QPixmap, PictureOver)
    ZEPH_FORWARDED(short, PicXOffset)
    ZEPH_FORWARDED(short, PicYOffset)
    ZEPH_FORWARDED(qint32, RectBottom)
    ZEPH_FORWARDED(qint32, RectLeft)
    ZEPH_FORWARDED(qint32, RectRight)
    ZEPH_FORWARDED(qint32, RectTop)
    ZEPH_FORWARDED(QString, SoundClick)
    ZEPH_FORWARDED(QString, SoundOver)
    ZEPH_FORWARDED(bool, state)
    ZEPH_FORWARDED(int, TextAlign)
    ZEPH_FORWARDED(short, TextXOffset)
    ZEPH_FORWARDED(short, TextYOffset)
    ZEPH_FORWARDED(bool, Toggle)
    ZEPH_FORWARDED(qint32, WhatsThisHelpID)

    bool Enabled() const;
    void letEnabled(bool New_Enabled);
    // The inner button's own font objects (QObject *).
    QVariant Font() const;
    void letFont(const QVariant &New_Font);
    QVariant FontOver() const;
    void letFontOver(const QVariant &New_FontOver);
    // The frame window's handle; reading it also keeps it as the handle the
    // stored set holds. Assigning fails with error 382.
    qint32 hwnd() const;
    void lethwnd(qint32 New_hwnd);
    QString ToolTip() const { return m_toolTipText; }
    void letToolTip(const QString &New_ToolTip);
    int TipIcon() const { return m_tipIcon; }
    void letTipIcon(int eTipIcon);
    int TipStyle() const { return m_tipStyle; }
    void letTipStyle(int eTipStyle);
    QString TipTitle() const { return m_tipTitle; }
    void letTipTitle(const QString &sTipTitle);

    Q_INVOKABLE void AboutBox();
    Q_INVOKABLE void CheckStatus();
    Q_INVOKABLE void DoClick();

    // The error of the last assignment (0 when it succeeded), for callers that
    // assign by name.
    Q_INVOKABLE int lastErrorNumber() const { return m_lastError.number; }
    Q_INVOKABLE QString lastErrorDescription() const { return m_lastError.description; }

    // The tooltip the last ToolTip assignment made, or nullptr.
    clsTooltip *tooltip() const { return objTooltip.get(); }

signals:
    void Click();
    void DblClick();
    void KeyDown(short &KeyCode, short &Shift);
    void KeyPress(short &KeyAscii);
    void KeyUp(short &KeyCode, short &Shift);
    void MouseDown(short &Button, short &Shift, float &X, float &Y);
    void MouseMove(short &Button, short &Shift, float &X, float &Y);
    void MouseUp(short &Button, short &Shift, float &X, float &Y);
    void MouseOn();
    // Declared for the event set; the inner button's validation never reaches a holder.
    void Validate(bool &Cancel);
    // A property was assigned; key is its stored name.
    void propertyChanged(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void forward(platform::ctButton::Prop prop, const QVariant &value, const QString &key);
    bool letFontObject(platform::StdFont *target, const QVariant &value);
    void fail(int number, const QString &description);
    QFont containerFont() const;

    QWidget *m_frame = nullptr;
    platform::ctButton *m_button = nullptr;
    const qint32 m_frameHandle;
    mutable qint32 m_cachedHwnd = 0;
    QString m_toolTipText;
    std::unique_ptr<clsTooltip> objTooltip;
    platform::ttStyleEnum m_tipStyle = platform::TTStandard;
    platform::ttIconType m_tipIcon = platform::TTNoIcon;
    QString m_tipTitle;
    bool blnLeftButtonDown = false;
    platform::ControlError m_lastError;
};

#undef ZEPH_FORWARDED
