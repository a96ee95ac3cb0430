#pragma once

#include <functional>

#include <QFont>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "platform/CreateControl.h"

namespace platform {

// The button control's own enumerations.
enum ttStyleEnum { TTStandard = 0, TTBalloon = 1 };
enum ttIconType { TTNoIcon = 0, TTIconInfo = 1, TTIconWarning = 2, TTIconError = 3 };
enum ttState { TTLoaded = 0, TTIDestoryed = 1 };

// A font object a control hands out (its Font or FontOver). It is the
// control's own: setting Bold here changes the control at once.
class FontRef {
public:
    explicit FontRef(QObject *font = nullptr) : m_font(font) { }

    bool isNull() const { return m_font.isNull(); }
    QString Name() const;
    void setName(const QString &name) const;
    double Size() const;
    void setSize(double size) const;
    bool Bold() const;
    void setBold(bool bold) const;
    bool Italic() const;
    void setItalic(bool italic) const;
    bool Underline() const;
    void setUnderline(bool underline) const;
    QFont font() const;

private:
    QPointer<QObject> m_font;
};

// The program's typed view of a zephButton made by CreateControl. The button
// lives in the control library, which the program does not link, so every
// member goes by name through Qt's meta-object system. Assignments
// report a refused value as the control's error (number and description).
class ZephButton {
public:
    static constexpr const char *ClassName = "zephButtonCtl.zephButton";

    ZephButton() = default;
    explicit ZephButton(QWidget *control) : m_control(control) { }

    // Makes a button in parent from its layout's stored set.
    static CreatedControl create(QWidget *parent, const PropertyBag &stored);

    QWidget *widget() const { return m_control; }
    bool isNull() const { return m_control.isNull(); }

    // Any member by its name.
    QVariant get(const char *member) const;
    ControlError let(const char *member, const QVariant &value) const;
    void call(const char *method) const;

    bool Enabled() const { return get("Enabled").toBool(); }
    ControlError setEnabled(bool enabled) const { return let("Enabled", enabled); }
    QString ToolTip() const { return get("ToolTip").toString(); }
    ControlError setToolTip(const QString &text) const { return let("ToolTip", text); }
    QString Caption() const { return get("Caption").toString(); }
    ControlError setCaption(const QString &caption) const { return let("Caption", caption); }
    ControlError setPicture(const QPixmap &picture) const { return let("Picture", picture); }
    ControlError setPictureOver(const QPixmap &picture) const { return let("PictureOver", picture); }
    ControlError setPictureDisabled(const QPixmap &picture) const { return let("PictureDisabled", picture); }
    // Colours are 0x00BBGGRR values or system colour numbers (platform/Colors.h).
    ControlError setBackColor(qint32 colour) const { return let("BackColor", colour); }
    ControlError setBackColorTo(qint32 colour) const { return let("BackColorTo", colour); }
    ControlError setBackColorOver(qint32 colour) const { return let("BackColorOver", colour); }
    ControlError setForeColor(qint32 colour) const { return let("ForeColor", colour); }
    ControlError setMaskColor(qint32 colour) const { return let("MaskColor", colour); }
    ControlError setMaskBitmap(bool masked) const { return let("MaskBitmap", masked); }
    // 0 one colour, 1 a left-to-right gradient to BackColorTo, 2 a top-to-bottom one.
    ControlError setFillType(short fillType) const { return let("FillType", QVariant::fromValue(fillType)); }
    FontRef Font() const;
    FontRef FontOver() const;

    // The handle of the button's window; assigning it always fails (382).
    qint32 hwnd() const { return get("hwnd").toInt(); }
    ControlError setHwnd(qint32 handle) const { return let("hwnd", handle); }
    // The screen rectangle of the window hwnd names, to drop a menu under.
    QRect windowRect() const;

    void CheckStatus() const { call("CheckStatus"); }
    void DoClick() const { call("DoClick"); }

    // Runs handler on each Click the button passes on, until context or the
    // button goes. Indexed groups bind the index into the handler.
    QMetaObject::Connection onClick(QObject *context, std::function<void()> handler) const;

private:
    QPointer<QWidget> m_control;
};

} // namespace platform
