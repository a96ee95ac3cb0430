#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "album_browser/AlbumListing.h"
#include "album_browser/AlbumPage.h"
#include "album_browser/PhotoTable.h"
#include "facebook/clsFacebook.h"
#include "foundation/ModalHold.h"
#include "platform/ZephButton.h"
#include "shell/AlbumBrowserControl.h"

class QFrame;
class QLabel;
class QTimer;
class AlbumDownload;
class ctlUnicodeCombo;
class FriendsGrid;
class UploadService;
class WebAlbumExporter;

namespace platform {
class BrowserHost;
class ctDropMenu;
class ctFrame;
class ctImage;
class ctMeter;
} // namespace platform

// The album browser: the control that fills the middle of the main window.
// Two bands of buttons, combos and labels above the album page (a browser
// view) or the friends grid in its place, a banner, the waiting notice, the
// progress frame, the Dropbox panel and the drop-down menus.
//
// The members are grouped by area, and each area's code lives in its own
// source file: set-up and the busy switch (ctlFriendAlbum.cpp), the album
// page (ctlFriendAlbumPage.cpp), owners, loading and paging
// (ctlFriendAlbumOwners.cpp), toolbar, menus, zoom and progress frame
// (ctlFriendAlbumToolbar.cpp), layout, banner and colours
// (ctlFriendAlbumLayout.cpp). Whose albums are listed and how far (owner,
// view type, paging, what an answer means) is the AlbumListing the control
// is: the widgets show what the listing decides.
class ctlFriendAlbum : public QWidget, public AlbumBrowserControl, public AlbumListing {
    Q_OBJECT

public:
    // The design size of the control, in twips.
    static constexpr int kWidth = 13020;
    static constexpr int kHeight = 9000;

    static inline const QString PleaseWait = QStringLiteral("Please wait. Looking For Latest Albums...");
    static inline const QString PoorConnection
        = QStringLiteral("It seems that there is a poor or no Internet connection. Please try again later.");
    static inline const QString AlbumOpen = QStringLiteral(
        "Oops. It seems like an Album is open. Please close it first, and come back to carry on.");
    static inline const QString CannotWrite
        = QStringLiteral("Cannot write file in ctlFriendAlbum - WriteUnicodeTextFile.");

    // programClient gives the program's Facebook client (the one behind the
    // shell's objFacebook), which the control asks for albums.
    ctlFriendAlbum(QWidget *parent, std::function<clsFacebook *()> programClient);
    ~ctlFriendAlbum() override;

    // ---- Host interface and busy switch (ctlFriendAlbum.cpp) -------------------------

    QWidget *widget() override { return this; }
    void SetParent(QWidget *host) override;
    QWidget *hostForm() const { return m_host; }
    bool IsInitialized() override { return m_IsInitialized; }
    void UserControlInitialize() override;
    void oFacebook(FacebookClient *client) override;
    clsFacebook *oFacebook() const { return m_oFacebook; }
    void UserControlTerminate() override;
    void EnableDisableControls(bool blnEnable) override;
    void EnableDisable(bool blnEnable) override;
    // The foundation's WriteUnicodeTextFile for the control's own files: a
    // failure shows CannotWrite. True when the file was written.
    bool WriteUnicodeTextFile(const QString &path, const QString &text);
    // Writes the shown album page to Resources/LastSession.html, without
    // any access token. True when written.
    bool SaveSession();

    // The dialog-cancel slot the theme and Kalido dialogs answer into.
    bool Cancel() const { return m_Cancel; }
    void Cancel(bool value) { m_Cancel = value; }

    // How long a page wait lasts before set-up goes on without it.
    void setPageWaitLimit(int milliseconds) { m_pageWaitMs = milliseconds; }

    // ---- Album page (ctlFriendAlbumPage.cpp) -----------------------------------------

