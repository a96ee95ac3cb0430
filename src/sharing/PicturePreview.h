#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The share dialog's preview of a picture file: the picture at the full
// height of the view, a hand pointer and a tooltip. A click asks for the
// picture's editor (Clicked); double-clicks, the context menu and the
// browser keys a page view would act on (Ctrl+K, Ctrl+L, Ctrl+N, Ctrl+O, F5,
// Backspace) do nothing. The file's path is only ever used to read the
// picture.
class PicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit PicturePreview(QWidget *parent = nullptr);

    // Reads the picture again from the file (an edited file shows its edits).
    void load(const QString &path, const QString &toolTip);
    const QPixmap &picture() const { return m_picture; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_picture;
};
