#pragma once

#include <QDialog>

#include "foundation/DialogChrome.h"

class QLabel;

namespace platform {
class BrowserHost;
class ctFrame;
} // namespace platform

// "Snapshot of Features and Benefits": the features page of the Resources
// folder in a browser control, under a title bar that drags the window.
class frmFeatures : public QDialog {
    Q_OBJECT

public:
    // The design size, in twips.
    static constexpr int kWidth = 12570;
    static constexpr int kHeight = 10110;
    // The page, in the Resources folder.
    static inline const QString PageFile = QStringLiteral("features_and_benefits_photo.html");

    frmFeatures();

    static frmFeatures &instance();
    static bool isLoaded();

    // Empty unless the button library could not be loaded; the window then does not open.
    const platform::ControlError &loadError() const { return m_loadError; }

    // Shows the window, modally or not; one that could not be loaded logs
    // that instead and is unloaded.
    int exec() override;
    void setVisible(bool visible) override;

    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblCaption = nullptr;
    platform::ZephButton btnClose;
    platform::BrowserHost *WebBrowser1 = nullptr;
    platform::ctFrame *fraBottom = nullptr;
    platform::ZephButton btnShare;
    platform::ZephButton cmdCancel;

private:
    platform::ControlError m_loadError;
};
