#pragma once

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

class QFrame;
class QLabel;
class QMouseEvent;

// A frame of eight grab handles placed around another widget of the same
// window (its bound control), so that the user can resize it by the handles
// and, after a right click has switched move mode on, move it by dragging the
// frame. A finished resize is reported through Resize, at most once per
// 500 ms while a drag goes on.
//
// Positions are in pixels of the container; mouse events carry the Windows
// button codes (1 left, 2 right, 4 middle) and shift state (1 Shift, 2 Ctrl,
// 4 Alt).
class UserControl1 : public QWidget {
    Q_OBJECT
public:
    explicit UserControl1(QWidget *parent = nullptr);
    ~UserControl1() override;

    QWidget *BoundControl() const { return m_boundControl; }
    // Moves the frame into the bound control's container and fits it around it.
    void setBoundControl(QWidget *control);
    bool MoveMode() const { return m_moveMode; }
    // Stores the mode only; the shading stays as it is.
    void setMoveMode(bool value);
    // The margin between the frame and the bound control: the width of a handle.
    float OffSet() const;

    // The saved properties "BoundControl" (a QWidget *) and "MoveMode"; reading
    // them sets both without fitting the frame.
    void ReadProperties(const QVariantMap &properties);
    QVariantMap WriteProperties() const;

    // Handle i (0 to 7: the corners and edge midpoints, clockwise rows from
    // the top left) and the move-mode shading, for hosts that look at them.
    QLabel *handle(int index) const { return m_handles.at(index); }
    QFrame *shading() const { return m_shape; }

signals:
    void MouseDown(short Button, short Shift, float X, float Y);
    void MouseMove(short Button, short Shift, float X, float Y);
    void MouseUp(short Button, short Shift, float X, float Y);
    void Resize();
    void Moving();
    void PropertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeHandles();
    void fitAroundBoundControl();
    void dragHandle(int index, QPoint offset);
    void toggleMoveMode();
    void moveWithPointer(QPoint position);
    void Timer1_Timer();

    QPointer<QWidget> m_boundControl;
    bool m_moveMode = false;
    QPoint m_pressPoint;
    bool m_changed = false;
    QList<QLabel *> m_handles;
    QFrame *m_shape = nullptr;
    QTimer m_timer1;
};