    void RenderOnlineAlbums(const QString &sXML);
    void ApplyAlbumTheme();
    void FocusAlbumPage();
    // A key pressed in the page (the page itself already cancelled the keys
    // the browser must not act on).
    void odoc_onkeydown(int keyCode, bool ctrl);
    // The page's click and context-menu dispatch: the command Hidden1 held.
    bool odoc_onclick(const QString &hidden1);
    bool odoc_oncontextmenu(const QString &hidden1);
    // A favourite album: a stored album of that id with a subject.
    static bool IsFavouriteAlbum(const QString &aid);
    // The values the hidden spans of the cell of that album id (the
    // tagged-photos cell: owner id) hold.
    AlbumPage::CellValues cellValues(const QString &id) const { return m_cellValues.value(id); }
    bool hasCell(const QString &id) const { return m_cellValues.contains(id); }

    // ---- Owners, loading and paging (ctlFriendAlbumOwners.cpp) ------------------------

    void CallCboAlbumOwnerChange(const QString &strAlbumOwner) override;
    void SetDisplayFriend(const QString &strFriendID);
    void SetCountLabel(qint32 intFriendCount);
    void EnableMoreLabel(bool blnVal);
    void GetTotalAlbumCount();
    // The select markup BuildFriendsSelectHtml kept.
    QString friendsSelectHtml() const { return m_friendsSelectHtml; }
    // The watchdog's interval (30000 ms).
    void setQueryWatchdogInterval(int milliseconds);

    void btnGo_Click();
    void btnFriendsPages_Click();
    void btnFriendsAccessGo_Click();
    void btnLikeUs_Click();
    void lblShowNext_Click();
    void lblShowNext_MouseDown(Qt::MouseButton button);
    void UCCboFriendsList_KeyUp(int keyCode);
    void UCCboFriendsNotAccessed_KeyUp(int keyCode);
    void tmrStartLoading_Timer();
    void tmrCheckQuery_Timer();

    void m_oFacebook_AlbumInfoQueried();
    void m_oFacebook_AlbumInfoRecieved(const QString &sXML);
    void m_oFacebook_AlbumSearchRecieved(const QString &sXML);
    void m_oFacebook_AlbumLoadComplete();
    void m_oFacebook_AlbumUpdateCancelled();

    // Whether the friends grid stands in the album page's place.
    bool friendsGridShown() const;

    // ---- Toolbar, menus, zoom and progress frame (ctlFriendAlbumToolbar.cpp) ----------

    void SetZoom() override;
    platform::ctMeter *ProgressBar() override { return pbr1; }
    QLabel *ProgressStatus() override { return lblPbrCaption; }
    void CheckProgressCaption();
    void DisableTimer();
    void FillToolsMenu();
    void FillSortMenu();
    void cmdOptionsMenu_Click();
    void ctOptionsDropMenu_ItemClick(int item);
    void btnSort_Click();
    void ctDropMenu2_ItemClick(int item);
    // The progress frame's Cancel: asks, then stops the activity.
    void btnProgressCancel_Click();
    // The progress frame's close button: stops without asking.
    void btnProgressClose_Click();
    void Timer1_Timer();
    // The count label: its Tag, and the caption whose change shows or hides
    // the label, its line and "More".
    QString lblAlbumCountTag() const { return m_countTag; }
    void setAlbumCountTag(const QString &tag) { m_countTag = tag; }
    void setAlbumCountCaption(const QString &caption);
    // Writes "Showing Albums: " and n the three-step way.
    void writeAlbumCount(qint32 n);
    // The hold an activity that shows the progress frame takes; Cancel releases it.
    ModalHold &progressHold() { return m_progressHold; }

    // ---- Photo table, album download and import (ctlFriendAlbumDownload.cpp) ----------

    // arrPhotos: the photos of the one album the control acts on.
    QList<PhotoRow> &arrPhotos();
    void DownloadPhotoXML(const QString &sXML);
    void FillDownloadArrFavPhoto(const QString &sAlbumKey);
    // Reads the imported page of that stored album; false after an error
    // (the table is then as far as the read got).
    bool ReadImportedWebAlbum(const QString &sAlbumKey, qint32 lPhotoCount, bool blnResize, qint32 &lFirst);
    // Saves every photo of one album into a folder the user picks.
    void DownloadAlbum(const QString &sAid, const QString &sPid);
    // Takes an exported page back as an imported album (the user picks one
    // when path is empty); the album's number or 0.
    qint32 ImportWebAlbumFile(const QString &path);
    // The download engine (its end signal, for callers that wait on it).
    AlbumDownload &albumDownload();

