#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "album_browser/HeaderFooterParent.h"
#include "album_viewer/ImagePreview.h"
#include "album_viewer/ViewerPage.h"
#include "facebook/clsFacebook.h"
#include "foundation/ProgressHost.h"
#include "foundation/clsFBCallback.h"
#include "platform/CreateControl.h"
#include "platform/ZephButton.h"

class AlbumViewerWindow;
class QFrame;
class QLabel;
class QMovie;

namespace platform {
class BrowserHost;
class ctCheck;
class ctDropMenu;
class ctFrame;
class ctMeter;
} // namespace platform

// The album viewer: one Facebook album as a page of thumbnails, with the
// selection that printing and ordering prints use. One default instance; the
// Facebook client sets its members, then shows it, which loads it.
class frmWebSlideShow : public QWidget,
                        public ImagePreviewParent,
                        public HeaderFooterParent,
                        public ProgressHost {
    Q_OBJECT

public:
    // The design size and the restored size, in twips.
    static constexpr int kDesignWidth = 11130;
    static constexpr int kDesignHeight = 9780;
    static constexpr int kRestoredHeight = 7245;

    frmWebSlideShow();
    ~frmWebSlideShow() override;

    static frmWebSlideShow &instance();
    static bool isLoaded();
    // Closes the loaded viewer, running its unload; nothing otherwise.
    static void unloadInstance();
    // What the Facebook client drives; installed by the composition root.
    static AlbumViewerWindow &viewerWindow();

    // ---- Members the opener sets ---------------------------------------------
    QString AlbumId;
    QString OwnerName;
    QString AlbumXML;
    QPointer<clsFacebook> oFacebook;
    QString SaveLocation;
    void setPhotoID(const QString &pid) { m_photoId = pid; }
    QString PhotoID() const { return m_photoId; }
    void setPhotoXML(const QString &xml);
    QString PhotoXML() const { return m_photoXml; }

    // Runs the load (page, title, adjacent albums) and shows the window.
    void Form_Load();

    // ---- Window members -----------------------------------------------------
    QString BuildAlbumTitle(bool titleOnly);
    void MaximizeToWorkArea();
    void RestoreWindowSize();
    void EnableDisableControls(bool enable);
    void SetToolTips();
    void layoutControls();

    // ProgressHost
    platform::ctMeter *ProgressBar() override;
    QLabel *ProgressStatus() override;

    // ---- The page -------------------------------------------------------------
    bool WritePageSkeleton(bool gridVariant);
    void BuildThumbnailGrid();
    void LoadThumbnailSet(int lastRowShown);
    // Writes text as UTF-16 with a byte-order mark; a failure shows "2".
    bool WriteUnicodeTextFile(const QString &path, const QString &text);
    static QString EscapeMarkup(const QString &text) { return ViewerPage::EscapeMarkup(text); }
    // A page head with the shipped style sheet inlined and the sizing
    // scripts, its script element left open (ViewerPage::pageHead).
    QString BuildPageHead();
    // Takes the element with that id out of the shown page, when it has one.
    void RemoveElementById(const QString &id);

    // The page's click: the command Hidden1 held.
    void odoc_onclick(const QString &hidden1Value);
    void ShowNextInImagePreview() override;
    void ShowPrevInImagePreview() override;
    // Opens the current photo's Facebook page.
    void ShowInFacebook() override;
    void PrintPreview();
    void AddCommentRow(const QString &key, const QString &commentText);

    void FindAdjacentAlbums();
    void RefreshPage();
    void ReadPhotoTags(const QString &answer);
    void HeaderFooter();
    void applyHeaderFooter(const HeaderFooterSettings &settings) override;

    // ---- Gallery export -------------------------------------------------------
    void btnGallery_Click();
    void ctDropMenu2_ItemClick(const QString &itemText);

    // ---- State ----------------------------------------------------------------
    QList<PhotoRow> arrPhotos;
    qint32 lngCurrentPhoto = 0;
    qint16 intShownCount = 0;
    qint32 lngLastRow = -1;
    qint16 intLastShownRow = 0;
    bool blnThumbnailView = false;
    bool blnViewerBusy = false;
    bool blnShowAll = false;
    bool blnCancelProgress = false;
    QString strOwnerId;
    QString strOwnerDisplayName;
    QString strAlbumTitle;
    QString strNextAlbumId;
    QString strPrevAlbumId;
    qint16 intMaximized = 0;
    // The content the page's "ShowNext" cell was given ("" when emptied), and
    // whether the page has the cell.
    QString showNextCellContent;
    bool hasShowNextCell = false;

    // Header and footer of an exported page.
    qint32 lngHeaderBackColor = 0xFFFFFF;
    qint32 lngHeaderForeColor = 0x808080;
    qint32 lngFooterBackColor = 0xFFFFFF;
    qint32 lngFooterForeColor = 0x808080;
    QString StrHeaderLine1;
    QString StrHeaderLine2;
    QString StrFooterText;
    QString StrHeaderAlign;
    QString StrFooterAlign;
    QString strHeaderFont1;
    QString strHeaderFont2;
    QString strLogo;
    QString StrLogoPath;
    bool blnHeaderFooterCancel = false;
    // Web-page options.
    bool CancelShare = false;
    bool IncludeUserProfile = false;
    bool IncludeCaption = false;
    bool IncludeComment = false;
    bool blnHoldForm = false;

    // ---- Controls -------------------------------------------------------------
    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblTitle = nullptr;
    platform::ZephButton btnClose;
    platform::ZephButton btnMaximize;
    platform::ZephButton btnMinimize;
    platform::ctFrame *fraHC = nullptr;
    QLabel *lblHC = nullptr;
    platform::ctFrame *fraBottom = nullptr;
    platform::ctCheck *chkSaveAll = nullptr;
    platform::ZephButton btnDownload;
    platform::ZephButton btnRefresh;
    QLabel *lblPhotoCount = nullptr;
    QLabel *lblShowNext = nullptr;
    QLabel *lblShowAll = nullptr;
    QFrame *Line2_1 = nullptr;
    QFrame *Line2_7 = nullptr;
    QFrame *Line2_6 = nullptr;
    platform::ZephButton btnUpdate;
    platform::ZephButton btnPrint;
    platform::ZephButton btnPrevAlbum;
    platform::ZephButton btnNextAlbum;
    platform::ZephButton btnGallery;
    platform::ZephButton btnAlbum;
    platform::ctDropMenu *ctPrintMenu = nullptr;
    platform::ctDropMenu *ctDropMenu2 = nullptr;
    platform::ctFrame *ctFrame1 = nullptr;
    QFrame *Shape1 = nullptr;
    platform::BrowserHost *WBViewer = nullptr;
    QLabel *fraLoading = nullptr;
    QMovie *gifPleaseWait = nullptr;
    platform::ctFrame *fraProgressBar = nullptr;
    platform::ctFrame *fraPbrTitle = nullptr;
    QLabel *lblCaption = nullptr;
    platform::ZephButton btnProgressClose;
    platform::ctFrame *fraPbMisc = nullptr;
    platform::ctMeter *pbr1 = nullptr;
    platform::ctFrame *ctFrame = nullptr;
    QLabel *lblPbrCaption = nullptr;
    platform::ZephButton btnProgressCancel;

    // Empty unless the button library could not be loaded.
    const platform::ControlError &loadError() const { return m_loadError; }

    // Bounds of the waits for the page (tests shorten them).
    static int pageWaitMs;
    static int scriptWaitMs;
    // The folder picker of the gallery export (tests answer it).
    using FolderPicker = std::function<QString(QWidget *owner, const QString &title, const QString &start)>;
    static FolderPicker folderPicker;

    // ---- Toolbar commands -------------------------------------------------------
    void btnDownload_Click();
    void FillPrintMenu();
    void ctPrintMenu_ItemClick(const QString &itemText);
    void OrderPrints();
    void chkSaveAll_Click();
    void SelectAllPhotos(bool select);
    void btnRefresh_Click();
    void lblShowNext_Click();
    void lblShowAll_Click();
    void btnUpdate_Click();
    void btnPrevAlbum_Click();
    void btnNextAlbum_Click();
    void btnPrint_Click();
    void btnAlbum_Click();
    // Bound of the wait for the saved page of View as Thumbnails (tests shorten it).
    static int thumbnailViewWaitMs;

    void btnProgressCancel_Click();
    void btnProgressClose_Click();
    void btnMaximize_Click();
    void lblPhotoCount_Change();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void placeButtons();
    void Form_Unload();
    void setSelectAll(int value);
    void setPhotoCountCaption(const QString &caption);
    void setShowLabelsEnabled(bool enabled);
    void showProgressPanel();
    void hideProgressPanel();
    void saveLivePage();
    // Show All saves the page once the browser has every row, without
    // holding the GUI thread while it gets there; Show All ends when the
    // last such save lands (or its time limit passes).
    void saveLivePageLater();
    void writeLivePage(const QString &html);
    void finishShowAll();
    void setShowNextCell(const QString &content);
    void WBViewer_DownloadComplete();
    void showPhotoInPreview(const QString &heading);
    void checkBoxRead(int index, const QVariantMap &state);
    void pump();
    void connectCommands();
    bool commandLabelClicked(QObject *watched, QEvent *event);
    void switchAlbum(const QString &albumId);

    QString m_photoId;
    QString m_photoXml;
    platform::ControlError m_loadError;
    FBCallbackHolder oClsGetTags;
    bool m_unloaded = false;
    bool m_loaded = false;
    int m_liveSavesPending = 0;
    int m_showAllNumber = 0;
};
