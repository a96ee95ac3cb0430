#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/ZephButton.h"

class TipWindow;
class QWidget;

// One tooltip window for one tool window, made by Create. Settings wait for
// the next Create, except the icon, title, colours and tip text, which also
// act on a live window at once. Ending the object destroys its window.
class clsTooltip : public QObject {
    Q_OBJECT

public:
    using ttStyleEnum = platform::ttStyleEnum;
    using ttIconType = platform::ttIconType;
    using ttState = platform::ttState;

    explicit clsTooltip(QObject *parent = nullptr);
    ~clsTooltip() override;

    ttStyleEnum Style() const { return m_style; }
    void setStyle(ttStyleEnum vData) { m_style = vData; }
    bool Centered() const { return m_centered; }
    void setCentered(bool vData) { m_centered = vData; }
    // Makes the tooltip window for ParentHwnd, destroying a live one first.
    // Always false; callers ignore it.
    bool Create(QWidget *ParentHwnd);
    ttIconType Icon() const { return m_icon; }
    void setIcon(ttIconType vData);
    // 0x00BBGGRR; 0 means the desktop's colour when the window is made.
    qint32 ForeColor() const { return m_foreColor; }
    void setForeColor(qint32 vData);
    QString Title() const { return m_title; }
    void setTitle(const QString &vData);
    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 vData);
    QString TipText() const { return m_tipText; }
    void setTipText(const QString &vData);
    void Destroy();
    qint32 VisibleTime() const { return m_visibleTime; }
    void setVisibleTime(qint32 lData) { m_visibleTime = lData; }
    qint32 DelayTime() const { return m_delayTime; }
    void setDelayTime(qint32 lData) { m_delayTime = lData; }
    ttState state() const { return m_state; }

    // The live tooltip window, or nullptr.
    TipWindow *window() const;

private:
    ttStyleEnum m_style = platform::TTStandard;
    bool m_centered = false;
    ttIconType m_icon = platform::TTNoIcon;
    qint32 m_foreColor = 0;
    QString m_title;
    qint32 m_backColor = 0;
    QString m_tipText;
    qint32 m_visibleTime = 5000;
    qint32 m_delayTime = 500;
    ttState m_state = platform::TTLoaded;
    QPointer<TipWindow> m_window;
    QPointer<QWidget> m_toolWindow;
};
