#include "platform/BrowserHost.h"

#include <memory>

#include <QChildEvent>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/BrowserBridge.h"
#include "platform/BrowserPage.h"
#include "platform/BrowserScript.h"

namespace platform {

namespace {

const QString kScriptName = QStringLiteral("rl-browser-host");

// How often a wait looks at the page besides the signals that end it: the
// engine's loading flag can settle without a signal of its own.
constexpr int kWaitPollMs = 25;

QString jsonArguments(const QVariantList &arguments)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromVariantList(arguments)).toJson(QJsonDocument::Compact));
}

QUrl blankUrl()
{
    return QUrl(QStringLiteral("about:blank"));
}

// The engine's own empty document belongs to no site, so a page that shows it
// needs a renderer of its own (tens of MB and a process start) until it moves
// to a local file. An empty local file is the same page to the user and stays
// in the renderer of the program's pages. It lives in the user's runtime
// folder, which only the user can write (a page put there by someone else
// would run with the pages' bridge to the program), and is emptied once a
// run; the program ends without cleaning up, so a folder per run would pile
// up. Empty when no file can be made.
QUrl emptyLocalDocument()
{
    static const QUrl url = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty())
            return QUrl();
        QFile file(QDir(folder).filePath(QStringLiteral("ravo-lumora-empty.html")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QUrl();
        file.close();
        return QUrl::fromLocalFile(file.fileName());
    }();
    return url;
}

// The profile the program's own pages share, counted by its hosts: the
// engine wants every page of a profile gone before the profile, so the last
// host to go takes it along.
QWebEngineProfile *g_sharedProfile = nullptr;
int g_sharedProfileHosts = 0;

QWebEngineProfile *takeSharedProfile()
{
    if (!g_sharedProfile)
        g_sharedProfile = new QWebEngineProfile();
    ++g_sharedProfileHosts;
    return g_sharedProfile;
}

void giveBackSharedProfile()
{
    if (--g_sharedProfileHosts == 0) {
        delete g_sharedProfile;
        g_sharedProfile = nullptr;
    }
}

} // namespace

BrowserHost::BrowserHost(QWidget *parent, Profile profile) : QWidget(parent)
{
    // A profile without a storage name is off the record: cookies, cache and
    // local storage stay in memory.
    m_ownsProfile = profile == Profile::Own;
    m_profile = m_ownsProfile ? new QWebEngineProfile() : takeSharedProfile();
    m_page = new BrowserPage(m_profile);
    m_page->settings()->setDefaultTextEncoding(QStringLiteral("UTF-8"));
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);

    m_bridge = new BrowserBridge(this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QString::fromLatin1(kBrowserBridgeName), m_bridge);
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);

    m_view = new QWebEngineView(this);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setAcceptDrops(false);
    watchViewWidgets();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    connect(m_page, &BrowserPage::navigationStarting, this, &BrowserHost::navigationStarting);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &BrowserHost::onLoadingChanged);
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        // A move within the shown document (a new fragment) loads nothing and
        // says so only here. A real load also changes the address before it
        // starts, so only the fragment move ends the wait here.
        if (m_pendingIsFragmentMove)
            m_requestPending = false;
        emit urlChanged(asNavigated(url));
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, &BrowserHost::titleChanged);
    connect(m_page, &QWebEnginePage::newWindowRequested, this,
        [this](QWebEngineNewWindowRequest &request) { emit newWindowRequested(request.requestedUrl()); });
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this, &BrowserHost::pdfPrintingFinished);
    connect(m_view, &QWebEngineView::printFinished, this, &BrowserHost::printFinished);

    connect(m_bridge, &BrowserBridge::clicked, this, &BrowserHost::documentClick);
    connect(m_bridge, &BrowserBridge::contextMenuRequested, this, &BrowserHost::onContextMenu);
    connect(m_bridge, &BrowserBridge::doubleClicked, this, &BrowserHost::documentDoubleClick);
    connect(m_bridge, &BrowserBridge::keyPressed, this,
        [this](int keyCode, bool ctrl, bool) { emit keyDown(keyCode, ctrl); });
    connect(m_bridge, &BrowserBridge::frameLoadFinished, this,
        [this](const QString &url, bool isMainFrame) { emit navigationComplete(asNavigated(QUrl(url)), isMainFrame); });

    pushOptions();
}

