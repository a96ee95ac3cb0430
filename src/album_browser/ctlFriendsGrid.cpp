/*
 * Shows the stored friends and pages as clickable tiles in an embedded browser page. A load call
 * that finds no tiles drawn reads the matching rows whole, writes and loads an empty page and
 * draws the first batch into it; further calls of GenerateFriendList add to that page from the
 * same rows. The tile count steers this: at zero the page is built anew, above zero a load call
 * only reports the counts again, unless the theme has changed. Counts, control states and the id
 * of a clicked tile go to the parent album control.
 */
#include "album_browser/ctlFriendsGrid.h"

#include <QCoreApplication>
#include <QLabel>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "album_browser/AlbumActions.h"
#include "album_browser/AlbumBrowserGlobals.h"
#include "album_browser/ctlFriendAlbum.h"
#include "facebook/FacebookClock.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ShellHelpers.h"
#include "foundation/UnicodeTextFile.h"
#include "platform/BrowserHost.h"
#include "platform/Database.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"

namespace {

constexpr qint16 CustomText = 999;
constexpr qint16 InformationIcon = 64;

// The date queries select id and user name first and then append these columns. openRecordset
// reads positions 0 and 1 only, so those two must stay in front of this text.
const QString Columns = QStringLiteral(
    "tblFacebook.strFaceBookID, tblFacebook.intUserID, tblFacebook.strUserName, tblFacebook.strFullName, "
    "tblFacebook.strAccessToken, tblFacebook.BigImgURL, tblFacebook.ImgURLOnline, tblFacebook.AccountType, "
    "tblFacebook.IsFriend, tblFacebook.strSecure, tblFacebook.AuthCodeChar, tblAccessDate.DateAccessed");

// The title goes in as a local copy, so whatever the callee does with its argument leaves
// strAppTitle alone.
void message(const QString &text)
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(CustomText, InformationIcon, title, text);
}

} // namespace

ctlFriendsGrid::ctlFriendsGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlFriends1"));
    wbFriends = new platform::BrowserHost(this);
    wbFriends->setObjectName(QStringLiteral("wbFriends"));
    // The page is a local file; its tile pictures come from Facebook.
    wbFriends->view()->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    // F5, Backspace and Ctrl+K, L, N, O never reach the browser.
    wbFriends->setCancelledKeys({{75, true}, {76, true}, {78, true}, {79, true}, {116, false}, {8, false}});
    connect(wbFriends, &platform::BrowserHost::documentClick, this,
        [this](const QString &value) { odoc_onclick(value); });
    // The browser's own menu never opens; a right-click does nothing.
    connect(wbFriends, &platform::BrowserHost::contextMenu, this, [](const QString &, const QPoint &) { });

    fraNone = new QWidget(this);
    fraNone->setObjectName(QStringLiteral("fraNone"));
    // A plain child widget paints no background of its own; auto fill makes the white palette
    // colour below cover what lies behind the labels.
    fraNone->setAutoFillBackground(true);
    QPalette white = fraNone->palette();
    white.setColor(QPalette::Window, Qt::white);
    fraNone->setPalette(white);
    lblPlsWait = new QLabel(QStringLiteral("Please wait..."), fraNone);
    lblPlsWait->setFont(platform::Fonts::calibri(14.25));
    lblPlsWait->setStyleSheet(QStringLiteral("color: #FF0000;"));
    // No layout sizes the labels, so they take the size of their text here, and resizeEvent
    // centres them by it.
    lblPlsWait->adjustSize();
    lblNoneMsg = new QLabel(QStringLiteral("No Friends/Pages Found"), fraNone);
    lblNoneMsg->setFont(platform::Fonts::calibri(20.25));
    lblNoneMsg->setStyleSheet(QStringLiteral("color: #C0C0C0;"));
    lblNoneMsg->adjustSize();
    lblNoneMsg->hide();
    fraNone->hide();
}

ctlFriendsGrid::~ctlFriendsGrid()
{
    // The browser goes while the grid's members still exist; left to the base class it would be
    // deleted only after them.
    delete wbFriends;
    wbFriends = nullptr;
}

void ctlFriendsGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    wbFriends->setGeometry(0, 0, width(), height());
    fraNone->setGeometry(0, 0, width(), height());
    // Centred, then lifted by 365 twips, about a quarter of an inch.
    for (QLabel *label : {lblPlsWait, lblNoneMsg})
        label->move((width() - label->width()) / 2, (height() - label->height()) / 2 - platform::tw(365));
}

