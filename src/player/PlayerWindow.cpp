/*
 * Runs a show as a ring of photo pages behind a title page, advanced by a timer or the arrow keys.
 * next and previous pick an index, loadPhoto looks from there for a photo it can load, from disk
 * or over the network, and showPhoto makes it the current page for paintEvent to draw. m_request
 * is raised at each change of page so that a late answer can be recognised, and m_reply is set
 * only while a request is under way. m_failures runs parallel to the photo list and bounds the
 * retries.
 */
#include "player/PlayerWindow.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#ifdef RL_PLAYER_MUSIC
#include <QAudioOutput>
#include <QMediaFormat>
#include <QMediaPlayer>
#endif

#include "picture/WholePicture.h"

namespace {
// The name the program's desktop entry and icon are installed under.
const QString kDesktopName = QStringLiteral("ravo-lumora");
constexpr int kPageMs = 4000;
// This limits the time without any data arriving, not the whole download, so a slow but steady
// transfer is not cut off.
constexpr int kPhotoTimeoutMs = 20000;
} // namespace

QIcon PlayerWindow::programIcon()
{
    QIcon icon = QIcon::fromTheme(kDesktopName);
    if (!icon.isNull())
        return icon;
    // Without a themed icon, the installed files are gathered size by size. If none is found the
    // returned icon is null.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
            QStringLiteral("icons/hicolor/%1x%1/apps/").arg(size) + kDesktopName + QStringLiteral(".png"));
        if (!file.isEmpty())
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

PlayerWindow::PlayerWindow(ShowDocument show, const QString &folder, QWidget *parent)
    : QWidget(parent)
    , m_show(std::move(show))
    , m_folder(folder)
{
    setWindowTitle(QStringLiteral("Ravo Lumora Player - ") + m_show.kindName());
    setWindowIcon(programIcon());
    setFocusPolicy(Qt::StrongFocus);
    resize(960, 720);

    const QString background = m_show.background.trimmed();
    // Exactly six hex digits make a colour, so "1A2B3C" becomes "#1A2B3C"; any other text that is
    // not empty is taken as a picture file. A picture that does not load stays null, and
    // paintEvent then shows only m_backColour.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (hex.match(background).hasMatch())
        m_backColour = QColor(QLatin1Char('#') + background);
    else if (!background.isEmpty())
        m_backPicture = QImage(resolved(background));

    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    // Plain text keeps Qt from interpreting markup that comes from the show file.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 28px; font-weight: bold; background: transparent;"));
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setStyleSheet(QStringLiteral(
        "color: white; font-size: 18px; background: rgba(0, 0, 0, 120); padding: 6px;"));
    layout->addStretch(1);
    layout->addWidget(m_title);
    layout->addStretch(1);
    layout->addWidget(m_caption);

    m_network = new QNetworkAccessManager(this);
    m_timer = new QTimer(this);
    m_timer->setInterval(kPageMs);
    connect(m_timer, &QTimer::timeout, this, &PlayerWindow::tick);
    // One counter per photo. This has to be in place before the first loadPhoto, which indexes it
    // by photo number.
    m_failures.fill(0, m_show.photos.size());

    startMusic();
    showIndex(-1);
    m_timer->start();
}

PlayerWindow::~PlayerWindow()
{
    if (m_reply) {
        // abort emits finished at once. Still connected, the handler would count a failure and
        // start another request while the window is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void PlayerWindow::setInterval(int ms)
{
    // The new interval stays with the timer, so the plain start() calls in keyPressEvent use it
    // too.
    m_timer->start(ms);
}

QString PlayerWindow::resolved(const QString &value) const
{
    // Full paths and addresses pass unchanged; "song.mp3" in folder "/shows/a" becomes
    // "/shows/a/song.mp3".
    if (value.startsWith(QLatin1Char('/')) || value.contains(QStringLiteral("://")))
        return value;
    return m_folder + QLatin1Char('/') + value;
}

void PlayerWindow::startMusic()
{
#ifdef RL_PLAYER_MUSIC
    const QString music = m_show.music.trimmed();
    if (music.isEmpty())
        return;
    const QString where = resolved(music);
    QUrl url;
    if (where.startsWith(QLatin1Char('/')))
        url = QUrl::fromLocalFile(where);
    else if (isLoadableAddress(where, true))
        url = QUrl(where);
    else
        return;
    // A media backend without its decoders cannot even build an audio
    // output; the show then plays silently.
    if (QMediaFormat().supportedAudioCodecs(QMediaFormat::Decode).isEmpty())
        return;
    auto *player = new QMediaPlayer(this);
    // The output belongs to the player and the player to the window, so both go when the window
    // does.
    auto *output = new QAudioOutput(player);
    player->setAudioOutput(output);
    player->setLoops(QMediaPlayer::Infinite);
    // Without a codec or a sound device the show goes on silently.
    connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->stop(); });
    player->setSource(url);
    player->play();
    m_music = player;
#endif
}

