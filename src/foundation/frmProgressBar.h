#pragma once

#include <QString>
#include <QWidget>

#include "foundation/ProgressHost.h"

class QLabel;
class QTimer;

namespace platform {
class ctFrame;
class ctMeter;
} // namespace platform

// The modeless progress window shown while friends and pages are fetched
// again and while a collage is built. From its creation to its close it
// holds the interface busy (blnBusy and the modal-dialog record). Opened for
// the collage (parent mode "MAIN"), it watches the connection and abandons
// the collage when the connection drops during an online activity.
//
// The window exists once. The static members act on that one window and
// create it where they reach one of its controls; the caption and the parent
// mode they store outlive the window.
class frmProgressBar : public QWidget, public ProgressHost {
    Q_OBJECT

public:
    static constexpr int kWidthTwips = 6210;
    static constexpr int kHeightTwips = 1710;
    static constexpr int kWatchdogInterval = 3000; // ms

    // Use instance(): the window is meant to exist once.
    explicit frmProgressBar(QWidget *parent = nullptr);
    ~frmProgressBar() override;

    // The window, created (loaded) at first use; a closed window is replaced by a new one.
    static frmProgressBar &instance();
    static bool isLoaded();
    // Closes and destroys the window when it is loaded. Not for its own handlers: they close() it.
    static void Unload();

    // The meter pbr1 (the progress host role).
    platform::ctMeter *ProgressBar() override { return pbr1; }

    // The last caption written; writing puts it into the title label at once.
    static QString ProgressBarCaption();
    static void setProgressBarCaption(const QString &caption);
    // The last parent mode written; writing exactly "MAIN" arms the watchdog.
    static QString strParentForm();
    static void setStrParentForm(const QString &mode);

    // Shows the window without making it modal, owned by owner when one is given.
    void Show(QWidget *owner = nullptr);

    platform::ctFrame *fraProgressbar = nullptr;
    platform::ctFrame *fraPbrTitle = nullptr;
    QLabel *lblUpdateCaption = nullptr;
    platform::ctFrame *ctFrame0 = nullptr;
    platform::ctMeter *pbr1 = nullptr;
    platform::ctFrame *ctFrame1 = nullptr;
    QLabel *lblPbrCaption = nullptr;
    QTimer *Timer1 = nullptr; // the watchdog

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer1_Timer();
    void unloadSteps();

    bool m_unloaded = false;
};
