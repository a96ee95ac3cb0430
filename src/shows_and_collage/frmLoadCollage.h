#pragma once

#include <functional>

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include "foundation/CollageSurface.h"
#include "shell/HostCollage.h"
#include "shows_and_collage/ctCollage.h"

class clsCollageMaker;
class clsFacebook;

// The collage part of the hidden host window (frmLoad): the canvas, the photo
// cells, the caption layer, the branding line and the logo, the loader with
// its 500 ms timer, the handler that fits each photo into its cell on a
// colour of the palettes, and the composition and outputs of the finished
// picture. The host window never shows it, so the surface is a model: cells
// are rectangles in twips with their pictures, drawn with QPainter at 15
// twips a pixel.
class frmLoadCollage : public QObject, public HostCollage, public CollageSurface {
    Q_OBJECT

public:
    struct Cell {
        QRect rect; // twips, inside the canvas
        qint32 backColor = 0;
        bool visible = false;
        QImage picture; // the cell's composed picture; null until its photo is drawn
    };

    // Outputs that leave the program, replaceable by tests.
    struct Outputs {
        // Sets the desktop picture; false when no desktop answered.
        std::function<bool(const QString &path)> setWallpaper;
        // Shows the print preview of the file modally.
        std::function<void(const QString &path)> printPreview;
        // Told of each bitmap written, with its picture (may stay empty).
        std::function<void(const QString &bitmap, const QImage &picture)> bitmapWritten;
    };

    frmLoadCollage();
    ~frmLoadCollage() override;

    void setMaker(clsCollageMaker *maker) { m_maker = maker; }
    void setOutputs(const Outputs &outputs);
    // The client the share dialog is handed.
    void setFacebookSource(std::function<clsFacebook *()> source) { m_facebook = std::move(source); }
    // Where the logo comes from when the picture is composed and none is held.
    void setLogoSource(std::function<QImage()> source) { m_logo = std::move(source); }
    // The maker's web address shown in the branding line.
    QString brandingText() const;

    // HostCollage
    void CurrentImage(qint32 index) override;
    // The local-photo slideshow's own road; not part of the collage.
    void GetLocalPhotos(QFileDialog &comDlg) override;
    qint32 currentImage() const { return m_CurrentImage; }

    // CollageSurface
    void setTimer2Enabled(bool enabled) override;
    void RemoveAllControls() override;
    bool timer2Enabled() const { return Timer2.isActive(); }

    // The layout (set by the collage model).
    void loadCell(const QRect &twips, qint32 backColor);
    const QList<Cell> &pbCollage() const { return m_cells; }
    // How many cells hold a photo that was drawn.
    int drawnCells() const;
    qint32 picContBackColor = 0;
    int picContWidth = 10800;
    int picContHeight = 10800;
    qint32 pbReDrawBackColor = 0x404040;
    qint32 pbTempBackColor = 0;
    qint32 cellTemplateBackColor = 0;
    QString lblCollageMsgCaption = QStringLiteral("Enter text here...");
    int lblCollageMsgLeft = 0;
    int lblCollageMsgWidth = 10800;
    int lblCollageMsgTop = 0;
    // The label's height in twips (Calibri 24, one line).
    static int lblCollageMsgHeight();
    int lblBrandingWidth = 10800;
    static constexpr int lblBrandingLeft = 15;
    static constexpr int lblBrandingTop = 10470;
    // The caption layer, as captured from the options dialog's caption editor.
    QImage pbCollageText;
    QImage pbLogo;
    // Restores the colours of the cell template, the canvas and the scratch pictures.
    void restoreSurface(qint32 photoBackColor, qint32 canvasColor);

    // Composes the finished picture: canvas and branding, caption layer, the
    // visible cells with their outlines, and the logo unless left out.
    QImage DrawFinalImage(bool blnNoLogo) const;
    // Composes, saves and delivers the collage to the chosen outputs.
    void SaveImage(const QString &sFilename);
    // The mail output: nothing is sent.
    void SendCollageToOutlook(const QString &path);

    ctCollage ctCollageLoader;
    QTimer Timer2;

    // The implementation the program installed, or nullptr.
    static frmLoadCollage *instance();
    static void install(frmLoadCollage *surface);

private:
    void Timer2_Timer();
    void ctCollage_PictureLoaded(int index);
    void ctCollage_LoadFailed();
    void nextCell();
    qint32 cellColour();
    // Paints the canvas's own rendering: its colour and the branding line.
    void CaptureControlImage(QImage &dst) const;
    Cell *currentCell();

    clsCollageMaker *m_maker = nullptr;
    QList<Cell> m_cells;
    qint32 m_CurrentImage = -1;
    qint32 intCollageColorDownIndex = 0;
    bool m_collageRunning = false;
    Outputs m_outputs;
    std::function<clsFacebook *()> m_facebook;
    std::function<QImage()> m_logo;
};
