#pragma once

#include <QString>
#include <QtGlobal>

// The meter of a progress host, as the Facebook client sets it.
class FacebookMeter {
public:
    virtual ~FacebookMeter() = default;
    virtual qint32 MinValue() const = 0;
    virtual void setMinValue(qint32 value) = 0;
    virtual qint32 MaxValue() const = 0;
    virtual void setMaxValue(qint32 value) = 0;
    virtual qint32 Value() const = 0;
    virtual void setValue(qint32 value) = 0;
};

// The window or control that the Facebook client reports progress to and, for
// the main window, gives the interface back to after an album opening fails
// (the client's objCallerForm). The progress window, the settings window, the
// album browser, the album viewer and the main window are such hosts.
class FacebookCallerForm {
public:
    virtual ~FacebookCallerForm() = default;

    // The host's name; "frmMain" (in any case) marks the main window.
    virtual QString Name() const = 0;
    // The host's meter, or nullptr when it shows none.
    virtual FacebookMeter *ProgressBar() { return nullptr; }
    // The caption of the host's progress label, where it has one.
    virtual void setProgressStatus(const QString &caption) { Q_UNUSED(caption); }
    // The main window's members: hand the value to the album browser's
    // EnableDisableControls, and enable or disable the whole window.
    virtual void FRMMainEnableDisableControls(bool bEnable) { Q_UNUSED(bEnable); }
    virtual void setEnabled(bool enabled) { Q_UNUSED(enabled); }

    // The album browser placed on the main window, which an asynchronous
    // friends and pages refresh also reports to; nullptr until it registers.
    static FacebookCallerForm *mainAlbumBrowser();
    // Not owned; nullptr removes it.
    static void setMainAlbumBrowser(FacebookCallerForm *browser);
};