    // ---- Stored-album views (ctlFriendAlbumStored.cpp) ---------------------------------
    // View 1 favourite albums by subject, 2 favourite photos, 4 imported
    // pages. No road of the program enters them yet; Refresh, "More" and the
    // subject list continue them.

    void ShowFavouriteAlbums();
    void ShowFavouritePhotos();
    void ShowImportedWebAlbums();
    // Draws the next page of the view shown; false when nothing was drawn
    // (an empty first page or a page that did not load).
    bool RenderFavouriteAlbums();
    QString BuildSubjectSelectHtml();
    void FillSubjectCombo();
    // Enter in the page's subject list: lists that subject.
    void m_oSubjectSelectList_onkeypress();
    // The subject list took the page's focus: it takes the keyboard focus too.
    void m_oSubjectSelectList_onfocusin();
    // A new subject chosen in the list lists nothing until Enter.
    void m_oSubjectSelectList_onchange() { }
    // The favourites menu's items for the stored views; nothing shows the menu.
    void FillFavouritesMenu();
    void FillWebAlbumsMenu();
    void UCCboSubjectList_Change(int index);
    QString NewRenameSubject() const { return m_NewRenameSubject; }
    void NewRenameSubject(const QString &value) { m_NewRenameSubject = value; }
    qint32 SaveToAlbumID() const { return m_SaveToAlbumID; }
    void SaveToAlbumID(qint32 value) { m_SaveToAlbumID = value; }
    QString MergeHTMLChildID() const { return m_MergeHTMLChildID; }
    void MergeHTMLChildID(const QString &value) { m_MergeHTMLChildID = value; }
    QString NewMergeFileName() const { return m_NewMergeFileName; }
    void NewMergeFileName(const QString &value) { m_NewMergeFileName = value; }
    bool DeleteAfterMerger() const { return m_DeleteAfterMerger; }
    void DeleteAfterMerger(bool value) { m_DeleteAfterMerger = value; }
    // ---- Album page commands and album actions (ctlFriendAlbumCommands.cpp) -----------

    void FillAlbumActionsMenu();
    void FillTaggedActionsMenu();
    void FillLocalActionsMenu();
    // The chosen item of the album or tagged-photo actions menu.
    void ctActionsDropMenu_ItemClick(int item);
    // Opens one album in the album viewer, after a wait that lets the viewer
    // it replaces go.
    void OpenAlbumForPrint(const QString &sAid);
    void setOpenAlbumWait(int milliseconds) { m_openWaitMs = milliseconds; }

    // ---- Album update and refresh (ctlFriendAlbumUpdate.cpp) -------------------------

    void btnUpdate_Click();
    void UpdateAlbums();
    void btnRefresh_Click();
    // Deru: back to the albums of all friends.
    void btnHome_Click();
    void m_oFacebook_AlbumUpdateCompleted();
    // The shown text when an update this control started ends without whole lists.
    static inline const QString UpdateFailed = QStringLiteral(
        "Your Friends/Pages could not be updated from Facebook. The ones stored before are kept. "
        "Please try again later.");

    // ---- Kalido shows (ctlFriendAlbumKalido.cpp) --------------------------------------

    // The show of an album (or, in tagged mode, of the listed owner's tagged
    // photos); the browser is given back at once when no show maker is installed.
    void ViewKalido(const QString &sAid, const QString &sPid, const QString &sGameFormat);
    // The slideshow of a stored album (tblAlbums' lngAlbumID): its imported
    // page or its stored photos. No menu offers it.
    void DancePackageFromDatabase(const QString &sAlbumID);
    // Drops the local-photos menu at the mouse cursor; its item starts the local road.
    void cmdLocalPhotos_Click();
    void ctLocalDropMenu_ItemClick(int item);
    // The hidden upload picker.
    void cmdUpload_Click();

    // ---- Web album page export (ctlFriendAlbumExport.cpp) ------------------------------
    // The export properties (set by the options and header/footer dialogs),
    // HeaderFooter and ExportHTMLAlbum go to the export the installed maker
    // makes for this control. Without a maker the properties are dropped,
    // HeaderFooter opens nothing and ExportHTMLAlbum gives the interface back.