// Replaces the rows and starts again at the first one. The queries order by random(), so asking
// again for each batch could repeat or miss profiles; one full read keeps the batches consistent.
// Without a connection the list stays empty.
void ctlFriendsGrid::openRecordset(const QString &sql, const QVariantList &params)
{
    // The rows are read whole: their count is what "More" is measured by.
    m_rows.clear();
    m_next = 0;
    m_open = true;
    if (!objConnection)
        return;
    const platform::RecordSet rs = objConnection->query(sql, params);
    for (const QVector<QVariant> &row : rs.rows())
        m_rows.append({row.value(0).toString(), row.value(1).toString()});
}

// Drops the rows but keeps the tile count. A load call after this still takes the path for a drawn
// grid, with "More" off because there are no rows, until SetInitialValue or RefreshDocument sets
// the count to zero.
void ctlFriendsGrid::UserControlTerminate()
{
    m_rows.clear();
    m_next = 0;
    m_open = false;
}

// "More" is on while fewer tiles are drawn than rows were read: with 120 rows and 50 tiles it is
// on, at 120 tiles it goes off.
void ctlFriendsGrid::reportCounts()
{
    if (!m_parent)
        return;
    m_parent->SetCountLabel(m_state.tileCount);
    m_parent->EnableMoreLabel(m_state.tileCount < m_rows.size());
}

// Changes nothing while tiles are drawn, so a caller that wants another filter must call
// SetInitialValue first. It leaves m_loadAll as it is, and GenerateFriendList draws only when
// blnLoadAllFriends(true) has set that.
void ctlFriendsGrid::LoadFriendsWithDateFilter(const QString &strDayFilter)
{
    if (m_state.tileCount > 0) {
        reportCounts();
        return;
    }
    // The limits are midnights, so whole calendar days count and today is one of them. On 10
    // March, ACCESS7 goes back 6 days and begins on 4 March at 00:00.
    const QDateTime today(AlbumActions::now().date(), QTime(0, 0));
    const qint64 tomorrow = localMinutesSince1970(today.addDays(1));
    const QString select = QStringLiteral("SELECT tblFacebook.strFaceBookID, tblFacebook.strUserName, ") + Columns
        + QStringLiteral(" FROM tblFacebook INNER JOIN tblAccessDate ON tblFacebook.strFaceBookID = "
                         "tblAccessDate.strFacebookId WHERE ");
    const QString random = QStringLiteral(" ORDER BY random()");
    // NOT30 takes what lies before the start of ACCESS30, so the two never overlap. Any other
    // filter text runs no query and leaves the rows already held.
    if (strDayFilter == QLatin1String("ACCESS1"))
        openRecordset(select + QStringLiteral("tblAccessDate.DateAccessed >= ? AND tblAccessDate.DateAccessed < ?")
                + random,
            {localMinutesSince1970(today), tomorrow});
    else if (strDayFilter == QLatin1String("ACCESS7"))
        openRecordset(select + QStringLiteral("tblAccessDate.DateAccessed >= ?") + random,
            {localMinutesSince1970(today.addDays(1 - 7))});
    else if (strDayFilter == QLatin1String("ACCESS30"))
        openRecordset(select + QStringLiteral("tblAccessDate.DateAccessed >= ?") + random,
            {localMinutesSince1970(today.addDays(1 - 30))});
    else if (strDayFilter == QLatin1String("NOT30"))
        openRecordset(select + QStringLiteral("tblAccessDate.DateAccessed < ?") + random,
            {localMinutesSince1970(today.addDays(1 - 30))});
    GenerateFriendList();
}

// With tiles drawn this only reports the counts, or has the parent refresh after a theme change.
// Otherwise true reads every profile in a new random order and draws the first batch.
void ctlFriendsGrid::blnLoadAllFriends(bool value)
{
    m_loadAll = value;
    if (m_state.tileCount > 0) {
        reportCounts();
        if (blnThemeChanged) {
            // Cleared before the refresh, so that one theme change asks for one refresh.
            blnThemeChanged = false;
            if (m_parent)
                m_parent->btnRefresh_Click();
        }
        return;
    }
    // GenerateFriendList gives the controls back only if the page fails to load. After a drawn
    // batch that is left to the caller, as btnRefresh_Click does.
    if (m_parent)
        m_parent->EnableDisableControls(false);
    if (value)
        openRecordset(QStringLiteral("SELECT strFaceBookID, strUserName FROM tblFacebook ORDER BY random()"), {});
    GenerateFriendList();
}

