// Whose albums are listed: the owner and access-date filters, the first load,
// the album answers, the watchdog and "More".
#include "album_browser/ctlFriendAlbum.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QUrl>

#include "album_browser/AlbumBrowserGlobals.h"
#include "album_browser/FriendsGrid.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/Escape.h"
#include "foundation/FoundationWindows.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/ctlUnicodeCombo.h"
#include "foundation/modMain.h"
#include "platform/BrowserHost.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctFrame.h"

namespace {

// The message number passed together with a text of the caller's own, here PoorConnection.
constexpr qint16 CustomText = 999;
// Compared with the codes of the combo's KeyUp signal, which are not Qt::Key values: Qt's own
// codes for Return and Enter are different numbers.
constexpr int EnterKey = 13;

void internetNotice()
{
    FoundationWindows::instance().showInternetNotice();
}

} // namespace

// Asks isHidden(), not isVisible(): the latter is also false while the window around the control
// is not shown, and the grid would then seem closed.
bool ctlFriendAlbum::friendsGridShown() const
{
    return ctlFriends1 && ctlFriends1->widget() && !ctlFriends1->widget()->isHidden();
}

void ctlFriendAlbum::showAccessControls(bool show)
{
    LineFriendsSep->setVisible(show);
    lblFriendsPagesAccess->setVisible(show);
    UCCboFriendsNotAccessed->setVisible(show);
    if (QWidget *go = btnFriendsAccessGo.widget())
        go->setVisible(show);
}

// The counterpart of opening the grid: page and grid share one rectangle, so showing one goes with
// hiding the other and its access-date controls.
void ctlFriendAlbum::showAlbumPage()
{
    if (ctlFriends1 && ctlFriends1->widget())
        ctlFriends1->widget()->hide();
    vwrSocialMessages->show();
    showAccessControls(false);
}

// The panel covers the page area and has to be raised to be seen above it. Its two labels share
// one centre, so one is hidden as the other is shown.
void ctlFriendAlbum::showWaiting()
{
    fraNone->show();
    fraNone->raise();
    lblPlsWait->show();
    lblNoneMsg->hide();
}

// For 25 the label ends as "Showing Albums: 25" and m_countTag holds the bare "25". The second
// caption call runs with the tag already set, the first still with the old one.
void ctlFriendAlbum::writeAlbumCount(qint32 n)
{
    lblAlbumCount->setStyleSheet(QStringLiteral("color: #3B5999;"));
    setAlbumCountCaption(QStringLiteral("Showing Albums: ") + QString::number(n) + QLatin1Char(' '));
    m_countTag = QString::number(n);
    setAlbumCountCaption(lblAlbumCount->text().trimmed());
}

// The callers in this file lock the controls first. Ending through the cancelled handler unlocks
// them again, so a missing client does not leave the control locked.
void ctlFriendAlbum::requestAlbums(const QString &owner)
{
    if (m_oFacebook)
        m_oFacebook->GetAlbums(owner);
    else
        // No client to ask: the request ends as a refused one would.
        m_oFacebook_AlbumUpdateCancelled();
}

// Runs events before anything else, so the guard is tested before the first member is read. Then
// it either keeps the present listing and rewrites its count, or clears the way for a new one and
// requests it.
void ctlFriendAlbum::CallCboAlbumOwnerChange(const QString &strAlbumOwner)
{
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    if (!guard)
        return;
    if (keepsListing(strOwnerFilter, friendsGridShown())) {
        writeAlbumCount(page.lngCellCount);
        // The flag is cleared before the refresh, so coming through here again does not start a
        // second one.
        if (blnThemeChanged) {
            blnThemeChanged = false;
            btnRefresh_Click();
        }
        return;
    }
    showAlbumPage();
    const QString owner = beginOwnerChange(strOwnerFilter, strAlbumOwner);
    showWaiting();
    // A new owner's list starts from the beginning; the old offset would skip its first albums.
    if (m_oFacebook)
        m_oFacebook->OffSet(0);
    EnableDisableControls(false);
    requestAlbums(owner);
    // Applied after the request, so its word on "More" and Update stands over what locking did. An
    // empty moreEnabled leaves "More" as it is.
    const AfterOwnerChange after = afterOwnerChange(strOwnerFilter);
    if (after.moreEnabled)
        lblShowNext->setEnabled(*after.moreEnabled);
    btnUpdate.setEnabled(after.updateEnabled);
}

