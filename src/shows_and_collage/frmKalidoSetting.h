#pragma once

#include <functional>

#include <QColor>
#include <QDialog>

#include "foundation/DialogChrome.h"
#include "shows_and_collage/KalidoShow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class ctFrame;
}

// "Customize": the choices of one Kalido show, opened by the package
// builders just before they write it. OK hands the choices back and, with
// "Update the above in Settings" ticked, stores them as the defaults; Close
// hands back nothing. A game opens it in its compact form (music only).
class frmKalidoSetting : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 5595;
    static constexpr int kHeight = 6090;
    static constexpr int kCompactHeight = 2610;
    static inline const QString DefaultTitle = QStringLiteral("Ravo&trade; LUMORA PRESENTS KALIDO&trade;");
    static inline const QString Line2 = QStringLiteral("Line 2");
    static inline const QString NoFileMessage = QStringLiteral("Please select an appropriate file.");

    // The object whose Cancel OK and Close set; released when the window unloads.
    using CancelSlot = std::function<void(bool)>;
    static void ParentObject(CancelSlot parent);
    // The window's own Cancel, for a caller that makes the window its own parent.
    static bool Cancel();
    static void Cancel(bool value);

    // Fills the window from the seven values, shows it modally and copies the
    // results back into them however it closed; blnExpand picks the full form.
    static void Load(KalidoOptions &values, bool blnExpand);

    // The open window while Load runs (tests), else null.
    static frmKalidoSetting *current();

    // OK, Close and Restore Default, as their buttons do.
    void cmdOK_Click();
    void btnClose_Click();
    void btnUseDefault_Click();
    void btnBrowseMusic_Click();
    void btnImageFile_Click();
    void btnColor_Click();

    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblCaption = nullptr;
    platform::ZephButton btnClose;
    QWidget *fraCont = nullptr;
    QWidget *fraBottom = nullptr;
    QLabel *lblCustomizecaption = nullptr;
    QCheckBox *chkMusic = nullptr;
    QLineEdit *txtMusicFile = nullptr;
    platform::ZephButton btnBrowseMusic;
    QCheckBox *chkImage = nullptr;
    QRadioButton *rdoImage = nullptr;
    QLineEdit *txtImageFile = nullptr;
    platform::ZephButton btnImageFile;
    QRadioButton *rdoColor = nullptr;
    QLabel *lblThemeColor = nullptr;
    platform::ZephButton btnColor;
    QCheckBox *chkCaption = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *optAlbumPhoto = nullptr;
    QRadioButton *optMyPhoto = nullptr;
    QLabel *Label60 = nullptr;
    QLabel *lblTitle = nullptr;
    QLineEdit *UCtxtDesc1 = nullptr;
    QLineEdit *UCtxtDesc2 = nullptr;
    QCheckBox *chkSetAsDefault = nullptr;
    platform::ZephButton cmdOK;
    platform::ZephButton btnUseDefault;

    // The music and picture paths (the check boxes' Tag).
    QString musicTag;
    QString imageTag;
    QColor themeColor() const { return m_themeColor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    frmKalidoSetting();
    ~frmKalidoSetting() override;

    platform::ZephButton commandButton(
        QWidget *parent, const QString &name, const QString &caption, int left, int top, int width, int height);
    void fill(const KalidoOptions &values, bool blnExpand);
    void applyEnabling();
    void setThemeColor(const QColor &colour);
    void setParentCancel(bool value);

    KalidoOptions m_results;
    QColor m_themeColor = Qt::white;
    platform::ControlError m_loadError;
};