BrowserHost::~BrowserHost()
{
    // The engine requires every page of a profile to be gone before the
    // profile; the view goes first so it never falls back to a page of its own.
    delete m_view;
    m_view = nullptr;
    delete m_page;
    m_page = nullptr;
    if (m_ownsProfile)
        delete m_profile;
    else
        giveBackSharedProfile();
    m_profile = nullptr;
}

void BrowserHost::navigate(const QUrl &url)
{
    if (!m_ownsProfile && url == blankUrl()) {
        const QUrl empty = emptyLocalDocument();
        if (!empty.isEmpty()) {
            beginLoad(empty);
            return;
        }
    }
    beginLoad(url);
}

void BrowserHost::loadFile(const QString &path)
{
    beginLoad(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void BrowserHost::beginLoad(const QUrl &url)
{
    if (!url.isValid())
        return;
    if (url.scheme() == QLatin1String("javascript")) {
        // Runs in the shown document; nothing is loaded.
        m_page->load(url);
        return;
    }
    // The engine starts the load a little later; until it says so the page
    // must not count as complete.
    m_requestPending = true;
    m_pendingUrl = url;
    m_pendingIsFragmentMove = url.hasFragment() &&
                              url.adjusted(QUrl::RemoveFragment) == m_page->url().adjusted(QUrl::RemoveFragment);
    m_page->load(url);
}

void BrowserHost::stop()
{
    m_requestPending = false;
    m_page->triggerAction(QWebEnginePage::Stop);
}

bool BrowserHost::isComplete() const
{
    return !m_requestPending && !m_page->isLoading();
}

bool BrowserHost::waitUntilComplete(int timeoutMs)
{
    if (isComplete())
        return true;
    QPointer<BrowserHost> self(this);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    auto check = [&] {
        if (!self || isComplete())
            loop.quit();
    };
    connect(&poll, &QTimer::timeout, &loop, check);
    connect(m_page, &QWebEnginePage::loadingChanged, &loop, check, Qt::QueuedConnection);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    poll.start(kWaitPollMs);
    loop.exec();
    return self && isComplete();
}

QUrl BrowserHost::url() const
{
    return asNavigated(m_page->url());
}

QUrl BrowserHost::asNavigated(const QUrl &shown) const
{
    // The empty local document stands in for about:blank and is told as such.
    if (!m_ownsProfile && !shown.isEmpty() && shown == emptyLocalDocument())
        return blankUrl();
    return shown;
}

QString BrowserHost::title() const
{
    return m_page->title();
}

void BrowserHost::cancelNavigation()
{
    m_page->cancelNavigation();
}

void BrowserHost::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    // From here on the engine's own loading flag tells whether the page is
    // complete. A late report of an earlier load must not end the wait.
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || info.url() == m_pendingUrl)
        m_requestPending = false;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // Stopped, or refused before anything was shown: the document that
        // was there stays and nothing new completed.
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    m_lastLoadOk = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
    // The engine may keep a zoom level per site; the host's zoom holds for
    // every page it shows.
    if (!qFuzzyCompare(m_page->zoomFactor(), m_zoomPercent / 100.0))
        m_page->setZoomFactor(m_zoomPercent / 100.0);
    emit navigationComplete(asNavigated(info.url()), true);
}

void BrowserHost::onContextMenu(const QString &value, double clientX, double clientY)
{
    const qreal zoom = m_page->zoomFactor();
    const QPoint inView(qRound(clientX * zoom), qRound(clientY * zoom));
    emit contextMenu(value, m_view->mapTo(this, inView));
}

void BrowserHost::setCancelledKeys(const QList<KeyChord> &keys)
{
    m_cancelledKeys = keys;
    pushOptions();
}

void BrowserHost::setCancelClicks(bool cancel)
{
    m_cancelClicks = cancel;
    pushOptions();
}

void BrowserHost::setIgnoreDoubleClicks(bool ignore)
{
    m_ignoreDoubleClicks = ignore;
    pushOptions();
}

void BrowserHost::pushOptions()
{
    QVariantList keys;
    for (const KeyChord &chord : m_cancelledKeys)
        keys.append(
            QVariantMap {{QStringLiteral("key"), chord.keyCode}, {QStringLiteral("ctrl"), chord.ctrl}});
    const QVariantMap options {{QStringLiteral("cancelKeys"), keys},
        {QStringLiteral("cancelClicks"), m_cancelClicks},
        {QStringLiteral("ignoreDoubleClicks"), m_ignoreDoubleClicks}};

    // Documents already shown learn the change through the channel; the
    // script carries it into every document loaded from now on.
    m_bridge->setOptions(options);

    QWebEngineScriptCollection &scripts = m_page->scripts();
    for (const QWebEngineScript &old : scripts.find(kScriptName))
        scripts.remove(old);
    const QString source = browserScriptSource(options);
    if (source.isEmpty()) {
        qWarning("BrowserHost: qwebchannel.js is missing; pages cannot report to the program");
        return;
    }
    QWebEngineScript script;
    script.setName(kScriptName);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    scripts.insert(script);
}

