#pragma once

// The control's progress frame and busy switches as the verbs every
// activity's host interface shares; the control's adapters (export, shows,
// download) each take them from here.
#include <QLabel>

#include "album_browser/ctlFriendAlbum.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"

template <class Host>
class ctlFriendAlbum::ProgressVerbs : public Host {
public:
    explicit ProgressVerbs(ctlFriendAlbum &control) : c(control) { }

    void EnableDisable(bool enable) override { c.EnableDisable(enable); }
    void EnableDisableControls(bool enable) override { c.EnableDisableControls(enable); }
    void DisableTimer() override { c.DisableTimer(); }

    void showProgressFrame(bool visible) override
    {
        c.fraProgressBar->setVisible(visible);
        if (visible)
            c.fraProgressBar->raise();
    }
    void setProgressTitle(const QString &title) override { c.lblUpdateCaption->setText(title); }
    void setProgressCaption(const QString &caption) override { c.lblPbrCaption->setText(caption); }
    void setProgressRange(int minimum, int maximum) override
    {
        c.pbr1->setMinValue(minimum);
        c.pbr1->setMaxValue(maximum);
    }
    void setProgressValue(int value) override { c.pbr1->setValue(value); }
    // blnCancelActivity, which the frame's Cancel sets.
    bool takeCancelRequest() override
    {
        const bool was = c.blnCancelActivity;
        c.blnCancelActivity = false;
        return was;
    }
    ModalHold &activityHold() override { return c.m_progressHold; }

protected:
    ctlFriendAlbum &c;
};
