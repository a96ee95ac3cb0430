#include "shows_and_collage/ctCollage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QUrl>

#include "foundation/WholeAnswer.h"
#include "picture/WholePicture.h"
#include "platform/HttpRequest.h"
#include "shows_and_collage/CollageGeometry.h"

QImage decodeCollagePicture(QIODevice *device, const QSize &decodeLimit, QSize *natural)
{
    QImageReader reader(device);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (natural)
        *natural = size;
    // A photo is drawn at most the size of its cell; decoding it no larger
    // saves most of the work on camera-sized pictures (JPEG scales while it decodes).
    if (size.isValid() && decodeLimit.isValid()
        && (size.width() > decodeLimit.width() || size.height() > decodeLimit.height())) {
        reader.setScaledSize(size.scaled(decodeLimit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (natural && !size.isValid() && !image.isNull())
        *natural = image.size();
    return image;
}

ctCollage::ctCollage(QObject *parent) : QObject(parent)
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (m_request)
            m_request->abort();
        fail();
    });
}

ctCollage::~ctCollage() = default;

void ctCollage::remove(int n)
{
    if (n >= 1 && n <= m_images.size())
        m_images.removeAt(n - 1);
}

void ctCollage::clear()
{
    ++m_generation;
    m_limit.stop();
    if (m_request)
        m_request->abort();
    m_images.clear();
}

const ctCollage::Picture &ctCollage::picture(int n) const
{
    static const Picture none;
    if (n >= 1 && n <= m_images.size())
        return m_images.at(n - 1);
    return none;
}

bool ctCollage::isWebAddress(const QString &address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

void ctCollage::load(const QString &address, const QSize &decodeLimit)
{
    ++m_generation;
    m_limit.stop();
    if (m_request)
        m_request->abort();
    m_address = address;
    m_decodeLimit = decodeLimit;
    const quint64 generation = m_generation;

    if (isWebAddress(address)) {
        if (!m_request) {
            m_request = new platform::HttpRequest(this);
            connect(m_request, &platform::HttpRequest::completed, this, &ctCollage::finishWeb);
        }
        m_request->open(QStringLiteral("GET"), address, true);
        m_request->setTimeout(m_timeLimit);
        m_limit.start(m_timeLimit);
        if (!m_request->send()) {
            m_limit.stop();
            QMetaObject::invokeMethod(
                this, [this, generation] { if (generation == m_generation) fail(); }, Qt::QueuedConnection);
        }
        return;
    }

    // Local files: read from the event loop, as a download would report,
    // so that the caller's step has ended first. Only plain files of the
    // local disk are read, and only for a collage of local photos; any other
    // scheme fails.
    QMetaObject::invokeMethod(
        this,
        [this, generation, address] {
            if (generation != m_generation)
                return;
            const QUrl url(address);
            const bool plainPath = url.scheme().isEmpty() || url.isLocalFile() || url.scheme().size() == 1;
            if (!m_localFiles || !plainPath) {
                fail();
                return;
            }
            QFile file(url.isLocalFile() ? url.toLocalFile() : address);
            if (!file.open(QIODevice::ReadOnly)) {
                fail();
                return;
            }
            decodeWhole(file.readAll(), true);
        },
        Qt::QueuedConnection);
}

void ctCollage::decodeWhole(QByteArray bytes, bool ownFile)
{
    // A photo of the user's own is judged by the decoder alone; one that came
    // over the network must also have come whole.
    if (!(ownFile ? WholePicture::decodesOwn(bytes) : WholeAnswer::isWholePicture(bytes))) {
        fail();
        return;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QSize natural;
    const QImage image = decodeCollagePicture(&buffer, m_decodeLimit, &natural);
    decoded(image, natural);
}

void ctCollage::finishWeb()
{
    m_limit.stop();
    if (!WholeAnswer::isSuccess(m_request->status())) {
        fail();
        return;
    }
    decodeWhole(m_request->responseBody());
}

void ctCollage::decoded(const QImage &image, const QSize &natural)
{
    if (image.isNull() || !natural.isValid()) {
        fail();
        return;
    }
    Picture picture;
    picture.image = image;
    picture.width = CollageGeometry::himetric(natural.width());
    picture.height = CollageGeometry::himetric(natural.height());
    m_images.append(picture);
    emit PictureLoaded(int(m_images.size()));
}

void ctCollage::fail()
{
    ++m_generation;
    emit LoadFailed(m_address);
}