void BrowserHost::runDomHelper(const QString &function, const QVariantList &arguments)
{
    // The DOM helpers run where the page's own scripts run, so that they stay
    // in order with runScript().
    const QString script
        = QStringLiteral("(function (a) { %1 })(%2);").arg(function, jsonArguments(arguments));
    m_page->runJavaScript(script, QWebEngineScript::MainWorld);
}

void BrowserHost::setElementValue(const QString &id, const QString &value)
{
    runDomHelper(
        QStringLiteral("var e = document.getElementById(a[0]); if (e) e.value = a[1];"), {id, value});
}

void BrowserHost::setElementInnerHtml(const QString &id, const QString &html)
{
    runDomHelper(
        QStringLiteral("var e = document.getElementById(a[0]); if (e) e.innerHTML = a[1];"), {id, html});
}

void BrowserHost::setElementStyle(const QString &id, const QString &property, const QString &value)
{
    // Both "borderWidth" and "border-width" name a style property here.
    runDomHelper(QStringLiteral("var e = document.getElementById(a[0]); if (e) e.style[a[1]] = a[2];"),
        {id, property, value});
}

void BrowserHost::setElementAttribute(const QString &id, const QString &name, const QString &value)
{
    runDomHelper(QStringLiteral("var e = document.getElementById(a[0]); if (e) e.setAttribute(a[1], a[2]);"),
        {id, name, value});
}

void BrowserHost::setBodyStyle(const QString &property, const QString &value)
{
    runDomHelper(QStringLiteral("if (document.body) document.body.style[a[0]] = a[1];"), {property, value});
}

void BrowserHost::focusDocument()
{
    m_view->setFocus(Qt::OtherFocusReason);
    runDomHelper(QStringLiteral("if (document.body) { if (!document.body.hasAttribute('tabindex')) "
                                "document.body.tabIndex = -1; document.body.focus(); }"),
        {});
}

void BrowserHost::runScript(const QString &script, std::function<void(const QVariant &)> callback)
{
    if (!callback) {
        m_page->runJavaScript(script, QWebEngineScript::MainWorld);
        return;
    }
    QPointer<BrowserHost> self(this);
    m_page->runJavaScript(
        script, QWebEngineScript::MainWorld, [self, callback = std::move(callback)](const QVariant &result) {
            if (self)
                callback(result);
        });
}

std::optional<QVariant> BrowserHost::evaluate(const QString &script, int timeoutMs)
{
    struct Outcome {
        bool done = false;
        QVariant value;
        QPointer<QEventLoop> loop;
    };
    auto outcome = std::make_shared<Outcome>();
    QPointer<BrowserHost> self(this);
    QEventLoop loop;
    outcome->loop = &loop;
    // The answer may come after the wait gave up; it then lands in the
    // shared outcome and is dropped.
    m_page->runJavaScript(script, QWebEngineScript::MainWorld, [outcome](const QVariant &result) {
        outcome->done = true;
        outcome->value = result;
        if (outcome->loop)
            outcome->loop->quit();
    });
    if (!outcome->done) {
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        deadline.start(timeoutMs);
        loop.exec();
    }
    outcome->loop = nullptr;
    if (!self || !outcome->done)
        return std::nullopt;
    return outcome->value;
}

void BrowserHost::setZoom(int percent)
{
    m_zoomPercent = qBound(25, percent, 500);
    m_page->setZoomFactor(m_zoomPercent / 100.0);
}

void BrowserHost::print(QPrinter *printer)
{
    m_view->print(printer);
}

void BrowserHost::printToPdf(const QString &filePath)
{
    m_page->printToPdf(filePath);
}

void BrowserHost::watchViewWidgets()
{
    m_view->installEventFilter(this);
    for (QWidget *child : m_view->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool BrowserHost::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A file dropped on the view would replace the page with the file.
        event->ignore();
        return true;
    case QEvent::ChildAdded:
        // The engine creates the widget that renders and takes input lazily.
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform

#include "moc_BrowserHost.cpp"
