// The stored-album views: favourite albums by subject, favourite photos and
// imported pages, drawn from tblAlbums into the album page.
#include "album_browser/ctlFriendAlbum.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include "album_browser/AlbumBrowserGlobals.h"
#include "album_browser/StoredAlbumPage.h"
#include "foundation/AppState.h"
#include "foundation/ShellHelpers.h"
#include "foundation/WindowHelpers.h"
#include "foundation/ctlUnicodeCombo.h"
#include "platform/BrowserHost.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"

// Lists albums stored in the database in the same browser page, one screenful at a time. The three
// Show methods pick view type 1, 2 or 4 through openStoredView and then call
// RenderFavouriteAlbums, which queries, loads a skeleton if strPageKey is empty, and appends the
// cells by script. In view 1 the page also holds a subject list, whose choice travels back through
// asynchronous scripts into strSubjectFilter and starts a new drawing. Waits inside the drawing
// can run other events, so a WaitGuard is tested after them before members are touched.
void ctlFriendAlbum::ShowFavouriteAlbums()
{
    openStoredView(1, strOwnerFilter);
    RenderFavouriteAlbums();
}

void ctlFriendAlbum::ShowFavouritePhotos()
{
    openStoredView(2, strOwnerFilter);
    RenderFavouriteAlbums();
}

void ctlFriendAlbum::ShowImportedWebAlbums()
{
    openStoredView(4, strOwnerFilter);
    RenderFavouriteAlbums();
}

QString ctlFriendAlbum::BuildSubjectSelectHtml()
{
    return StoredAlbumPage::BuildSubjectSelectHtml(StoredAlbumPage::Subjects());
}

void ctlFriendAlbum::FillSubjectCombo()
{
    // Emptied first, so that filling the combo again doesn't double its subjects.
    UCCboSubjectList->ClearList();
    // The cargo, not the visible text, becomes the filter in UCCboSubjectList_Change, so "
    // --All--" filters as "All".
    UCCboSubjectList->setListCargo(UCCboSubjectList->AddItem(QStringLiteral(" --All--")), QStringLiteral("All"));
    for (const auto &[value, text] : StoredAlbumPage::Subjects())
        UCCboSubjectList->setListCargo(UCCboSubjectList->AddItem(text), value);
}

void ctlFriendAlbum::UCCboSubjectList_Change(int index)
{
    strSubjectFilter = UCCboSubjectList->ListCargo(index);
    ShowFavouriteAlbums();
}

void ctlFriendAlbum::m_oSubjectSelectList_onkeypress()
{
    if (m_restoringSubject || lngViewType != 1)
        return;
    // The list's value and place, read from the page when Enter was pressed in it.
    vwrSocialMessages->runScript(
        QStringLiteral("(function(){var s=document.getElementById('SubjectList');"
                       "if(!s||document.activeElement!==s)return null;return [s.value, s.selectedIndex];})()"),
        [this](const QVariant &answer) {
            const QVariantList pair = answer.toList();
            // The script answers null if the list is absent or not focused, which gives an empty
            // list here and fails the size test. View and busy state are checked again because the
            // answer arrives later than the key press.
            if (pair.size() != 2 || lngViewType != 1 || blnBusy)
                return;
            const int index = pair.at(1).toInt();
            const QString subject = pair.at(0).toString();
            // Out of the page's answer first: the new page loads in a wait of its own.
            QTimer::singleShot(0, this, [this, index, subject] {
                // Checked once more, as the view or busy state can change between the answer and
                // this queued call.
                if (lngViewType != 1 || blnBusy)
                    return;
                strSubjectFilter = subject;
                const platform::WaitGuard guard {this};
                ShowFavouriteAlbums();
                if (!guard)
                    return;
                m_restoringSubject = true;
                // The redraw loaded a new document with a new list, so the chosen place is put
                // back by index: 3 becomes s.selectedIndex=3. If the subject had no albums the
                // page is blank, and the script's if(s) makes this do nothing.
                vwrSocialMessages->runScript(
                    QStringLiteral("(function(){var s=document.getElementById('SubjectList');if(s)s.selectedIndex=%1;})()")
                        .arg(index));
                m_restoringSubject = false;
            });
        });
}

