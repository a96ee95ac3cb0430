#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include "foundation/DialogChrome.h"

class QLabel;
class QScrollArea;

namespace platform {
class ctFrame;
}

// The preview of a finished collage before its prints are ordered: the
// picture at the preview's full height (scrolled across when wider), a click
// on it opens the file in the desktop's program for it, "Refresh Preview"
// reads the file again after such an edit, and the order button hands the
// file to the print-order window.
class frmPrintOrvanto : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 6750;
    static constexpr int kHeight = 7410;

    frmPrintOrvanto();
    ~frmPrintOrvanto() override;

    QString FileName() const { return m_FileName; }
    void setFileName(const QString &path);

    // Sets the file, shows the window modally and unloads it when it closes.
    static void showFor(const QString &path);

    // The preview page's handling, as the user reaches it.
    void preview_Click();
    void Label2_Click();
    void cmdPrintOrvanto_Click();
    // Whether the preview lets the key through (the browser's own navigation keys are kept out).
    static bool previewKeyPasses(int key, Qt::KeyboardModifiers modifiers);
    // The picture the preview shows now, and its tooltip.
    QImage shownPicture() const { return m_picture; }
    QString pictureToolTip() const;

    platform::ctFrame *ctFrame2 = nullptr;
    QLabel *lblCaption = nullptr;
    platform::ZephButton ctButton1;
    platform::ctFrame *ctFrame0 = nullptr;
    QScrollArea *WBPreview = nullptr;
    QLabel *picture = nullptr;
    QLabel *Label2 = nullptr;
    platform::ctFrame *fraBottom = nullptr;
    platform::ZephButton cmdPrintOrvanto;
    platform::ZephButton cmdCancel;

    const platform::ControlError &loadError() const { return m_loadError; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Builds the preview from the file as it now is on disk.
    void buildPage(const QString &toolTip);

    QString m_FileName;
    QImage m_picture;
    bool m_doubleClicked = false;
    platform::ControlError m_loadError;
};
