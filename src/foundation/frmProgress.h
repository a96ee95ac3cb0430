#pragma once

#include <QDialog>
#include <QString>

#include "platform/CreateControl.h"
#include "platform/ZephButton.h"

class QLabel;

namespace platform {
class ctFrame;
class ctMeter;
} // namespace platform

// A progress dialog with a title, a meter, a status line and, when asked for
// before it is created, a Cancel button whose use the user confirms.
//
// The window exists once. The static members act on that one window, creating
// it where they reach one of its controls; the show-Cancel and cancel flags
// live outside the window and outlive it.
class frmProgress : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 5130;
    static constexpr int kHeightTwips = 2445;

    // Use instance(): the window is meant to exist once.
    explicit frmProgress(QWidget *parent = nullptr);
    ~frmProgress() override;

    // The window, created (loaded) at first use; a closed window is replaced by a new one.
    static frmProgress &instance();
    static bool isLoaded();
    // Closes and destroys the window when it is loaded. Not for its own handlers.
    static void Unload();

    // Whether the next created window shows Cancel: set it before any member
    // below creates the window.
    static void setShowCancel(bool show);
    // True once the user confirmed Cancel; readable after the window closed.
    static bool Cancel();

    static void setTitle(const QString &title);
    static void setStatus(const QString &status);
    static void setMinValue(qint32 value);
    static void setMaxValue(qint32 value);
    static qint32 Value();
    static void setValue(qint32 value);

    // Empty unless the button library could not be loaded; the window then
    // does not open: showing it logs the failure (the fatal-error log and dialog).
    const platform::ControlError &loadError() const { return m_loadError; }

    int exec() override;
    void setVisible(bool visible) override;

    platform::ctFrame *fraDropbox = nullptr;
    QLabel *lblTitle = nullptr;
    platform::ctFrame *ctFrame2 = nullptr;
    platform::ctMeter *pbrStatus = nullptr;
    QLabel *lblStatus = nullptr;
    platform::ctFrame *ctFrame3 = nullptr;
    QWidget *Line1 = nullptr; // the rule along the top of the button band
    platform::ZephButton btnCancel; // null when the button library could not be loaded

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnCancel_Click();
    void closeSelf();
    void refuseToOpen();

    platform::ControlError m_loadError;
    bool m_unloaded = false;
};
