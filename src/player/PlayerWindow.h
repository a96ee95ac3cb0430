#pragma once

#include <QImage>
#include <QWidget>

#include "player/ShowDocument.h"

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Plays one show: its title and creator first, then each photo in order with
// its caption, on the show's background colour or picture, the music looping
// where there is music and a codec for it. Esc closes, the arrows step. A
// photo that cannot be loaded is skipped; one whose request has failed
// MaxPhotoTries times is not asked for again, so a host that refuses every
// photo sees a bounded number of requests, not a storm.
class PlayerWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int MaxPhotoTries = 2;

    PlayerWindow(ShowDocument show, const QString &folder, QWidget *parent = nullptr);
    ~PlayerWindow() override;

    // Steps; index -1 is the title page.
    void showIndex(int index);
    int currentIndex() const { return m_index; }
    // How long each page stays, in ms (tests shorten it).
    void setInterval(int ms);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void next();
    void previous();
    // The pages' timer: waits for a photo still on its way.
    void tick();
    void loadPhoto(int index, int direction);
    void showPhoto(int index, const QImage &image);
    QString resolved(const QString &value) const;
    void startMusic();

    ShowDocument m_show;
    QString m_folder;
    QColor m_backColour = Qt::black;
    QImage m_backPicture;
    QImage m_photo;
    QLabel *m_caption = nullptr;
    QLabel *m_title = nullptr;
    QTimer *m_timer = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    int m_index = -1;
    int m_request = 0;
    QNetworkReply *m_reply = nullptr;
    // Failed requests per photo.
    QList<int> m_failures;
    QObject *m_music = nullptr;
};
