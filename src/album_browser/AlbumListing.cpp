/*
 * Keeps the listing's owner, view type, page key and last answer count, and turns them into what
 * to request next and which controls to enable. An owner change starts in beginOwnerChange, which
 * resets the paging and returns the owner to request; albumAnswerDrawn and pageDrawn then record
 * what was drawn. afterOwnerChange relies on that recorded count, while nextPage goes by the view
 * type alone.
 */
#include "album_browser/AlbumListing.h"

#include <sstream>

#include <pugixml.hpp>

#include "foundation/modMain.h"

bool AlbumListing::isAllListing(const QString &owner)
{
    return owner == QLatin1String("Friends") || owner == QLatin1String("Pages");
}

QString AlbumListing::accessMode(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("NOT30");
    case 2:
        return QStringLiteral("ACCESS30");
    case 3:
        return QStringLiteral("ACCESS7");
    case 4:
        return QStringLiteral("TODAY");
    default:
        return QString();
    }
}

bool AlbumListing::keepsListing(const QString &ownerFilter, bool friendsGridShown) const
{
    return lngViewType == 0 && ownerFilter == strCurrentOwner && !friendsGridShown;
}

QString AlbumListing::beginOwnerChange(const QString &ownerFilter, const QString &albumOwner)
{
    // Set before ownerToRequest runs below, since that reads strCurrentOwner. An empty filter is
    // stored as it is, yet the request becomes "Friends".
    strCurrentOwner = ownerFilter;
    strPageKey.clear();
    lngViewType = albumOwner.contains(QLatin1Char(',')) ? 5 : 0;
    if (ownerFilter.isEmpty() || strCurrentOwner == QLatin1String("Friends"))
        lngOwnerListIndex = 0;
    else if (strCurrentOwner == QLatin1String("Pages"))
        lngOwnerListIndex = 1;
    return ownerToRequest(ownerFilter);
}

QString AlbumListing::ownerToRequest(const QString &ownerFilter) const
{
    // An empty filter wins even while strCurrentOwner is still "Pages".
    if (ownerFilter.isEmpty() || strCurrentOwner == QLatin1String("Friends"))
        return QStringLiteral("Friends");
    if (strCurrentOwner == QLatin1String("Pages"))
        return QStringLiteral("Pages");
    return strCurrentOwner;
}

AlbumListing::AfterOwnerChange AlbumListing::afterOwnerChange(const QString &ownerFilter) const
{
    AfterOwnerChange after;
    // The empty filter needs its own test because isAllListing is false for an empty owner.
    if (isAllListing(strCurrentOwner) || ownerFilter.isEmpty())
        return after;
    if (strLastAlbumCount == QLatin1String("0")) {
        after.updateEnabled = false;
        // A count such as "30" matches neither branch, so moreEnabled keeps no value.
        after.moreEnabled = false;
    } else if (fullPage(strLastAlbumCount)) {
        after.moreEnabled = true;
    }
    return after;
}

bool AlbumListing::fullPage(const QString &lastAlbumCount)
{
    // "51" passes and "50" does not; an empty count reads as 0.
    return AlbumPage::leadingNumber(lastAlbumCount) >= AlbumsAsked;
}

void AlbumListing::albumAnswerDrawn(qsizetype count)
{
    strLastAlbumCount = QString::number(count);
    blnMoreAvailable = count == AlbumsAsked;
}

std::optional<QString> AlbumListing::filterSearchAnswer(const QString &sXML, const QString &searchText)
{
    pugi::xml_document doc;
    const QByteArray utf8 = sXML.toUtf8();
    // An error_response root passes too, so such an answer comes back as text and not as nullopt.
    const bool whole = !sXML.isEmpty() && doc.load_buffer(utf8.constData(), size_t(utf8.size()))
        && AlbumPage::isAlbumAnswerRoot(doc.document_element().name());
    if (!whole)
        return std::nullopt;
    // The matches are collected before the loop starts, so removing an album does not shift the
    // iteration.
    for (const pugi::xpath_node &hit : doc.select_nodes("//album")) {
        pugi::xml_node album = hit.node();
        const QString description = QString::fromUtf8(album.child("description").text().get());
        const QString name = QString::fromUtf8(album.child("name").text().get());
        const auto holds = [&searchText](const QString &text) {
            // An empty field never matches, so an album without a description is dropped even when
            // its name holds the text.
            return !text.isEmpty() && containsTextNoCase(text, searchText);
        };
        if (!holds(name) || !holds(description))
            album.parent().remove_child(album);
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

void AlbumListing::pageDrawn(const QString &pageKey)
{
    // compose leaves the key empty when it drew no album cell; the earlier key then survives.
    if (!pageKey.isEmpty())
        strPageKey = pageKey;
}

AlbumListing::NextPage AlbumListing::nextPage() const
{
    switch (lngViewType) {
    case 0:
        return NextPage::Online;
    case 5:
        return NextPage::OwnerList;
    case 1:
    case 2:
    case 4:
        return NextPage::Stored;
    // The search view, 3, ends here.
    default:
        return NextPage::Nothing;
    }
}

void AlbumListing::openStoredView(qint32 viewType, QString &ownerFilter)
{
    strPageKey.clear();
    ownerFilter = QStringLiteral("All");
    // The favourite photos keep the owner listed before.
    if (viewType != 2)
        strCurrentOwner = QStringLiteral("All");
    lngViewType = viewType;
}

bool AlbumListing::chooseSortOrder(int item, const QString &ownerFilter)
{
    // Rejected before any member changes, so a false return leaves the listing untouched.
    if (item != 1 && item != 2)
        return false;
    byteSortOrder = quint8(item);
    strCurrentOwner = ownerFilter;
    strPageKey.clear();
    return true;
}
