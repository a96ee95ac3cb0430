#pragma once

#include <functional>

#include <QString>

class QWidget;
class ctlFriendAlbum;

// The friends and pages grid (ctlFriends) as the album browser drives it: it
// takes the album page's place while the user browses friends and pages.
// The grid installs a maker; without one the album browser has no grid and
// the grid's buttons show nothing.
class FriendsGrid {
public:
    virtual ~FriendsGrid() = default;

    // The grid's widget, placed by the album browser's layout (its Visible).
    virtual QWidget *widget() = 0;
    // The album browser the grid calls back (SetDisplayFriend, SetCountLabel,
    // EnableMoreLabel, EnableDisableControls, Refresh).
    virtual void OParent(ctlFriendAlbum *parent) = 0;
    virtual QString strCurrentMode() const = 0;
    virtual void strCurrentMode(const QString &mode) = 0;
    // Starts the grid's paging again from its first batch.
    virtual void SetInitialValue() = 0;
    // Shows all stored friends and pages.
    virtual void blnLoadAllFriends(bool value) = 0;
    virtual void LoadFriendsWithDateFilter(const QString &filter) = 0;
    // The next batch of tiles ("More").
    virtual void GenerateFriendList() = 0;
    virtual void RefreshDocument() = 0;
    // Closes the grid's record set (the exit road).
    virtual void UserControlTerminate() = 0;

    using Factory = std::function<FriendsGrid *(QWidget *parent)>;
    static void install(Factory factory);
    // A new grid inside parent (which owns its widget), or nullptr without a maker.
    static FriendsGrid *create(QWidget *parent);
};