void ctlFriendsGrid::RefreshDocument()
{
    // A count of zero is what forces a new page and a new query. The reload takes all profiles,
    // whatever date filter was shown before.
    m_open = false;
    m_state.tileCount = 0;
    blnLoadAllFriends(true);
}

bool ctlFriendsGrid::writePage(const QString &path)
{
    return ::WriteUnicodeTextFile(
        QStringLiteral("ctlFriends"), path, FriendsGridPage::skeleton(strDataPath), InformationIcon);
}

// Draws the next batch. The first one needs a loaded page, so it writes, loads and awaits it;
// later ones run their script in the page that is already there.
void ctlFriendsGrid::GenerateFriendList()
{
    // The page waits below let events run, where the grid may be deleted.
    const platform::WaitGuard guard {this};
    if (!m_loadAll)
        return;
    if (m_state.tileCount == 0) {
        blnEmptyListing = false;
        const QString file = strDataPath + QStringLiteral("HTMLText/f.html");
        const bool written = writePage(file);
        if (written)
            wbFriends->loadFile(file);
        // The guard is asked before wbFriends is used again, because the wait may have deleted the
        // grid and its members with it.
        const bool loaded = written && wbFriends->waitUntilComplete(m_pageWaitMs) && guard && wbFriends->lastLoadSucceeded();
        // The path is a local string, so the file is removed even when the grid is gone or the
        // load failed.
        ShellDeleteFile(file, false);
        if (!guard)
            return;
        // The tile count is still zero here, so the next call tries the page again from the start.
        if (!loaded) {
            // A page that never came leaves nothing to draw into: give the
            // interface back rather than wait on.
            if (m_parent)
                m_parent->EnableDisableControls(true);
            return;
        }
    }
    wbFriends->setBodyStyle(QStringLiteral("border-width"), QStringLiteral("0"));

    FriendsGridPage::Look look;
    look.theme = OptionCache.sTheme;
    look.chessBoard = OptionCache.blnChessBoard;
    look.fontColour = OptionCache.SFontColor;
    look.chessColour1 = OptionCache.sChessColor1;
    look.chessColour2 = OptionCache.sChessColor2;
    const QString graphBase = platform::Settings::value(QStringLiteral("Facebook/GraphBase"));
    const QString token = m_parent && m_parent->oFacebook() ? m_parent->oFacebook()->AccessToken() : QString();
    // Captures the locals by reference, so it must not be kept beyond this call. Without a parent
    // or its client the token is empty.
    const auto picture = [&](const QString &id) {
        return graphBase + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id))
            + QStringLiteral("/picture?type=normal&access_token=") + token;
    };

    // Only a first batch that has rows hides the page behind the wait notice; later batches are
    // added in view.
    if (m_state.tileCount == 0 && m_next < m_rows.size()) {
        wbFriends->hide();
        fraNone->show();
        fraNone->raise();
        lblPlsWait->show();
        lblNoneMsg->hide();
    }
    // The state and the row position are members, so they outlast this call and the next batch can
    // go on from them.
    const FriendsGridPage::Result result = FriendsGridPage::compose(m_state, m_rows, m_next, look, picture);
    wbFriends->runScript(AlbumPage::batchScript(result.batch));
    QCoreApplication::processEvents();
    if (!guard)
        return;
    wbFriends->show();
    fraNone->hide();
    if (result.empty && m_parent)
        m_parent->SetCountLabel(0);
    reportCounts();
    // No member is used after this pump, so the guard need not be asked again.
    QCoreApplication::processEvents();
}

// Returns false when a running process or a busy control refuses the click, otherwise true, even
// when offline or when the command is unknown.
bool ctlFriendsGrid::odoc_onclick(const QString &hidden1)
{
    if (blnProcessOn) {
        message(QStringLiteral("Oops. It seems like a process is on. Please wait, or cancel the process."));
        return false;
    }
    if (blnBusy)
        return false;
    // Tested before the online check, so a click that carries no command brings up no Internet
    // notice.
    if (hidden1.isEmpty())
        return true;
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return true;
    }
    // The four-letter prefix is cut off: "ownr123" hands "123" to the parent.
    if (hidden1.left(4) == QLatin1String("ownr") && m_parent)
        m_parent->SetDisplayFriend(hidden1.mid(4));
    return true;
}