void ctlFriendAlbum::m_oSubjectSelectList_onfocusin()
{
    // A page without the list (another view, or one still loading) is left as it is.
    if (lngViewType != 1 || !vwrSocialMessages || !vwrSocialMessages->isVisible())
        return;
    // Two steps are needed: the widget takes the keyboard focus in the window, then the script
    // moves the focus inside the document to the list.
    vwrSocialMessages->view()->setFocus(Qt::OtherFocusReason);
    vwrSocialMessages->runScript(
        QStringLiteral("(function(){var s=document.getElementById('SubjectList');if(s)s.focus();})()"));
}

void ctlFriendAlbum::subjectListFocusCheck()
{
    if (lngViewType != 1 || !vwrSocialMessages)
        return;
    // The page is asked where its focus is, and the reply comes in the callback; the list is
    // focused from there, not on return from this method.
    vwrSocialMessages->runScript(
        QStringLiteral("(function(){var s=document.getElementById('SubjectList');"
                       "return !!s&&document.activeElement===s;})()"),
        [this](const QVariant &focused) {
            if (focused.toBool())
                m_oSubjectSelectList_onfocusin();
        });
}

void ctlFriendAlbum::FillFavouritesMenu()
{
    ApplyDropMenuStyle(*mnuFavFilterOptions);
    // FillWebAlbumsMenu fills this same menu object, so the item numbers differ between the two: 1
    // and 2 here, 6 and 5 there.
    mnuFavFilterOptions->AddItem(QStringLiteral(" Show My Favorite Albums"), 1);
    mnuFavFilterOptions->AddItem(QStringLiteral(" Show My Favorite Photos"), 2);
}

void ctlFriendAlbum::FillWebAlbumsMenu()
{
    ApplyDropMenuStyle(*mnuFavFilterOptions);
    mnuFavFilterOptions->AddItem(QStringLiteral(" Show Ravo HTML Files"), 6);
    mnuFavFilterOptions->AddItem(QStringLiteral(" Import Ravo HTML File..."), 5);
}

