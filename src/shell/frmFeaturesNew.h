#pragma once

#include <QDialog>

#include "foundation/DialogChrome.h"

// The welcome picture the main window's more-information button opens
// modally. A left click on the picture opens the maker's home page in the
// default browser and leaves the picture open; Esc and the close button unload it.
class frmFeaturesNew : public QDialog {
    Q_OBJECT

public:
    // The design size, in twips.
    static constexpr int kWidth = 13500;
    static constexpr int kHeight = 7875;

    frmFeaturesNew();

    static frmFeaturesNew &instance();
    static bool isLoaded();

    // Empty unless the button library could not be loaded; the window then does not open.
    const platform::ControlError &loadError() const { return m_loadError; }

    // Shows the window modally; a window that could not be loaded logs that instead.
    int exec() override;

    platform::ZephButton btnClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Key preview: the window sees every key before the control that has the focus.
    void previewKeys(QWidget *widget);
    // True when the key was the window's to handle.
    bool Form_KeyUp(QKeyEvent *event);

    QPixmap m_picture;
    platform::ControlError m_loadError;
};
