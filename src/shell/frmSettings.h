#pragma once

#include <QDialog>
#include <QMap>
#include <QPointer>

#include "foundation/DialogChrome.h"
#include "foundation/ProgressHost.h"
#include "platform/RecordSet.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class ctlUnicodeTextBox;
class FacebookClient;

namespace platform {
class ctCheck;
class ctFrame;
class ctMeter;
} // namespace platform

// "Settings and More": the options that persist between runs, and the
// refresh of the stored friends and pages. The main window opens it modally,
// on its first page unless LoadTab chose another. Only OK writes; the close
// buttons discard every change. While "Update Now" runs, the window is the
// Facebook client's caller window and shows the client's progress on its meter.
class frmSettings : public QDialog, public ProgressHost {
    Q_OBJECT

public:
    // The design size, in twips.
    static constexpr int kWidth = 8160;
    static constexpr int kHeight = 7395;

    // Menu indices, one per page.
    enum Page : qint16 { PageUpdate = 0, PageShare = 1, PageMusic = 2, PageAbout = 3, PageCustomizing = 12 };

    // The default title line 1, as stored (HTML-encoded).
    static inline const QString DefaultCaption = QStringLiteral("Ravo&trade; LUMORA PRESENTS KALIDO&trade;");
    // What title line 2 shows while it holds no title.
    static inline const QString Line2Placeholder = QStringLiteral("Line 2");
    // The swatch colour "Restore Default" puts in (stored as #800040).
    static constexpr qint32 DefaultThemeColour = 0x400080;

    frmSettings();
    ~frmSettings() override;

    // The one window, loaded on first use.
    static frmSettings &instance();
    static bool isLoaded();

    // Selects the page of a menu index (0, 12, 2, 1 or 3) as a click on its
    // menu button does. Another index is a caller error and changes nothing.
    void LoadTab(qint16 index);
    // The page shown, by its menu index.
    qint16 currentTab() const { return m_currentTab; }

    // The progress-host role: the meter pbr1.
    platform::ctMeter *ProgressBar() override { return pbr1; }

    void m_oFacebook_AlbumUpdateCompleted();
    void m_oFacebook_AlbumUpdateCancelled();

    // The value a title line is stored as: blanks trimmed, or the first 50
    // characters as typed when the trimmed text has 50 or more.
    static QString titleValue(const QString &typed);

    // The theme swatch's colour (a Windows colour value).
    qint32 themeColour() const { return m_themeColour; }
    void setThemeColour(qint32 colour);

    // Empty unless the button library could not be loaded; the window then does not open.
    const platform::ControlError &loadError() const { return m_loadError; }
    // Shows the window, modally or not; one that could not be loaded logs
    // that instead and is unloaded.
    int exec() override;
    void setVisible(bool visible) override;

    // From "Update Now" until the client's update event: the meter is shown
    // and no way out (Esc, the close box, the window manager) closes the
    // window, so the refresh is always watched to its end.
    bool isUpdating() const;
    void reject() override;

    // Title bar and bottom bar.
    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblCaption = nullptr;
    platform::ZephButton btnClose;
    platform::ZephButton btnUseDefault;
    platform::ZephButton btnAction0; // "OK", btnAction element 0
    platform::ZephButton cmdCancel;
    // The menu, by index.
    QMap<qint16, platform::ZephButton> btnMode;

    // Pages.
    platform::ctFrame *fraPrompt = nullptr;
    platform::ctFrame *fraKalido = nullptr;
    platform::ctFrame *fraMusic = nullptr;
    platform::ctFrame *fraShare = nullptr;
    platform::ctFrame *fraAboutHome = nullptr;

    // Update page.
    platform::ctCheck *chkUpdateAlbumsPrompt = nullptr;
    platform::ZephButton btnUpdate;
    platform::ctMeter *pbr1 = nullptr;

    // Customizing page.
    QLabel *lblMoreHC = nullptr;
    platform::ctCheck *chkKLMusic = nullptr;
    QLineEdit *txtKLMusicFile = nullptr;
    platform::ZephButton btnKLBrowseMusic;
    platform::ctCheck *chkKLImage = nullptr;
    QRadioButton *rdoImage = nullptr;
    QLineEdit *txtKLImageFile = nullptr;
    platform::ZephButton btnKLImageFile;
    QRadioButton *rdoColor = nullptr;
    QLabel *lblThemeColor = nullptr;
    platform::ZephButton btnColor;
    platform::ctCheck *chkKLCaption = nullptr;
    QRadioButton *optAlbumPhoto = nullptr;
    QRadioButton *optMyPhoto = nullptr;
    ctlUnicodeTextBox *UCtxtDesc1 = nullptr;
    ctlUnicodeTextBox *UCtxtDesc2 = nullptr;
    platform::ctCheck *chkCustomize = nullptr;

    // Music page.
    QLabel *lblMusicHC = nullptr;
    QLabel *lblMusicSite = nullptr;

    // Share page.
    QLabel *lblShareHC = nullptr;
    platform::ctCheck *chkShareDropbox = nullptr;

    // About page.
    QLabel *lblVersion = nullptr;
    QLabel *lblWebSite = nullptr;
    QLabel *lblAboutText = nullptr;

    // The full paths behind the two file fields (the Tag texts of "Use Music" and "Use Theme").
    QString musicPath() const { return m_musicTag; }
    QString themePath() const { return m_themeTag; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildUpdatePage();
    void buildCustomizingPage();
    void buildMusicPage();
    void buildSharePage();
    void buildAboutPage();
    platform::ctFrame *page(const QString &name, const QString &heading);
    platform::ZephButton commandButton(QWidget *parent, const QString &name, const QString &caption, int left,
        int top, int width, int height);
    platform::ctCheck *checkBox(
        QWidget *parent, const QString &name, const QString &caption, int left, int top);
    QRadioButton *optionButton(
        QWidget *parent, const QString &name, const QString &caption, int left, int top);
    QLineEdit *editField(QWidget *parent, const QString &name, int left, int top, int width);
    QLabel *text(QWidget *parent, const QString &name, const QString &text, int left, int top, int width);
    QLabel *linkLabel(QWidget *parent, const QString &name, const QString &address, int left, int top);

    void Form_Load();
    void LoadSettingsControls();
    void btnMode_Click(qint16 index);
    void setMenuEnabled(bool enabled);
    void setCommandButtonsEnabled(bool enabled);

    void chkUpdateAlbumsPrompt_Click();
    void chkKLMusic_Click();
    void chkKLImage_Click();
    // The theme state rule; withDefaultChoice adds its last step.
    void applyThemeState(bool withDefaultChoice);
    void applyThemeBrowseButtons();
    void UCtxtDesc2_FocusIn();
    void UCtxtDesc2_FocusOut();

    void btnKLBrowseMusic_Click();
    void btnKLImageFile_Click();
    void btnColor_Click();
    void btnUseDefault_Click();
    // Saves and closes; false when the save failed and the window stays open.
    bool btnAction_Click();
    void btnUpdate_Click();

    // The theme value to store: empty, the "#RRGGBB" colour or the picture path.
    QString themeValue() const;

    platform::ControlError m_loadError;
    QPointer<FacebookClient> m_oFacebook;
    platform::RecordSet m_rsOptions;
    bool m_promptAnswered = false;
    qint16 m_currentTab = PageUpdate;
    QString m_musicTag;
    QString m_themeTag;
    qint32 m_themeColour = 0xFFFFFF;
    QButtonGroup *m_themeGroup = nullptr;
    QButtonGroup *m_photoGroup = nullptr;
};