void PlayerWindow::showIndex(int index)
{
    // Makes the answer to a request still under way stale, so that it cannot replace the title
    // page later.
    ++m_request;
    if (index < 0) {
        m_index = -1;
        m_photo = QImage();
        QString title = m_show.title;
        if (!m_show.creatorName.isEmpty())
            title += QStringLiteral("\n\n") + m_show.creatorName;
        m_title->setText(title);
        m_caption->clear();
        m_caption->setVisible(false);
        setAccessibleDescription(QStringLiteral("title page"));
        update();
        return;
    }
    loadPhoto(index, 1);
}

void PlayerWindow::tick()
{
    // A photo still on its way ends by its own time limit; asking again
    // meanwhile would only pile up requests on a slow host.
    if (m_reply)
        return;
    next();
}

void PlayerWindow::next()
{
    if (m_show.photos.isEmpty())
        return;
    // From the title page (-1) this gives photo 0, and after the last photo it wraps to photo 0,
    // not to the title page. m_index changes only when a photo is shown or its request fails, so a
    // second call during a load asks for the same photo again.
    const int index = m_index + 1 >= m_show.photos.size() ? 0 : m_index + 1;
    loadPhoto(index, 1);
}

void PlayerWindow::previous()
{
    if (m_show.photos.isEmpty())
        return;
    // Both the title page (-1) and photo 0 lead back to the last photo.
    const int index = m_index - 1 < 0 ? int(m_show.photos.size()) - 1 : m_index - 1;
    loadPhoto(index, -1);
}

void PlayerWindow::loadPhoto(int index, int direction)
{
    const int request = ++m_request;
    if (m_reply) {
        // Disconnected first, because abort emits finished at once and the handler would take it
        // for a failed photo. The handler's own deleteLater is then lost, so it is called here.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // Walks at most once round the show from index, passing over photos that
    // cannot be loaded and those that have used up their tries.
    const int count = int(m_show.photos.size());
    for (int step = 0; step < count; ++step) {
        // C++ keeps the sign in %, hence the added count: index 0, direction -1, step 1 of 5
        // photos gives -1, then 4. If no photo qualifies, the loop ends and the page on the screen
        // stays.
        const int i = ((index + direction * step) % count + count) % count;
        const QString url = m_show.photos.at(i).url;
        if (m_failures.at(i) >= MaxPhotoTries || !isLoadableAddress(url, m_show.localPhotos))
            continue;
        if (url.startsWith(QLatin1Char('/'))) {
            QImage image;
            if (!WholePicture::decodesOwnFile(url, &image)) {
                m_failures[i] = MaxPhotoTries; // a file that does not read now will not later
                continue;
            }
            showPhoto(i, image);
            return;
        }
        QNetworkRequest networkRequest {QUrl(url)};
        networkRequest.setTransferTimeout(kPhotoTimeoutMs);
        QNetworkReply *reply = m_network->get(networkRequest);
        m_reply = reply;
        connect(reply, &QNetworkReply::finished, this, [this, reply, i, request, direction, count] {
            reply->deleteLater();
            if (m_reply == reply)
                m_reply = nullptr;
            // Reached with an old number when showIndex went to the title page during the request;
            // the answer is dropped without counting as a failure.
            if (request != m_request)
                return;
            QImage image;
            // Without an HTTP status this is 0, which fails the range check below.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Half a JPEG decodes too, grey below the cut: only a whole
            // picture is shown.
            const bool whole = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300
                && WholePicture::decodes(reply->readAll(), &image);
            if (!whole) {
                // Counts are not reset by a later success. With 3 photos that all fail, the walk
                // makes 6 requests, two for each, and then finds nothing left to ask for.
                ++m_failures[i];
                // On to the next photo; the walk passes over those that are spent.
                m_index = i;
                loadPhoto(((i + direction) % count + count) % count, direction);
                return;
            }
            showPhoto(i, image);
        });
        return;
    }
}

void PlayerWindow::showPhoto(int index, const QImage &image)
{
    // The position is committed only here, once there is an image to show.
    m_index = index;
    m_photo = image;
    m_title->clear();
    const QString caption = m_show.photos.at(index).caption;
    m_caption->setText(caption);
    // Hidden when empty, or the label's padding would leave a dark strip.
    m_caption->setVisible(!caption.isEmpty());
    // What is on the screen, for screen readers and for tests that watch the
    // show from outside: the photo's place in the show and its address.
    setAccessibleDescription(QStringLiteral("photo %1 of %2: %3")
                                 .arg(index + 1)
                                 .arg(m_show.photos.size())
                                 .arg(m_show.photos.at(index).url));
    update();
}

void PlayerWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Restarting the timer gives a full interval from the key press, so an automatic step does
        // not follow right behind it.
        m_timer->start();
        next();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        m_timer->start();
        previous();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PlayerWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backColour);
    if (!m_backPicture.isNull())
        painter.drawImage(rect(), m_backPicture);
    if (!m_photo.isNull()) {
        // Fits the photo into 90% of the window, enlarging small ones too. In a 960x720 window the
        // box is 864x648, so a 3000x2000 photo becomes 864x576, drawn at (48, 72).
        const QSize size = m_photo.size().scaled(this->size() * 0.9, Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_photo);
    }
}
