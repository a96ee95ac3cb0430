#pragma once

#include <QPixmap>
#include <QWidget>

namespace platform {

// The image control: shows a picture at its natural size from the top-left
// corner, or stretched to fill the control. Without a picture it draws
// nothing, so what lies under it shows through.
class ctImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)

public:
    explicit ctImage(QWidget *parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    // Loads the picture from a file; a missing or unreadable file leaves the control empty.
    bool loadPicture(const QString &path);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
};

} // namespace platform