// The first load asks for "Friends", the same value that the " --All Friends--" entry carries in
// the owner combo.
void ctlFriendAlbum::tmrStartLoading_Timer()
{
    tmrStartLoading->stop();
    EnableDisableControls(false);
    if (m_oFacebook)
        m_oFacebook->OffSet(0);
    requestAlbums(QStringLiteral("Friends"));
}

void ctlFriendAlbum::setQueryWatchdogInterval(int milliseconds)
{
    tmrCheckQuery->setInterval(milliseconds);
}

// Starting a running timer begins its wait anew, so each query gets the full interval. The count,
// its line and "More" stay hidden until finishAnswer or the cancelled handler deals with them.
void ctlFriendAlbum::m_oFacebook_AlbumInfoQueried()
{
    tmrCheckQuery->start();
    lblShowNext->hide();
    lblAlbumCount->hide();
    lnCount->hide();
}

// The common end of both kinds of answer, good or bad. The busy window is closed before events
// run, so it goes even if this control is destroyed in them.
void ctlFriendAlbum::finishAnswer()
{
    fraNone->hide();
    FoundationWindows::instance().closeBusyWindow();
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    if (!guard)
        return;
    EnableDisableControls(true);
    // The label, its line and "More" show as the count says.
    lblAlbumCount_Change();
}

void ctlFriendAlbum::m_oFacebook_AlbumInfoRecieved(const QString &sXML)
{
    tmrCheckQuery->stop();
    // An answer that did not come whole (empty, cut short, an error page)
    // changes nothing on the page; the user is told the list could not be had.
    const AlbumPage::AlbumAnswer answer = AlbumPage::parseAlbumAnswer(sXML);
    const bool whole = answer.parsed;
    if (whole) {
        // Drawing the page waits with events running.
        const platform::WaitGuard guard {this};
        renderAnswer(answer);
        // If the control is gone, only the shared windows object may still be used, to take the
        // busy window down.
        if (!guard) {
            FoundationWindows::instance().closeBusyWindow();
            return;
        }
        albumAnswerDrawn(answer.albums.size());
    }
    finishAnswer();
    if (!whole) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(CustomText, 64, title, PoorConnection);
    }
}

void ctlFriendAlbum::m_oFacebook_AlbumSearchRecieved(const QString &sXML)
{
    tmrCheckQuery->stop();
    // No value means the answer was not whole. An empty string is still a value and is drawn as an
    // answer.
    const std::optional<QString> found = filterSearchAnswer(sXML, SearchQry());
    const bool whole = found.has_value();
    if (whole) {
        const platform::WaitGuard guard {this};
        RenderOnlineAlbums(*found);
        if (!guard) {
            FoundationWindows::instance().closeBusyWindow();
            return;
        }
        searchAnswerDrawn();
    }
    finishAnswer();
    if (!whole) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(CustomText, 64, title, PoorConnection);
    }
}

void ctlFriendAlbum::m_oFacebook_AlbumLoadComplete()
{
    EnableDisableControls(true);
}

// Does not go through finishAnswer: no count has changed, so the three parts that the query hid
// are simply shown again.
void ctlFriendAlbum::m_oFacebook_AlbumUpdateCancelled()
{
    tmrCheckQuery->stop();
    EnableDisableControls(true);
    fraProgressBar->hide();
    lblShowNext->show();
    lnCount->show();
    lblAlbumCount->show();
}

// Runs when no answer came within the interval. It unlocks the controls but cancels nothing, so a
// late answer is still drawn by its own handler.
void ctlFriendAlbum::tmrCheckQuery_Timer()
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(CustomText, 64, title, PoorConnection);
    tmrCheckQuery->stop();
    EnableDisableControls(true);
}

