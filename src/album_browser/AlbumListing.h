#pragma once

#include <optional>

#include <QString>
#include <QtGlobal>

#include "album_browser/AlbumPage.h"

// Whose albums the album browser lists and how far: the owner filter's
// meaning, the view type, paging ("More", the page key, the last answer's
// count) and what an album answer means. It holds no widget and asks no one:
// the control tells it what happened and asks it what to do, so every rule
// here can be tried without a display or a web engine.
//
// The control (ctlFriendAlbum) is a listing, so these members are the
// control's own names as well.
class AlbumListing {
public:
    // ---- State ----------------------------------------------------------------------

    // 0 online albums of all friends, all pages or one owner; 1 favourite
    // albums; 2 favourite photos; 3 search; 4 imported web albums; 5 online
    // albums of a comma-separated owner list.
    qint32 lngViewType = 0;
    // "Friends", "Pages", a Facebook id, a comma list, or "All" in the stored views.
    QString strCurrentOwner = QStringLiteral("Friends");
    // 1 by title, 2 by last update.
    quint8 byteSortOrder = 2;
    // A further page exists; "More" takes it whenever the controls are enabled.
    bool blnMoreAvailable = false;
    // Paging key of the listing; empty for a first page.
    QString strPageKey;
    // The owner combo entry the page selects when it is rebuilt (0 all friends, 1 all pages).
    qint32 lngOwnerListIndex = 0;
    // True while the page puts lngOwnerListIndex back into the owner combo.
    bool blnRestoringOwnerList = false;
    // The last mouse button pressed on "More" was the right one.
    bool blnShowNextRightClick = false;
    // The album actions act on the tagged-photos cell of the owner listed.
    bool blnTaggedMode = false;
    // The favourite albums' subject ("All" for every subject).
    QString strSubjectFilter;
    qint32 intStoredPageSize = 50;
    // Number of albums in the last album-list answer, as decimal text.
    QString strLastAlbumCount;

    // Search text of the comma-list search.
    QString SearchQry() const { return m_SearchQry; }
    void SearchQry(const QString &value) { m_SearchQry = value; }

    // ---- Owners ---------------------------------------------------------------------

    // "Friends" and "Pages" list everyone's albums rather than one owner's.
    static bool isAllListing(const QString &owner);
    // The friends grid's mode for an entry of the access-date combo (empty for "Select").
    static QString accessMode(int index);
    // Choosing the owner already listed (online, album page shown) keeps the listing.
    bool keepsListing(const QString &ownerFilter, bool friendsGridShown) const;
    // Starts the listing of the owner chosen (the caller puts the client's
    // offset back to 0): the owner, view type and page key are set, and the
    // owner to ask the client for comes back.
    QString beginOwnerChange(const QString &ownerFilter, const QString &albumOwner);
    // The owner the client is asked for the next page of an online listing.
    QString ownerToRequest(const QString &ownerFilter) const;

    // What the owner change leaves enabled: Update always, "More" when one
    // owner's last answer was full (no value: "More" stays as it is).
    struct AfterOwnerChange {
        bool updateEnabled = true;
        std::optional<bool> moreEnabled;
    };
    AfterOwnerChange afterOwnerChange(const QString &ownerFilter) const;
    // "More" is worth offering after an answer of that count: more than 50.
    static bool fullPage(const QString &lastAlbumCount);

    // ---- Answers and paging ---------------------------------------------------------

    // The client asks for at most 51 albums: a 51st means a further page.
    static constexpr qsizetype AlbumsAsked = 51;
    // A comma list pages by this many rows.
    static constexpr qint32 OwnerListStep = 4999;

    // A whole answer of count albums was drawn.
    void albumAnswerDrawn(qsizetype count);
    // The comma-list search answer with only the albums whose name and
    // description both hold the search text; no value when it did not come
    // whole. Taking it offers "More".
    static std::optional<QString> filterSearchAnswer(const QString &sXML, const QString &searchText);
    void searchAnswerDrawn() { blnMoreAvailable = true; }
    // A page was drawn with that key (empty: the key stays); whether the
    // client's offset follows the cells drawn (a comma list pages by its own step).
    void pageDrawn(const QString &pageKey);
    bool offsetFollowsCells() const { return lngViewType != 5; }

    // What "More" does in the view shown.
    enum class NextPage { Online, OwnerList, Stored, Nothing };
    NextPage nextPage() const;

    // ---- Stored views and sorting ---------------------------------------------------

    // Opens stored view 1, 2 or 4 at its first page; strOwnerFilter becomes "All".
    void openStoredView(qint32 viewType, QString &ownerFilter);
    // A sort order chosen in the Sort menu (1 or 2; false for any other
    // item): the listing starts again for the owner chosen.
    bool chooseSortOrder(int item, const QString &ownerFilter);

private:
    QString m_SearchQry;
};
