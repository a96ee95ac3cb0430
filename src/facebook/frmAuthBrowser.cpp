#include "facebook/frmAuthBrowser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "facebook/SignInAddress.h"
#include "foundation/DialogChrome.h"
#include "foundation/FoundationWindows.h"
#include "foundation/HostWindow.h"
#include "foundation/WindowHelpers.h"
#include "platform/BrowserHost.h"
#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/EndProgram.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/WindowSystem.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctImage.h"

using platform::tw;

namespace {

constexpr int kEscKey = 27;
constexpr int kF5Key = 116;
constexpr int kNKey = 78;
constexpr int kOKey = 79;

constexpr int kImgLeftLeft = 160;
constexpr int kLabelIndent = 225;
constexpr int kLabel1Top = 2025;
constexpr int kLabel10Top = 2280;
constexpr int kCloseWidth = 405;
constexpr int kCloseHeight = 345;
constexpr int kCloseTop = 15;
constexpr int kCloseRightGap = 70;

// The banner's colours: the blue of the program's title bars, shading darker.
const QColor kBannerTop(59, 89, 153);
const QColor kBannerBottom(29, 45, 80);

// The strip stretched across the banner behind its pictures.
QPixmap bannerStrip()
{
    QPixmap strip(8, tw(frmAuthBrowser::kBannerHeight));
    QPainter painter(&strip);
    QLinearGradient shade(0, 0, 0, strip.height());
    shade.setColorAt(0, kBannerTop);
    shade.setColorAt(1, kBannerBottom);
    painter.fillRect(strip.rect(), shade);
    return strip;
}

// A small photograph: white frame, sky, a hill and a sun.
void drawPhoto(QPainter &painter, const QRectF &frame, const QColor &sky, const QColor &hill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRect(frame.translated(3, 3));
    painter.setBrush(Qt::white);
    painter.drawRect(frame);
    const QRectF picture = frame.adjusted(5, 5, -5, -5);
    painter.setBrush(sky);
    painter.drawRect(picture);
    painter.setBrush(QColor(255, 214, 90));
    const qreal sun = picture.height() * 0.22;
    painter.drawEllipse(
        QPointF(picture.right() - sun * 1.6, picture.top() + sun * 1.5), sun * 0.7, sun * 0.7);
    QPainterPath ground;
    ground.moveTo(picture.bottomLeft());
    ground.lineTo(picture.left(), picture.bottom() - picture.height() * 0.35);
    ground.quadTo(picture.center().x(), picture.top() + picture.height() * 0.3, picture.right(),
        picture.bottom() - picture.height() * 0.4);
    ground.lineTo(picture.bottomRight());
    ground.closeSubpath();
    painter.setBrush(hill);
    painter.drawPath(ground);
}

// The banner's left picture: the program's name beside a photograph.
QPixmap bannerLeftPicture()
{
    QPixmap picture(tw(5400), tw(1800));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(tw(150), tw(420));
    painter.rotate(-6);
    drawPhoto(painter, QRectF(0, 0, tw(1110), tw(840)), QColor(135, 190, 235), QColor(92, 160, 80));
    painter.restore();

    painter.setPen(Qt::white);
    painter.setFont(platform::Fonts::calibri(28, true));
    painter.drawText(QRect(tw(1500), tw(300), tw(3900), tw(750)), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Ravo Lumora"));
    painter.setPen(QColor(200, 215, 240));
    painter.setFont(platform::Fonts::calibri(12));
    painter.drawText(QRect(tw(1530), tw(1020), tw(3870), tw(420)), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Orvanto"));
    return picture;
}

// The banner's right picture: a few photographs fanned out.
QPixmap bannerRightPicture()
{
    QPixmap picture(tw(4800), tw(frmAuthBrowser::kBannerHeight));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    struct Photo {
        int left, top;
        qreal angle;
        QColor sky, hill;
    };
    const Photo photos[] = {
        {900, 600, -12, QColor(250, 190, 120), QColor(150, 95, 60)},
        {2100, 330, 4, QColor(160, 210, 240), QColor(70, 130, 170)},
        {3300, 720, 14, QColor(200, 225, 170), QColor(95, 150, 70)},
    };
    for (const Photo &photo : photos) {
        painter.save();
        painter.translate(tw(photo.left), tw(photo.top));
        painter.rotate(photo.angle);
        drawPhoto(painter, QRectF(0, 0, tw(1350), tw(1020)), photo.sky, photo.hill);
        painter.restore();
    }
    return picture;
}

platform::ctImage *bannerImage(QWidget *parent, const QString &objectName)
{
    auto *image = new platform::ctImage(parent);
    image->setObjectName(objectName);
    return image;
}

} // namespace

frmAuthBrowser::frmAuthBrowser()
{
    setObjectName(QStringLiteral("frmAuthBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Topmost from the start: changing the flag on a shown window hides it,
    // which would end its modal show.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Grant Access to Ravo Lumora"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setCursor(Qt::ArrowCursor);
    resize(tw(kWidth), tw(kHeight));

    fraBottom = new platform::ctFrame(this);
    fraBottom->setObjectName(QStringLiteral("fraBottom"));
    fraBottom->setShade(platform::Colors::rgb(kBannerTop.red(), kBannerTop.green(), kBannerTop.blue()),
        platform::Colors::rgb(kBannerBottom.red(), kBannerBottom.green(), kBannerBottom.blue()));
    fraBottom->setGeometry(0, 0, tw(kWidth), tw(kBannerHeight));

    imgCenter = bannerImage(fraBottom, QStringLiteral("imgCenter"));
    imgCenter->setStretch(true);
    imgCenter->setPicture(bannerStrip());
    imgLeft = bannerImage(fraBottom, QStringLiteral("imgLeft"));
    imgRight = bannerImage(fraBottom, QStringLiteral("imgRight"));
    imgRight->setPicture(bannerRightPicture());
    imgRight->resize(imgRight->Picture().size());
    ctImage1 = bannerImage(this, QStringLiteral("ctImage1"));
    ctImage1->setPicture(bannerLeftPicture());
    ctImage1->hide();

    Label1 = DialogChrome::plainLabel(
        fraBottom, QStringLiteral("Label1"), {}, platform::Fonts::calibri(9), 0xFFFFFF, 0, kLabel1Top);
    Label10 = DialogChrome::plainLabel(
        fraBottom, QStringLiteral("Label10"), {}, platform::Fonts::calibri(9), 0xFFFFFF, 0, kLabel10Top);

    const platform::CreatedControl made = DialogChrome::placeButton(fraBottom, QStringLiteral("btnClose"),
        DialogChrome::closeButtonBag(QStringLiteral("Close Window")), 0, kCloseTop, kCloseWidth,
        kCloseHeight);
    if (made) {
        btnClose = platform::ZephButton(made.control);
        btnClose.onClick(this, [this] { btnClose_Click(); });
    } else {
        m_loadError = made.error;
    }

    // The sign-in's cookies stay with this window and are never seen by the
    // program's own pages.
    AuthBrowser = new platform::BrowserHost(this, platform::BrowserHost::Profile::Own);
    AuthBrowser->setObjectName(QStringLiteral("AuthBrowser"));
    // Refresh, new window and open window have no place in a sign-in.
    AuthBrowser->setCancelledKeys({{kF5Key, false}, {kNKey, true}, {kOKey, true}});
    connect(AuthBrowser, &platform::BrowserHost::navigationStarting, this,
        &frmAuthBrowser::AuthBrowser_NavigationStarting);
    connect(AuthBrowser, &platform::BrowserHost::navigationComplete, this,
        &frmAuthBrowser::AuthBrowser_DocumentComplete);
    connect(AuthBrowser, &platform::BrowserHost::keyDown, this,
        [this](int keyCode, bool) { AuthBrowser_KeyDown(keyCode); });

    placeControls();
}

frmAuthBrowser::~frmAuthBrowser()
{
    // A window destroyed without its unload must not keep every later
    // sign-in from opening.
    if (m_loaded && !m_unloaded)
        blnAuthBrowserOpen = false;
}

frmAuthBrowser &frmAuthBrowser::instance()
{
    return platform::DefaultInstance<frmAuthBrowser>::get();
}

bool frmAuthBrowser::isLoaded()
{
    return platform::DefaultInstance<frmAuthBrowser>::isLoaded();
}

void frmAuthBrowser::setActionURL(const QString &url)
{
    m_actionURL = url;
}

void frmAuthBrowser::setSuccessURL(const QString &url)
{
    m_successURL = url;
}

void frmAuthBrowser::setFailedURL(const QString &url)
{
    m_failedURL = url;
}

void frmAuthBrowser::setIsGoogleAuth(bool google)
{
    m_isGoogleAuth = google;
    putLabelTexts();
}

void frmAuthBrowser::setIsDropBoxAuth(bool dropbox)
{
    m_isDropBoxAuth = dropbox;
    putLabelTexts();
}

void frmAuthBrowser::ClearSignInData()
{
    frmAuthBrowser *window = platform::DefaultInstance<frmAuthBrowser>::ifLoaded();
    if (!window || !window->AuthBrowser)
        return;
    QWebEngineProfile *profile = window->AuthBrowser->view()->page()->profile();
    profile->cookieStore()->deleteAllCookies();
    profile->clearHttpCache();
    profile->clearAllVisitedLinks();
}

int frmAuthBrowser::exec()
{
    if (m_loadError) {
        // Without its close button the window cannot be run as it must be;
        // the sign-in cannot go on, and neither can the program.
        qWarning("frmAuthBrowser: the button library could not be loaded (%d %s)", m_loadError.number,
            qPrintable(m_loadError.description));
        platform::EndProgram(0);
    }
    if (!m_loaded) {
        // The page starts loading, and its surface is waited for, before the
        // window shows; events run meanwhile, and a window closed then is
        // gone: nothing of it may run after.
        const platform::WaitGuard guard {this};
        Form_Load();
        if (!guard)
            return QDialog::Rejected;
        waitForPageSurface();
        if (!guard)
            return QDialog::Rejected;
        // Until the page's first frame the server fills the window white, as its background is.
        create();
        platform::WindowSystem::setNativeBackground(windowHandle(), Qt::white);
    }
    return QDialog::exec();
}

void frmAuthBrowser::waitForPageSurface()
{
    // The engine adds the page's drawing surface to the view once the page
    // has started. A window already on the screen must then be made anew for
    // it, which shows as a black rectangle at the design size before the
    // window fills; shown after it, the window is made once.
    const auto ready = [this] { return AuthBrowser->view()->focusProxy() != nullptr; };
    if (ready())
        return;
    QPointer<frmAuthBrowser> self(this);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!self || ready())
            loop.quit();
    });
    QTimer::singleShot(kSurfaceWaitMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
}

void frmAuthBrowser::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmAuthBrowser::Form_Load()
{
    m_loaded = true;
    blnAuthBrowserOpen = true;
    setWindowIcon(HostWindow::windowIcon());
    if (!btnClose.isNull())
        btnClose.setToolTip(QStringLiteral("Close"));
    putLabelTexts();
    // The caller shows the hourglass while it signs in; the user needs the arrow here.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
    // An address that is no address loads nothing and leaves the window up.
    AuthBrowser->navigate(QUrl(m_actionURL, QUrl::TolerantMode));
    AuthBrowser->setBodyStyle(QStringLiteral("borderWidth"), QStringLiteral("0"));
    imgLeft->setPicture(ctImage1->Picture());
    imgLeft->resize(imgLeft->Picture().size());
    // The window takes the work area before it is first seen.
    FitToWorkArea();
}

void frmAuthBrowser::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmAuthBrowser::Form_Activate()
{
    FitToWorkArea();
    setCursor(Qt::ArrowCursor);
    MakeWindowTopmost(this);
}

void frmAuthBrowser::FitToWorkArea()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    setGeometry(QRect(screen->geometry().topLeft(), work.size()));
}

void frmAuthBrowser::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void frmAuthBrowser::placeControls()
{
    const int bannerWidth = width();
    fraBottom->setGeometry(0, 0, bannerWidth, fraBottom->height());
    imgLeft->move(tw(kImgLeftLeft), 0);
    imgCenter->setGeometry(0, 0, bannerWidth, fraBottom->height());
    imgRight->move(bannerWidth - imgRight->width(), 0);
    if (!btnClose.isNull()) {
        QWidget *button = btnClose.widget();
        button->move(bannerWidth - (button->width() + tw(kCloseRightGap)), button->y());
        button->raise();
    }
    Label10->move(imgLeft->x() + tw(kLabelIndent), Label10->y());
    Label1->move(Label10->x(), Label1->y());
    AuthBrowser->setGeometry(
        0, fraBottom->y() + fraBottom->height(), width(), qMax(0, height() - fraBottom->height()));
}

void frmAuthBrowser::putLabelTexts()
{
    const QString service = m_isDropBoxAuth ? QStringLiteral("Dropbox") : QStringLiteral("Facebook");
    Label1->setText(QStringLiteral("Ravo is establishing a connection with %1. Depending on your Internet "
                                   "connection, this may take a while. Please do be patient.")
                        .arg(service));
    Label10->setText(QStringLiteral("This program does not store your %1 credentials.").arg(service));
    Label1->adjustSize();
    Label10->adjustSize();
}

void frmAuthBrowser::AuthBrowser_NavigationStarting(const QUrl &, bool isMainFrame)
{
    if (!isMainFrame)
        return;
    // The end page has arrived; it stays until the window closes, so that the
    // address handed back is the one that ended the sign-in.
    if (m_closing) {
        AuthBrowser->cancelNavigation();
        return;
    }
    AuthBrowser->setBodyStyle(QStringLiteral("borderWidth"), QStringLiteral("0"));
}

bool frmAuthBrowser::isEndPage(const QUrl &url) const
{
    if (isSignInEndPage(url, m_successURL) || isSignInEndPage(url, m_failedURL))
        return true;
    // Only a Dropbox sign-in ends on the Dropbox home page.
    if (m_isDropBoxAuth) {
        const QString home = platform::Settings::value(QStringLiteral("Dropbox/WebBase"));
        if (!home.isEmpty() && isSignInEndPage(url, home + QStringLiteral("/home")))
            return true;
    }
    return false;
}

void frmAuthBrowser::AuthBrowser_DocumentComplete(const QUrl &url, bool isMainFrame)
{
    // Only the top page counts: a frame of any page could carry an address
    // that looks like an end page.
    if (!isMainFrame || m_closing || m_unloaded || m_successURL.isEmpty())
        return;
    if (!isEndPage(url))
        return;
    m_closing = true;
    const QUrl current = AuthBrowser->url();
    m_endPage = current.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment) ? current : url;
    QTimer::singleShot(kCloseDelayMs, this, &frmAuthBrowser::finishSignIn);
}