// Only the left and right buttons change the flag; a press of another one leaves the last value
// standing.
void ctlFriendAlbum::lblShowNext_MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        blnShowNextRightClick = true;
    else if (button == Qt::LeftButton)
        blnShowNextRightClick = false;
}

// With the grid on view "More" extends the list of friends; otherwise nextPage() decides where
// further albums come from. The guard is tested after each step that may run events, and the busy
// window is closed on the early ways out.
void ctlFriendAlbum::lblShowNext_Click()
{
    if (blnShowNextRightClick)
        return;
    if (!blnOnline) {
        internetNotice();
        return;
    }
    FoundationWindows &windows = FoundationWindows::instance();
    const platform::WaitGuard guard {this};
    if (friendsGridShown()) {
        EnableDisableControls(false);
        windows.showBusyWindow(QStringLiteral("Busy"));
        QCoreApplication::processEvents();
        if (!guard) {
            windows.closeBusyWindow();
            return;
        }
        ctlFriends1->GenerateFriendList();
        if (!guard) {
            windows.closeBusyWindow();
            return;
        }
        EnableDisableControls(true);
        windows.closeBusyWindow();
        return;
    }
    EnableDisableControls(false);
    windows.showBusyWindow(QStringLiteral("Busy"));
    QCoreApplication::processEvents();
    if (!guard) {
        windows.closeBusyWindow();
        return;
    }
    // Stays off while the page is fetched, so that a second click cannot ask for it again.
    lblShowNext->setEnabled(false);
    switch (nextPage()) {
    // The busy window is left open on purpose in the two request cases: finishAnswer closes it
    // when the answer comes.
    case NextPage::Online:
        requestAlbums(ownerToRequest(strOwnerFilter));
        break;
    case NextPage::OwnerList:
        // The offset moves on before the request, since the request fetches from wherever it
        // stands.
        if (m_oFacebook)
            m_oFacebook->OffSet(m_oFacebook->OffSet() + OwnerListStep);
        requestAlbums(strCurrentOwner);
        break;
    case NextPage::Stored:
        // The stored-album views page themselves from the last album drawn.
        RenderFavouriteAlbums();
        windows.closeBusyWindow();
        break;
    case NextPage::Nothing:
        EnableDisableControls(true);
        windows.closeBusyWindow();
        break;
    }
}

void ctlFriendAlbum::btnGo_Click()
{
    if (!blnOnline) {
        internetNotice();
        return;
    }
    showAlbumPage();
    // While the owner list is being restored the page is shown, but the selection is not taken as
    // a choice by the user.
    if (blnRestoringOwnerList)
        return;
    // Index and value are stored together: the index puts the combo back later, the value is what
    // the request is made for.
    lngOwnerListIndex = UCCboFriendsList->ListIndex();
    strOwnerFilter = UCCboFriendsList->ListCargo(UCCboFriendsList->ListIndex());
    CallCboAlbumOwnerChange(strOwnerFilter);
}

void ctlFriendAlbum::UCCboFriendsList_KeyUp(int keyCode)
{
    if (keyCode != EnterKey)
        return;
    if (!blnOnline) {
        internetNotice();
        return;
    }
    lngOwnerListIndex = UCCboFriendsList->ListIndex();
    strOwnerFilter = UCCboFriendsList->ListCargo(UCCboFriendsList->ListIndex());
    CallCboAlbumOwnerChange(strOwnerFilter);
}

// Opens the grid in place of the page with all friends listed. The grid is reset only when it
// comes from another mode, so the old mode must be compared before "ALL" is written.
void ctlFriendAlbum::btnFriendsPages_Click()
{
    if (!blnOnline) {
        internetNotice();
        return;
    }
    if (!ctlFriends1)
        return;
    showAccessControls(true);
    ctlFriends1->OParent(this);
    vwrSocialMessages->hide();
    fraNone->hide();
    ctlFriends1->widget()->show();
    UCCboFriendsList->setListIndex(0);
    UCCboFriendsNotAccessed->setListIndex(0);
    if (ctlFriends1->strCurrentMode() != QLatin1String("ALL"))
        ctlFriends1->SetInitialValue();
    ctlFriends1->strCurrentMode(QStringLiteral("ALL"));
    ctlFriends1->blnLoadAllFriends(true);
    EnableDisableControls(true);
}

