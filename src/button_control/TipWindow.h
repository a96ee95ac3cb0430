#pragma once

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The tooltip window: a frameless top-level window that shows a tip for one
// tool window. It watches the pointer over the tool and everything on it,
// comes up after the pointer has rested there for the initial time, and goes
// after the visible time, on a press or a key, or when the pointer leaves.
// A rectangle in the desktop's tooltip colours, or a balloon with a stem that
// points at the pointer; an optional bold title with an icon over the text.
class TipWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(int icon READ icon)
    Q_PROPERTY(bool balloon READ isBalloon)
    Q_PROPERTY(bool centered READ isCentered)

public:
    explicit TipWindow(bool balloon);
    ~TipWindow() override;

    // Makes tool the window the tip belongs to; centered puts the tip centred
    // under the tool instead of at the pointer.
    void addTool(QWidget *tool, bool centered, const QString &text);
    void updateTipText(const QString &text);
    void setTitle(int icon, const QString &title);
    void setTextColor(const QColor &colour);
    void setBackColor(const QColor &colour);
    void setAutoPopTime(int milliseconds);
    void setInitialTime(int milliseconds);

    bool isBalloon() const { return m_balloon; }
    bool isCentered() const { return m_centered; }
    QWidget *tool() const { return m_tool; }
    QString text() const { return m_text; }
    QString title() const { return m_title; }
    int icon() const { return m_icon; }
    QColor textColor() const { return m_textColor; }
    QColor backColor() const { return m_backColor; }
    int autoPopTime() const { return m_autoPopTimer.interval(); }
    int initialTime() const { return m_initialTimer.interval(); }

    // Shows the tip now, pointing at anchor (global); nothing without a text.
    void popUp(const QPoint &anchor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void watch(QWidget *widget);
    void popDown(bool untilLeft);
    QSize bodySize() const;
    QPixmap iconPixmap() const;

    const bool m_balloon;
    bool m_centered = false;
    QPointer<QWidget> m_tool;
    QString m_text;
    QString m_title;
    int m_icon = 0;
    QColor m_textColor;
    QColor m_backColor;
    QTimer m_initialTimer;
    QTimer m_autoPopTimer;
    QPoint m_pointer;
    bool m_stemBelow = false; // the balloon hangs above its anchor
    int m_stemX = 0;
    bool m_poppedUntilLeft = false;
};
