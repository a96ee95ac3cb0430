#pragma once

#include <array>

#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QShortcut;

namespace platform {

class StdFont;

// The command button that draws itself: a back colour or a gradient to a
// second colour, hover, focus and pressed looks, border kinds, pictures with a
// mask colour, caption alignment and multi-line captions. It raises the mouse,
// key and click events a holder passes on. Placed alone or wrapped by the
// zephButton control, which forwards its settings here by member name.
class ctButton : public QWidget {
    Q_OBJECT

public:
    // Every setting the button keeps besides Enabled (QWidget's) and its two
    // fonts (font objects, see Font()).
    enum Prop {
        BackColor,
        BackColorOver,
        BackColorTo,
        BackImage,
        BackStyle,
        BorderColor,
        BorderDown,
        BorderOver,
        BorderType,
        Cancel,
        Caption,
        Default,
        DisableColor,
        DownColor,
        DrawFocus,
        EraseBkGnd,
        FillType,
        FocusBackColor,
        FocusForeColor,
        ForeColor,
        ForeColorOver,
        ImageXOffset,
        ImageYOffset,
        LineColorDark,
        LineColorLight,
        MaskBitmap,
        MaskColor,
        MouseIcon,
        MousePointer,
        MultiLine,
        OffsetPicture,
        ParentHwnd,
        PicOnly,
        PicPosition,
        Picture,
        PictureDisabled,
        PictureDown,
        PictureOver,
        PicXOffset,
        PicYOffset,
        RectBottom,
        RectLeft,
        RectRight,
        RectTop,
        SoundClick,
        SoundOver,
        State,
        TextAlign,
        TextXOffset,
        TextYOffset,
        Toggle,
        WhatsThisHelpID,
        PropCount
    };

    // BackStyle
    enum { Transparent = 0, Opaque = 1 };
    // BorderType, BorderDown, BorderOver
    enum { BorderNone = 0, BorderSingle = 1, BorderRaised = 2, BorderSunken = 3, BorderRaisedOutlined = 4 };
    // FillType
    enum { FillSolid = 0, FillHorizontal = 1, FillVertical = 2 };
    // MultiLine: one line, or wrapped lines centred, at the top or at the bottom
    enum { SingleLine = 0, MultiLineCentre = 1, MultiLineTop = 2, MultiLineBottom = 3 };
    // PicPosition
    enum {
        PicLeftEdge = 0,
        PicAboveCaption = 1,
        PicBelowCaption = 2,
        PicLeftOfCaption = 3,
        PicRightOfCaption = 4,
        PicCentre = 5,
        PicRightEdge = 6
    };
    // TextAlign
    enum { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };
    // MousePointer: the system pointers 0-15, or MouseIcon
    enum { PointerDefault = 0, PointerCustom = 99 };

    explicit ctButton(QWidget *parent = nullptr);
    ~ctButton() override;

    // The setting's current value: colours, enumerations and 32-bit numbers as
    // qint32, FillType and the offsets as short, switches as bool, texts as
    // QString, pictures as QPixmap (null for none).
    QVariant value(Prop prop) const;
    // Takes a value of any type that converts (a picture may also be a QImage,
    // a QIcon or a file path). False when the value is refused: nothing changes.
    bool setValue(Prop prop, const QVariant &value);
    // The default value of a setting, which is also a new button's.
    static QVariant defaultValue(Prop prop);

    // The button's own font objects for the normal and the hover look.
    StdFont *Font() const { return m_font; }
    StdFont *FontOver() const { return m_fontOver; }

    // Looks again whether the pointer is over the button and drops a hover or
    // pressed look that no longer applies.
    void CheckStatus();
    // The button's own Enabled setting. A disabled window around it keeps
    // input away but changes neither this nor the button's look.
    bool isOwnEnabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    // A click made by the program: Click without a mouse press.
    void DoClick();
    void AboutBox();

    bool isHovered() const { return m_over; }
    // Pressed by the mouse or the space bar, or a toggle button in its down state.
    bool isDown() const;

signals:
    void Click();
    void DblClick();
    // Arguments go by reference: a handler may change them, and a KeyCode set
    // to 0 cancels what the key would have done.
    void KeyDown(short &KeyCode, short &Shift);
    void KeyPress(short &KeyAscii);
    void KeyUp(short &KeyCode, short &Shift);
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt; X and Y
    // in twips from the button's top left.
    void MouseDown(short &Button, short &Shift, float &X, float &Y);
    void MouseMove(short &Button, short &Shift, float &X, float &Y);
    void MouseUp(short &Button, short &Shift, float &X, float &Y);
    // The pointer has come over the button.
    void MouseOn();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    qint32 number(Prop prop) const { return m_values[prop].toInt(); }
    bool flag(Prop prop) const { return m_values[prop].toBool(); }
    QPixmap picture(Prop prop) const { return m_values[prop].value<QPixmap>(); }
    void click();
    // Raises MouseDown, MouseMove or MouseUp with the event's codes and twips position.
    void raiseMouseEvent(void (ctButton::*mouseEvent)(short &, short &, float &, float &),
        Qt::MouseButtons buttons, const QMouseEvent &event);
    void updateCursor();
    void updateShortcuts();
    QPixmap pictureToShow(bool down) const;

    std::array<QVariant, PropCount> m_values;
    StdFont *m_font = nullptr;
    StdFont *m_fontOver = nullptr;
    QPointer<QShortcut> m_defaultKeys[2];
    QPointer<QShortcut> m_cancelKey;
    bool m_over = false;
    bool m_mouseCaptured = false; // the left button went down on the button
    bool m_mouseInside = false;
    bool m_suppressClick = false; // the press was the second of a double-click
    bool m_spaceDown = false;
};

} // namespace platform
