#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "album_browser/FriendsGrid.h"
#include "album_browser/FriendsGridPage.h"

class QLabel;
namespace platform {
class BrowserHost;
}

// The friends and pages grid (ctlFriends): the stored friends, pages and the
// account itself as picture tiles, seven to a row, fifty at a time, in random
// order, optionally only those whose albums were (or were not) visited lately.
// A tile's click hands its id to the album browser.
class ctlFriendsGrid : public QWidget, public FriendsGrid {
    Q_OBJECT

public:
    explicit ctlFriendsGrid(QWidget *parent);
    ~ctlFriendsGrid() override;

    QWidget *widget() override { return this; }
    void OParent(ctlFriendAlbum *parent) override { m_parent = parent; }
    QString strCurrentMode() const override { return m_mode; }
    void strCurrentMode(const QString &mode) override { m_mode = mode; }
    void SetInitialValue() override { m_state.tileCount = 0; }
    void blnLoadAllFriends(bool value) override;
    void LoadFriendsWithDateFilter(const QString &strDayFilter) override;
    void GenerateFriendList() override;
    void RefreshDocument() override;
    void UserControlTerminate() override;

    // The page's click: the command the tile wrote into Hidden1.
    bool odoc_onclick(const QString &hidden1);

    qint32 tileCount() const { return m_state.tileCount; }
    qsizetype rowCount() const { return m_rows.size(); }
    // How long the page may take to load before the batch is given up.
    void setPageWaitLimit(int milliseconds) { m_pageWaitMs = milliseconds; }

    platform::BrowserHost *wbFriends = nullptr;
    QWidget *fraNone = nullptr;
    QLabel *lblPlsWait = nullptr;
    QLabel *lblNoneMsg = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void openRecordset(const QString &sql, const QVariantList &params);
    void reportCounts();
    bool writePage(const QString &path);

    QPointer<ctlFriendAlbum> m_parent;
    QString m_mode;
    bool m_loadAll = false;
    bool m_open = false;
    QList<FriendsGridPage::Profile> m_rows;
    qsizetype m_next = 0;
    FriendsGridPage::State m_state;
    int m_pageWaitMs = 10000;
};