// Serves both the button and Enter. Index 0 and the -1 of no selection name no access date, so
// nothing happens for them.
void ctlFriendAlbum::accessDateGo()
{
    if (!blnOnline) {
        internetNotice();
        return;
    }
    const int index = UCCboFriendsNotAccessed->ListIndex();
    if (index <= 0 || !ctlFriends1)
        return;
    showAccessControls(true);
    EnableDisableControls(false);
    ctlFriends1->OParent(this);
    vwrSocialMessages->hide();
    fraNone->hide();
    ctlFriends1->widget()->show();
    const QString mode = accessMode(index);
    if (ctlFriends1->strCurrentMode() != mode)
        ctlFriends1->SetInitialValue();
    ctlFriends1->strCurrentMode(mode);
    ctlFriends1->LoadFriendsWithDateFilter(UCCboFriendsNotAccessed->ListCargo(index));
    EnableDisableControls(true);
}

void ctlFriendAlbum::btnFriendsAccessGo_Click()
{
    accessDateGo();
}

void ctlFriendAlbum::UCCboFriendsNotAccessed_KeyUp(int keyCode)
{
    if (keyCode == EnterKey)
        accessDateGo();
}

void ctlFriendAlbum::SetDisplayFriend(const QString &strFriendID)
{
    strOwnerFilter = strFriendID;
    showAlbumPage();
    // Stays -1 when no entry carries the id; otherwise the first match is used.
    int found = -1;
    for (int i = 0; i < UCCboFriendsList->ListCount(); ++i) {
        if (UCCboFriendsList->ListCargo(i) == strFriendID) {
            found = i;
            break;
        }
    }
    writeAlbumCount(page.lngCellCount);
    lblShowNext->setEnabled(fullPage(strLastAlbumCount));
    // An id the list does not hold leaves the selection as it is.
    if (found >= 0)
        UCCboFriendsList->setListIndex(found);
    // Read back from the combo, so it is right whether or not the id was found.
    lngOwnerListIndex = UCCboFriendsList->ListIndex();
    CallCboAlbumOwnerChange(strOwnerFilter);
}

// The album count uses the same label, so a count of friends is dropped once the grid is no longer
// on view.
void ctlFriendAlbum::SetCountLabel(qint32 intFriendCount)
{
    if (!friendsGridShown())
        return;
    lblAlbumCount->setStyleSheet(QStringLiteral("color: #3B5999;"));
    setAlbumCountCaption(
        QStringLiteral("Showing Frnds/Pgs: ") + QString::number(intFriendCount) + QLatin1Char(' '));
    m_countTag = QString::number(intFriendCount);
    setAlbumCountCaption(lblAlbumCount->text().trimmed());
}

// Keeps the answer in blnMoreAvailable too, since the label's enabled state is also changed while
// requests run.
void ctlFriendAlbum::EnableMoreLabel(bool blnVal)
{
    lblShowNext->setEnabled(blnVal);
    blnMoreAvailable = blnVal;
}

void ctlFriendAlbum::btnLikeUs_Click()
{
    const QString address = platform::Settings::value(QStringLiteral("Maker/PrintPartnerFacebookPage"));
    if (!address.isEmpty())
        platform::Shell::openUrl(QUrl(address));
}