// Returns true if cells were drawn and the control survived. False covers an empty listing as well
// as a failed query, file write or page load; blnEmptyListing marks the empty case.
bool ctlFriendAlbum::RenderFavouriteAlbums()
{
    EnableDisableControls(false);
    // Declared before the scope guard that refers to it, so it is still alive when that one runs
    // on the way out.
    const platform::WaitGuard guard {this};
    // Every way out, an empty or unreadable listing included, gives the controls
    // back, unless the control itself went away during a wait.
    const auto giveBack = qScopeGuard([this, &guard] {
        if (guard)
            EnableDisableControls(true);
    });
    fraNone->hide();
    QCoreApplication::processEvents();
    if (!guard)
        return false;

    bool ok = false;
    const QList<StoredAlbumPage::StoredAlbum> albums
        = StoredAlbumPage::OpenFavouritesQuery(lngViewType, strPageKey, strSubjectFilter, byteSortOrder, &ok);
    // A failed query leaves the page, the count and the cell values untouched, because they are
    // reset further down.
    if (!ok)
        return false;

    // An empty key means the first page. With a key set, the skeleton and the earlier cells are
    // kept and the new ones follow them.
    if (strPageKey.isEmpty()) {
        page.lngCellCount = 0;
        blnEmptyListing = false;
        m_cellValues.clear();
        if (albums.isEmpty()) {
            // The old albums are cleared by loading a blank page, and the wait lets that finish
            // before its body style is set.
            vwrSocialMessages->navigate(QUrl(QStringLiteral("about:blank")));
            vwrSocialMessages->waitUntilComplete(m_pageWaitMs);
            if (!guard)
                return false;
            vwrSocialMessages->setBodyStyle(QStringLiteral("border-width"), QStringLiteral("0"));
            lblShowNext->setEnabled(false);
            blnMoreAvailable = false;
            blnEmptyListing = true;
            fraNone->show();
            fraNone->raise();
            lblPlsWait->hide();
            lblNoneMsg->setText(StoredAlbumPage::emptyMessage(lngViewType, strCurrentOwner));
            lblNoneMsg->adjustSize();
            // Centred across the frame and raised above the middle by 365 twips. A 100 pixel label
            // in a 400 pixel frame lands at x = 150, which is why adjustSize comes first.
            lblNoneMsg->move((fraNone->width() - lblNoneMsg->width()) / 2,
                (fraNone->height() - lblNoneMsg->height()) / 2 - platform::tw(365));
            lblNoneMsg->show();
            lblAlbumCount->setStyleSheet(QStringLiteral("color: #3B5999;"));
            setAlbumCountCaption(QStringLiteral("Showing Albums: 0"));
            return false;
        }
        const QString file = strDataPath + QStringLiteral("HTMLText/a.html");
        // Views other than 1 get an empty string, so their page has no subject list and the
        // scripts that look for one find nothing.
        const QString select = lngViewType == 1 ? BuildSubjectSelectHtml() : QString();
        if (!WriteUnicodeTextFile(
                file, StoredAlbumPage::skeleton(lngViewType, strDataPath, strResourcePath, select))) {
            return false;
        }
        vwrSocialMessages->loadFile(file);
        // Bounded: a page that never completes gives the interface back.
        const bool loaded = vwrSocialMessages->waitUntilComplete(m_pageWaitMs);
        // Deleted before either test below, so the temporary file is removed whether the load
        // succeeded, timed out or the control went away.
        ShellDeleteFile(file, false);
        if (!guard)
            return false;
        if (!loaded)
            return false;
    }

    // Whether more follow: the next page's query, from the last album of this one.
    const QString nextKey = albums.isEmpty() ? strPageKey : QString::number(albums.last().Albummodified);
    // The following page is queried in full just to see whether it has rows. An empty result for
    // this page skips that query and means nothing follows.
    blnMoreAvailable
        = !albums.isEmpty() && !StoredAlbumPage::OpenFavouritesQuery(lngViewType, nextKey, strSubjectFilter, byteSortOrder).isEmpty();

    clsFacebook *client = m_oFacebook;
    const QString graphBase = platform::Settings::value(QStringLiteral("Facebook/GraphBase"));
    // Stored albums can be drawn without a client: the token is then empty and ownerName returns
    // an empty name.
    const QString token = client ? client->AccessToken() : QString();
    QHash<QString, QString> names;
    StoredAlbumPage::Input input;
    input.viewType = lngViewType;
    input.resourcePath = strResourcePath;
    input.moreAvailable = blnMoreAvailable;
    input.isFavourite = &ctlFriendAlbum::IsFavouriteAlbum;
    // Names are kept for the length of this call, so an owner with several albums is looked up
    // once. The lambdas refer to locals and are valid just while this function runs.
    input.ownerName = [&](const StoredAlbumPage::StoredAlbum &album) {
        if (!client)
            return QString();
        auto found = names.constFind(album.AlbumOwner);
        if (found != names.constEnd())
            return *found;
        const QString name = client->GetFBAccountName(album.AlbumOwner, false);
        names.insert(album.AlbumOwner, name);
        return name;
    };
    input.graphCover = [&](const StoredAlbumPage::StoredAlbum &album) {
        return graphBase + QLatin1Char('/') + album.object_id + QStringLiteral("/picture?type=small&access_token=")
            + token;
    };
    // The count so far goes in with the albums: 0 on a first page, where it was reset above, or
    // the number of cells already drawn when adding to a page.
    const StoredAlbumPage::Result result = StoredAlbumPage::compose(albums, page.lngCellCount, input);
    for (const auto &[id, values] : result.cellValues)
        m_cellValues.insert(id, values);
    pageDrawn(result.pageKey);
    vwrSocialMessages->runScript(AlbumPage::batchScript(result.batch));
    vwrSocialMessages->setBodyStyle(QStringLiteral("border-width"), QStringLiteral("0"));

    lblAlbumCount->setStyleSheet(QStringLiteral("color: #3B5999;"));
    setAlbumCountCaption(QStringLiteral("Showing Albums: ") + QString::number(page.lngCellCount));
    QCoreApplication::processEvents();
    // processEvents may have destroyed the control, in which case the caller must be told false
    // and no member may be read.
    if (!guard)
        return false;
    return true;
}
