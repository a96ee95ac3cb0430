#pragma once

#include <QString>

class ModalHold;

// What a long activity (a web album export, a show package, an album
// download) asks of the window it runs in: its busy switches and its progress
// frame, as verbs. The window keeps its widgets to itself; every host
// interface of such an activity extends this one, and tests record the verbs.
class ActivityProgress {
public:
    virtual ~ActivityProgress() = default;

    // The busy switches (true gives the interface back).
    virtual void EnableDisable(bool enable) = 0;
    virtual void EnableDisableControls(bool enable) = 0;
    // Stops the timer that animates the progress caption.
    virtual void DisableTimer() = 0;

    // The progress frame: shown (in front) or hidden, its title, the caption
    // under its meter, and the meter's range and value.
    virtual void showProgressFrame(bool visible) = 0;
    virtual void setProgressTitle(const QString &title) = 0;
    virtual void setProgressCaption(const QString &caption) = 0;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    // Whether the frame's Cancel was pressed since the last question; asking clears it.
    virtual bool takeCancelRequest() = 0;
    // The activity's modal hold, which the frame's Cancel also releases.
    virtual ModalHold &activityHold() = 0;

    // The frame shown with its title and the meter at 0 of 0 to maximum.
    virtual void showProgress(const QString &title, int maximum)
    {
        setProgressTitle(title);
        setProgressRange(0, maximum);
        setProgressValue(0);
        showProgressFrame(true);
    }
    virtual void hideProgress() { showProgressFrame(false); }
};
