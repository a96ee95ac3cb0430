#pragma once

#include <QFrame>

namespace platform {

// The frame control the dialogs use for title bars and bands: a solid or
// two-colour shaded fill, an optional thin border, and a mouse-press signal
// (title bars start a window drag from it). Colours are 0x00BBGGRR values.
class ctFrame : public QFrame {
    Q_OBJECT
    Q_PROPERTY(qint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(qint32 BackColor2 READ BackColor2 WRITE setBackColor2)
    Q_PROPERTY(int FillStyle READ FillStyle WRITE setFillStyle)
    Q_PROPERTY(qint32 BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)

public:
    // 0 solid BackColor; 1 shaded top to bottom; 2 shaded left to right.
    enum Fill { Solid = 0, Vertical = 1, Horizontal = 2 };

    explicit ctFrame(QWidget *parent = nullptr);

    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 colour);
    qint32 BackColor2() const { return m_backColor2; }
    void setBackColor2(qint32 colour);
    int FillStyle() const { return m_fill; }
    void setFillStyle(int fill);
    qint32 BorderColor() const { return m_borderColor; }
    void setBorderColor(qint32 colour);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);

    // Shaded fill in one call, the way most layouts set it.
    void setShade(qint32 from, qint32 to, int fill = Vertical);

signals:
    void MouseDown(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    qint32 m_backColor = 0xFFFFFF;
    qint32 m_backColor2 = 0xFFFFFF;
    int m_fill = Solid;
    qint32 m_borderColor = -1;
    int m_borderWidth = 0;
};

} // namespace platform