    void SaveLocation(const QString &value);
    void CancelShare(bool value);
    void IncludeCaption(bool value);
    void IncludeComment(bool value);
    void lngHeaderBackColor(qint32 value);
    void lngHeaderForeColor(qint32 value);
    void lngFooterBackColor(qint32 value);
    void lngFooterForeColor(qint32 value);
    void StrHeaderLine1(const QString &value);
    void StrHeaderLine2(const QString &value);
    void StrFooterText(const QString &value);
    void StrHeaderAlign(const QString &value);
    void strHeaderFont1(const QString &value);
    void strHeaderFont2(const QString &value);
    void StrFooterAlign(const QString &value);
    void StrLogoPath(const QString &value);
    void strLogo(const QString &value);
    void blnHeaderFooterCancel(bool value);
    void IncludeUserProfile(bool value);
    void IncludeColorTheme(bool value);
    void HeaderFooter();
    // Exports one album (or, for the tagged-photos cell, the owner's tagged
    // photos) as a web page; the caller has disabled the interface.
    void ExportHTMLAlbum(const QString &sAid, const QString &sPid);
    // The control's export, made on first use; nullptr while no maker is installed.
    WebAlbumExporter *webAlbumExporter();

    // ---- Layout, banner and colours (ctlFriendAlbumLayout.cpp) -----------------------

    // The places the layout pass gives the parts, in twips, for a control of
    // W x H twips.
    struct Arrangement {
        QRect topBand;
        QRect secondBand;
        QRect page; // the album page and the friends grid
        int bannerLeft = 0;
        int likeUsLeft = 0;
        int moreLeft = 0;
        int setThemeLeft = 0;
        int imgThemeLeft = 0;
        int countLineX = 0;
        int countLabelLeft = 0;
        QRect fraNone;
        QRect progressFrame;
        QRect dropboxPanel;
    };
    static Arrangement arrange(int W, int H, int countLabelWidth);
    void ArrangeControls();
    void ApplyThemeColors();
    void SetToolTips();
    // Loads the banner (the set-up's last step); false when it never completed.
    bool loadBanner();
    void lblSetTheme_Click();

    // ---- Controls --------------------------------------------------------------------

    platform::ctFrame *fraLiveCaption = nullptr;
    platform::ctFrame *fraDropdownBand = nullptr;
    platform::ZephButton btnHome;
    platform::ZephButton btnFriendsPages;
    platform::ZephButton cmdLocalPhotos;
    platform::ZephButton cmdUpload;
    platform::ZephButton cmdOptionsMenu;
    platform::ZephButton btnLikeUs;
    platform::ZephButton btnGo;
    platform::ZephButton btnRefresh;
    platform::ZephButton btnFriendsAccessGo;
    platform::ZephButton btnUpdate;
    platform::ZephButton btnSort;
    platform::ZephButton btnFilterClear;
    platform::BrowserHost *WbAd = nullptr;
    platform::BrowserHost *vwrSocialMessages = nullptr;
    FriendsGrid *ctlFriends1 = nullptr;
    QLabel *lblAlbumCount = nullptr;
    QFrame *lnCount = nullptr;
    QLabel *lblShowNext = nullptr;
    QLabel *lblSubject = nullptr;
    ctlUnicodeCombo *UCCboSubjectList = nullptr;
    QFrame *lnSubjectSep = nullptr;
    QLabel *lblDropdownCaption = nullptr;
    ctlUnicodeCombo *UCCboFriendsList = nullptr;
    QFrame *LineFriendsSep = nullptr;
    QLabel *lblFriendsPagesAccess = nullptr;
    ctlUnicodeCombo *UCCboFriendsNotAccessed = nullptr;
    QLabel *imgTheme = nullptr;
    QLabel *lblSetTheme = nullptr;
    platform::ctFrame *fraNone = nullptr;
    QLabel *lblNoneMsg = nullptr;
    QLabel *lblPlsWait = nullptr;
    platform::ctFrame *fraProgressBar = nullptr;
    platform::ctFrame *fraPbrTitle = nullptr;
    QLabel *lblUpdateCaption = nullptr;
    platform::ZephButton btnProgressClose;
    platform::ctMeter *pbr1 = nullptr;
    QLabel *lblPbrCaption = nullptr;
    platform::ZephButton btnProgressCancel;
    platform::ctFrame *fraDropbox = nullptr;
    QLabel *lblDropboxTitle = nullptr;
    QLabel *lblDropboxMessage = nullptr;
    QLabel *lblDropboxStatus = nullptr;
    platform::ctDropMenu *ctActionsDropMenu = nullptr;
    platform::ctDropMenu *ctLocalDropMenu = nullptr;
    platform::ctDropMenu *ctOptionsDropMenu = nullptr;
    platform::ctDropMenu *ctDropMenu2 = nullptr;
    platform::ctDropMenu *mnuFavFilterOptions = nullptr;
    QTimer *tmrStartLoading = nullptr;
    QTimer *tmrCheckQuery = nullptr;
    QTimer *Timer1 = nullptr;

