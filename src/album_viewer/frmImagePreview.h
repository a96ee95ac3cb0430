#pragma once

#include <functional>

#include <QDialog>
#include <QPointer>

#include "album_viewer/ImagePreview.h"
#include "platform/ZephButton.h"

class QFrame;
class QLabel;
namespace platform {
class BrowserHost;
class ctDropMenu;
class ctFrame;
} // namespace platform

// The photo preview: one photo of the album open in the album viewer, at
// full size, with a heading above it and its caption below it. The viewer
// drives it; its step buttons and its "Show on Facebook" link call the
// viewer back. It can print the photo or order a print of it.
class frmImagePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int RestoredWidth = 10000;
    static constexpr int RestoredHeight = 7000;
    // How long a load of the preview page may take.
    static constexpr int PageWaitMs = 15000;

    frmImagePreview();
    ~frmImagePreview() override;

    static frmImagePreview &instance();
    static bool isLoaded();
    static frmImagePreview *ifLoaded();
    static void unload();

    void SetParent(ImagePreviewParent *parent) { m_parent = parent; }
    void intCurrentPhoto(int index);
    void intPhotoCnt(int count);
    void LoadImagePreview(const QString &strPhotoCaption, const QString &strImageURL, const QString &strImageTooltip);

    // Writes the shown page's whole markup to "LastSession.html" in the
    // Resources folder (nothing calls it; kept for looking into a page).
    void SaveSession();
    // Writes the text as UTF-16, replacing the file; a failure is reported.
    bool WriteUnicodeTextFile(const QString &path, const QString &text);

    // The preview page for a heading, a photo address and its caption: the
    // heading shown as text, the caption as text with its "<br/>" breaks.
    static QString PreviewPage(
        const QString &dataPath, const QString &heading, const QString &imageUrl, const QString &caption);

    // Printing the page with the print dialog; replaceable for the tests.
    using PrintRunner = std::function<void(platform::BrowserHost &page, QWidget *owner)>;
    static void setPrintRunner(PrintRunner runner);

    bool isMaximised() const { return m_maximised; }
    // Closed by the user: the window goes away once its close is processed.
    bool isClosed() const { return m_closed; }
    QString photoUrl() const { return m_photoUrl; }

    // The controls, for the tests.
    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblTitle = nullptr;
    platform::ZephButton btnMinimize;
    platform::ZephButton btnMaximize;
    platform::ZephButton btnClose;
    platform::ctFrame *fraBottom = nullptr;
    platform::ZephButton btnPrev;
    platform::ZephButton btnNext;
    platform::ZephButton btnPrint;
    QLabel *lblShowAll = nullptr;
    platform::ctFrame *ctFrame1 = nullptr;
    platform::BrowserHost *WBViewer = nullptr;
    QFrame *Shape1 = nullptr;
    platform::ctDropMenu *ctPrintMenu = nullptr;

    void btnPrev_Click();
    void btnNext_Click();
    void btnPrint_Click();
    void btnMaximize_Click();
    void btnMinimize_Click();
    void lblShowAll_Click();
    // Chooses a print menu item by number (1 order prints, 2 local).
    void ctPrintMenu_ItemClick(int item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SetToolTips();
    void WritePreviewPage(const QString &heading, const QString &url, const QString &caption);
    void RestoreWindowSize();
    void MaximizeToWorkArea();
    void FillPrintMenu();
    void PrintPhoto();
    void OrderPrintOfPhoto();
    void toggleMaximised();
    void arrange();
    bool offlineRefusal();

    ImagePreviewParent *m_parent = nullptr;
    int m_currentPhoto = 0;
    int m_photoCount = 0;
    QString m_photoUrl;
    bool m_maximised = false;
    bool m_stepping = false;
    bool m_closed = false;
};

// The preview as the album viewer sees it: the default instance of the window.
class ImagePreviewWindow final : public ImagePreview {
public:
    void SetParent(ImagePreviewParent *parent) override;
    void intPhotoCnt(int count) override;
    void intCurrentPhoto(int index) override;
    void LoadImagePreview(const QString &heading, const QString &address, const QString &caption) override;
    void Show() override;
    bool isShown() const override;
    void Unload() override;
};
