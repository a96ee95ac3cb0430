#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QString>

#include "foundation/DialogChrome.h"

class QComboBox;
class QFrame;
class QLabel;
class CollageCaptionEditor;
class clsCollageMaker;

namespace platform {
class ctCheck;
class ctFrame;
} // namespace platform

// The collage options window: photo number, caption with its font and
// colours, canvas, photo-back and border colours or a multicolour theme, the
// outputs, and whether the choices are remembered for the run. OK and the
// print-order button write the choices into the collage maker and capture the
// caption as a picture; Cancel and Close set the photo number to 0, which the
// maker takes as a cancellation.
class frmCollageAddText : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 10005;
    static constexpr int kHeight = 5370;
    static inline const QStringList Themes = {QStringLiteral("Classic"), QStringLiteral("Pastel"),
        QStringLiteral("Cool"), QStringLiteral("Warm"), QStringLiteral("Earth"), QStringLiteral("Vivid")};

    // The colour and font dialogs; tests answer them instead. nullopt is a cancel.
    using ColourPicker = std::function<std::optional<qint32>(QWidget *parent, const QString &title, qint32 preset)>;
    using FontPicker = std::function<std::optional<QFont>(QWidget *parent, const QFont &preset)>;
    static void setPickers(ColourPicker colour, FontPicker font);

    frmCollageAddText(clsCollageMaker &maker, int photoCount, QWidget *parent = nullptr);
    ~frmCollageAddText() override;

    // Shows the window modally over owner and unloads it when it closes.
    static void run(clsCollageMaker &maker, int photoCount, QWidget *owner);

    int PhotoCount() const { return m_PhotoCount; }

    // The user's roads through the window.
    void btnOK_Click();
    void cmdPrintOrvanto_Click();
    void btnCancel_Click();
    void cmdReset_Click();
    void btnTextColor_Click();
    void btnCanvasColor_Click();
    void btnBackColor_Click();
    void btnBackgroundColor_Click();
    void btnFont_Click();
    // The multicolour check ticked or unticked by a click of the user.
    void chkMultiColor_Click();
    // Writes the choices into the maker.
    void ApplyCollageSettings();
    void FillThemeCombo();

    // The colour a swatch label shows.
    static qint32 swatchColour(const QLabel *swatch);
    // The preview picture's number (1-6 a theme, 7 the sample photograph).
    int previewNumber() const { return m_previewNumber; }
    QFont captionFontHolder() const;
    const platform::ControlError &loadError() const { return m_loadError; }

    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblCaption = nullptr;
    platform::ZephButton btnClose;
    platform::ctFrame *ctFrame1 = nullptr;
    QLabel *lblHC = nullptr;
    CollageCaptionEditor *WBCollage = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cboCollage = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    platform::ZephButton btnTextColor;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    platform::ZephButton btnCanvasColor;
    QLabel *lblMsg = nullptr;
    QLabel *Label2 = nullptr;
    platform::ZephButton btnBackColor;
    QLabel *Label4 = nullptr;
    QLabel *Label3 = nullptr;
    platform::ZephButton btnBackgroundColor;
    platform::ctCheck *chkMultiColor = nullptr;
    QLabel *Label9 = nullptr;
    QComboBox *cboMulticolor = nullptr;
    platform::ctCheck *chkShowPhotoBorder = nullptr;
    QFrame *picCanvas = nullptr;
    QFrame *picPhoto = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *shpPhotoBorder = nullptr;
    QLabel *lblTextColor = nullptr;
    QLabel *lblTest = nullptr;
    platform::ZephButton btnFont;
    platform::ctCheck *chkSave = nullptr;
    platform::ctCheck *chkSetWallpaper = nullptr;
    platform::ctCheck *chkMSOutlook = nullptr;
    platform::ZephButton cmdPrintOrvanto;
    platform::ctFrame *fraBottom = nullptr;
    platform::ctCheck *chkRemember = nullptr;
    platform::ZephButton cmdReset;
    platform::ZephButton btnOK;
    platform::ZephButton btnCancel;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void Form_Load();
    void defaultState();
    void startMultiColour();
    void rememberedState();
    void photoNumberOne();
    void cboCollage_Click();
    void chkMultiColor_Change();
    void cboMulticolor_Click();
    void chkShowPhotoBorder_Change();
    void okOrPrint(bool print);
    void setSwatch(QLabel *swatch, qint32 colour);
    void setTextColour(qint32 colour);
    void setCanvasColour(qint32 colour);
    void setBorderColour(qint32 colour);
    void setPhotoBackColour(qint32 colour);
    void showPreview(int number);

    clsCollageMaker &m_maker;
    int m_PhotoCount = 0;
    int m_previewNumber = 7;
    bool m_closing = false;
    platform::ControlError m_loadError;
};

// The theme pictures: the 78 x 10 swatch strip of a palette's eight colours
// (1-6), and the 720 x 540 previews (1-6 a theme's grid, 7 a sample photograph).
QPixmap collageThemeSwatch(int number);
QPixmap collageThemePreview(int number);