void frmAuthBrowser::finishSignIn()
{
    if (m_unloaded)
        return;
    const bool facebook = isFacebookMode();
    // The unload waits; a window deleted meanwhile has nothing left to end.
    const platform::WaitGuard guard {this};
    unloadSteps();
    if (!guard)
        return;
    done(QDialog::Accepted);
    if (facebook)
        FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    QCoreApplication::processEvents();
}

void frmAuthBrowser::AuthBrowser_KeyDown(int keyCode)
{
    // Once the end page is in, the sign-in is over: keys no longer count.
    if (keyCode == kEscKey && !m_closing && !m_unloaded)
        platform::EndProgram(0);
}

void frmAuthBrowser::keyPressEvent(QKeyEvent *event)
{
    // Keys the page leaves unhandled come here; Esc ends the program here as
    // in the page, and never merely closes the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        AuthBrowser_KeyDown(kEscKey);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAuthBrowser::btnClose_Click()
{
    if (m_closing || m_unloaded)
        return;
    if (isFacebookMode())
        platform::EndProgram(0);
    close();
}

void frmAuthBrowser::reject()
{
    const platform::WaitGuard guard {this};
    unloadSteps();
    if (guard)
        QDialog::reject();
}

void frmAuthBrowser::unloadSteps()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_isGoogleAuth)
        strAuthResult = AuthBrowser->title();
    else
        strAuthResult = (m_closing ? m_endPage : AuthBrowser->url()).toString(QUrl::FullyEncoded);
    blnAuthBrowserOpen = false;
    QCoreApplication::processEvents();
}

#include "moc_frmAuthBrowser.cpp"