// Fills the owner combo and builds a hidden select with the same entries in the same order, so an
// index means the same owner in both.
QString ctlFriendAlbum::BuildFriendsSelectHtml()
{
    QList<std::pair<QString, QString>> owners;
    if (objConnection) {
        const platform::RecordSet rs = objConnection->query(
            QStringLiteral("SELECT strFaceBookID, strUserName FROM tblFacebook WHERE IsFriend <> 0 "
                           "ORDER BY strUserName"));
        for (const QVector<QVariant> &row : rs.rows())
            owners.append({row.value(0).toString(), row.value(1).toString()});
    }
    // Has to be read before ClearList, which takes the entries and their values away.
    const QString remembered = UCCboFriendsList->ListCargo(UCCboFriendsList->ListIndex());
    UCCboFriendsList->ClearList();
    QString select = QStringLiteral("<select id=\"cboFriends\" style=\"display:none\">");
    const auto add = [&](const QString &text, const QString &cargo) {
        const int index = UCCboFriendsList->AddItem(text);
        UCCboFriendsList->setListCargo(index, cargo);
        // Names are free text: one like "A & B" or one holding a quote would break the markup if
        // it went in unescaped, and value and text need different escaping.
        select += QStringLiteral("<option value=\"") + Escape::attribute(cargo)
            + QStringLiteral("\">") + Escape::markupText(text) + QStringLiteral("</option>");
        return index;
    };
    add(QStringLiteral(" --All Friends--"), QStringLiteral("Friends"));
    add(QStringLiteral(" --All Pages--"), QStringLiteral("Pages"));
    int foundIndex = -1;
    for (const auto &[id, name] : owners) {
        const int index = add(name, id);
        if (!remembered.isEmpty() && id == remembered)
            foundIndex = index;
    }
    select += QStringLiteral("</select>");
    if (foundIndex >= 0) {
        UCCboFriendsList->setListIndex(foundIndex);
    } else {
        // The page puts lngOwnerListIndex back into the combo when it is
        // drawn: it must name the entry listed, not the last one added.
        UCCboFriendsList->setListIndex(0);
        lngOwnerListIndex = 0;
        strOwnerFilter = UCCboFriendsList->ListCargo(0);
        // Starts a request and runs events; after it only the local string is used.
        CallCboAlbumOwnerChange(strOwnerFilter);
    }
    return select;
}

void ctlFriendAlbum::GetTotalAlbumCount()
{
    const bool suppressZero
        = clsToolsOptions().rsToolsOptionsDetails().boolean(QStringLiteral("blnSupressZero"));
    // Reset before the connection is tested, so without a database the total is 0 and not the last
    // one.
    lngTotalAlbumCount = 0;
    if (!objConnection)
        return;
    // Counts, for each owner, the albums that hold photos: with 12, 0 and 5 photos the owner
    // counts 2. The left join keeps albums whose owner is not in tblFacebook.
    QString sql
        = QStringLiteral("SELECT f.strFullName AS Name, f.strFaceBookID, "
                         "SUM(CASE WHEN a.AlbumPhoto_Count > 0 THEN 1 ELSE 0 END) AS Count "
                         "FROM tblAlbums a LEFT JOIN tblFacebook f ON a.AlbumOwner = f.strFaceBookID ");
    QVariantList params;
    if (!strCurrentOwner.isEmpty() && strCurrentOwner != QLatin1String("All")) {
        // The name is bound, not pasted in, and its own wildcards are escaped so that they match
        // literally. The closing space keeps GROUP BY apart from the clause.
        sql += QStringLiteral("WHERE f.strFullName LIKE ?") + LikeEscapeClause + QLatin1Char(' ');
        params << QStringLiteral("%") + EscapeSqlText(strCurrentOwner, true) + QStringLiteral("%");
    }
    sql += QStringLiteral("GROUP BY f.strFaceBookID, f.strFullName ");
    // Drops owners who count 0. The total stays the same either way, as they would add nothing to
    // it.
    if (suppressZero)
        sql += QStringLiteral("HAVING Count > 0 ");
    sql += QStringLiteral("ORDER BY Name");
    const platform::RecordSet rs = objConnection->query(sql, params);
    for (const QVector<QVariant> &row : rs.rows())
        lngTotalAlbumCount += row.value(2).toInt();
}