    // ---- State -----------------------------------------------------------------------

    // The Dropbox client, made on first use while online (nullptr without a maker).
    std::unique_ptr<UploadService> oUploadService;
    UploadService *uploadService();
    // The listing's state (lngViewType, strCurrentOwner, paging) is AlbumListing's.
    AlbumPage::State page;
    QString strActionLink;
    QString strActionID;
    bool blnCancelActivity = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    // The buttons, menus and client events of the commands, update and theme parts.
    void connectAlbumCommands();
    void RecordOwnerAccess(const QString &ownerId);
    void viewKalido(const QString &sAid, const QString &sPid, const QString &sGameFormat);
    bool startAlbumUpdate();
    void openThemeDialog();
    void buildProgressFrame();
    void buildDropboxPanel();
    platform::ZephButton makeButton(QWidget *parent, const QString &name, const platform::PropertyBag &bag,
        int left, int top, int width, int height);
    void connectClient();
    // The owner-combo refill; answers the hidden select's markup.
    QString BuildFriendsSelectHtml();
    void showAlbumPage();
    void showAccessControls(bool show);
    void showWaiting();
    void requestAlbums(const QString &owner);
    void setHostButtons(bool enable);
    void setToolbar(bool enable, bool optionsMenu, bool upload);
    void lblAlbumCount_Change();
    void renderAnswer(const AlbumPage::AlbumAnswer &answer);
    void finishAnswer();
    void accessDateGo();

    std::function<clsFacebook *()> m_programClient;
    QPointer<clsFacebook> m_oFacebook;
    QPointer<QWidget> m_host;
    bool m_IsInitialized = false;
    bool m_Cancel = false;
    int m_pageWaitMs = 10000;
    int m_openWaitMs = 2000;
    QString m_friendsSelectHtml;
    QString m_countTag;
    bool m_setThemeLeftPress = false;
    QPoint m_dragGrab;
    ModalHold m_progressHold;
    // An update this control started is waiting for its end.
    bool m_albumUpdateRunning = false;
    void albumUpdateStopped();
    void endAlbumUpdate(bool announceFailure);
    void stopProgressActivity();
    // The progress and busy verbs the adapters below share (ctlFriendAlbumProgress.h).
    template <class Host>
    class ProgressVerbs;
    QHash<QString, AlbumPage::CellValues> m_cellValues;
    // The download's view of the control and the engine, children of the control.
    class DownloadHost;
    DownloadHost *m_downloadHost = nullptr;
    QString m_NewRenameSubject;
    qint32 m_SaveToAlbumID = 0;
    QString m_MergeHTMLChildID;
    QString m_NewMergeFileName;
    bool m_DeleteAfterMerger = false;
    bool m_restoringSubject = false;
    // Calls the subject list's focus-in handler when the list is the page's
    // focused element (after a click or Tab in the favourite albums' page).
    void subjectListFocusCheck();
    AlbumDownload *m_albumDownload = nullptr;
    // The web album page export and its view of the control.
    class ExportAdapter;
    struct ExportParts;
    std::shared_ptr<ExportParts> m_export;
    // The Kalido package and its view of the control, made on first use.
    class KalidoAdapter;
    struct KalidoParts;
    std::shared_ptr<KalidoParts> m_kalido;
    KalidoParts &kalido();
    void connectKalido();
};
