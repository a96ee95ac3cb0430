// The album page: drawing an album-list answer, the cell colours, focus and keys.
#include "album_browser/ctlFriendAlbum.h"

#include <QCoreApplication>
#include <QLabel>
#include <QUrl>

#include "album_browser/AlbumBrowserGlobals.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/ShellHelpers.h"
#include "foundation/WindowHelpers.h"
#include "foundation/ctlUnicodeCombo.h"
#include "platform/BrowserHost.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctFrame.h"

// Draws an album-list answer into the browser page and passes that page's Enter and Tab keys on to
// the subject list. RenderOnlineAlbums parses the text and renderAnswer does the rest: palette
// first, then a new skeleton page if the client's offset is 0, then the composed cells, sent in as
// one script. The palette and cell count in page, and the values in m_cellValues, outlast a call,
// so an answer with a non-zero offset adds to what is already drawn.
void ctlFriendAlbum::ApplyAlbumTheme()
{
    page.strPalette = AlbumPage::palette(OptionCache.sTheme, OptionCache.blnChessBoard,
        OptionCache.sChessColor1, OptionCache.sChessColor2, page.strPalette);
}

bool ctlFriendAlbum::IsFavouriteAlbum(const QString &aid)
{
    if (!objConnection)
        return false;
    const platform::RecordSet rs = objConnection->query(
        QStringLiteral("SELECT lngAlbumID FROM tblAlbums WHERE AlbumID = ? AND subject_id <> 0"), {aid});
    // A query that failed to open counts as "not a favourite", the same as one that found no row.
    return rs.isOpen() && !rs.eof();
}

void ctlFriendAlbum::RenderOnlineAlbums(const QString &sXML)
{
    if (sXML.isEmpty())
        return;
    renderAnswer(AlbumPage::parseAlbumAnswer(sXML));
}

void ctlFriendAlbum::renderAnswer(const AlbumPage::AlbumAnswer &answer)
{
    ApplyAlbumTheme();
    // Without a parsed answer or a client the drawn page stays as it is; just the palette has been
    // refreshed by then.
    if (!answer.parsed || !m_oFacebook)
        return;
    fraNone->hide();

    const qint32 offset = m_oFacebook->OffSet();
    // Offset 0 starts a new listing: the old cell values go and a fresh skeleton is loaded. With
    // an offset of 25, say, this block is skipped and the cells join the page already there.
    if (offset == 0) {
        blnEmptyListing = false;
        m_cellValues.clear();
        const QString file = strDataPath + QStringLiteral("HTMLText/a.html");
        if (!WriteUnicodeTextFile(file, AlbumPage::skeleton(strDataPath)))
            return;
        vwrSocialMessages->loadFile(file);
        // The wait can let other events run, and one of them may destroy this control. The guard
        // is tested before members are used again; the file is deleted first because that needs
        // just the local path.
        const platform::WaitGuard guard {this};
        vwrSocialMessages->waitUntilComplete(m_pageWaitMs);
        ShellDeleteFile(file, false);
        if (!guard)
            return;
    }

    blnRestoringOwnerList = true;
    UCCboFriendsList->setListIndex(lngOwnerListIndex);
    blnRestoringOwnerList = false;

    QHash<QString, QString> names;
    clsFacebook *client = m_oFacebook;
    const QString graphBase = platform::Settings::value(QStringLiteral("Facebook/GraphBase"));
    const QString pictureBase = platform::Settings::value(QStringLiteral("Facebook/GraphPictureBase"));
    const QString token = client->AccessToken();

    AlbumPage::Input input;
    input.look.theme = OptionCache.sTheme;
    input.look.chessBoard = OptionCache.blnChessBoard;
    input.look.fontColour = OptionCache.SFontColor;
    input.look.resourcePath = strResourcePath;
    input.offset = offset;
    input.currentOwner = strCurrentOwner;
    input.viewType = lngViewType;
    // GetFBAccountName runs once per id in a call, since several albums can share an owner; an
    // empty name is remembered too. The lambda holds names and client by reference, so input must
    // not outlive this function.
    input.ownerName = [&](const QString &id) {
        auto found = names.constFind(id);
        if (found != names.constEnd())
            return *found;
        const QString name = client->GetFBAccountName(id, false);
        names.insert(id, name);
        return name;
    };
    input.isFavourite = &ctlFriendAlbum::IsFavouriteAlbum;
    input.ownerPicture = [&](const QString &id) {
        return pictureBase + QLatin1Char('/') + id + QStringLiteral("/picture?type=normal");
    };
    input.coverAddress = [&](const AlbumPage::AlbumEntry &album) {
        return graphBase + QLatin1Char('/') + album.objectId
            + QStringLiteral("/picture?type=small&access_token=") + token;
    };
    // Reading the request also clears it, so one cancel stops one compose and doesn't carry over
    // into the next.
    input.cancelled = [this] {
        if (!blnCancelActivity)
            return false;
        blnCancelActivity = false;
        return true;
    };

    const AlbumPage::Result result = AlbumPage::compose(page, answer, input);
    // Merged, not replaced: cells from earlier answers keep their values, and an id that comes
    // again takes the newer ones.
    for (const auto &[id, values] : result.cellValues)
        m_cellValues.insert(id, values);
    pageDrawn(result.pageKey);
    if (offsetFollowsCells())
        client->OffSet(result.offset);
    // Must come before the caption is set, because setAlbumCountCaption ends by reading this tag;
    // "0" there hides the label, its line and lblShowNext.
    if (result.newPage && result.count == 0)
        m_countTag = QStringLiteral("0");

    vwrSocialMessages->runScript(AlbumPage::batchScript(result.batch));

    lblAlbumCount->setStyleSheet(QStringLiteral("color: #3B5999;"));
    setAlbumCountCaption(QStringLiteral("Showing Albums: ") + QString::number(page.lngCellCount));
    m_countTag = QString::number(page.lngCellCount);

    // Focus goes to the owner list if the batch names no row to scroll to. The combo's inner list
    // widget is preferred, with the combo itself as the fallback.
    if (result.batch.scrollRowId.isEmpty())
        byteSetFocus(UCCboFriendsList->listWidget() ? UCCboFriendsList->listWidget() : UCCboFriendsList);
    QCoreApplication::processEvents();
}

void ctlFriendAlbum::FocusAlbumPage()
{
    if (vwrSocialMessages && vwrSocialMessages->isVisible())
        vwrSocialMessages->focusDocument();
}

void ctlFriendAlbum::odoc_onkeydown(int keyCode, bool ctrl)
{
    // The page cancels Ctrl+K, L, N, O, F5 and Backspace itself (declared at
    // creation); every other key is the browser's, except Enter in the
    // favourite albums' subject list, and Tab, which may move the page's
    // focus onto that list.
    Q_UNUSED(ctrl);
    if (keyCode == 13 && lngViewType == 1)
        m_oSubjectSelectList_onkeypress();
    else if (keyCode == 9)
        subjectListFocusCheck();
}
