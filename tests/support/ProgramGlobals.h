#pragma once

#include "foundation/AppState.h"
#include "support/TestHome.h"

namespace testsupport {

// The program's globals for one test: made, it keeps what they were and sets
// the state of a program at rest (online, not busy, no modal dialog, nothing
// loading, options at their defaults); gone, it puts back what they were, so
// that what a test sets never reaches the next one. The database connection
// is left alone: each fixture makes and drops its own.
class ProgramGlobals {
public:
    ProgramGlobals() : m_saved(capture()) { restore(State {}); }
    ~ProgramGlobals() { restore(m_saved); }
    ProgramGlobals(const ProgramGlobals &) = delete;
    ProgramGlobals &operator=(const ProgramGlobals &) = delete;

    // Points the data and resource paths at a test's home.
    static void useHome(const TestHome &home)
    {
        strDataPath = home.dataRoot();
        strResourcePath = home.resourcePath();
    }

private:
    struct State {
        QString appTitle;
        QString dataPath;
        QString resourcePath;
        bool online = true;
        int connectionChecked = 0;
        bool busy = false;
        bool modalDialog = false;
        int modalDialogCount = 0;
        bool processOn = false;
        bool localActivity = false;
        bool albumLoadDone = true;
        bool skipRefreshNotice = false;
        bool promptCancel = false;
        bool showUploadAdvice = false;
        bool rememberCollage = false;
        int zoomPercent = 100;
        QString ownerFilter;
        QString btnBackColor;
        QString btnBackColorTo;
        QString btnMaskColor;
        QString skypePath;
        OptionCacheValues options;
    };

    static State capture()
    {
        return {strAppTitle, strDataPath, strResourcePath, blnOnline, byteConnectionChecked, blnBusy,
            blnModalDialog, intModalDialogCount, blnProcessOn, blnLocalActivity, blnAlbumLoadDone,
            blnSkipRefreshNotice, blnPromptCancel, blnShowUploadAdvice, blnRememberCollage, lngZoomPercent,
            strOwnerFilter, strBtnBackColor, strBtnBackColorTo, strBtnMaskColor, strSkypePath, OptionCache};
    }

    static void restore(const State &s)
    {
        strAppTitle = s.appTitle;
        strDataPath = s.dataPath;
        strResourcePath = s.resourcePath;
        blnOnline = s.online;
        byteConnectionChecked = s.connectionChecked;
        blnBusy = s.busy;
        blnModalDialog = s.modalDialog;
        intModalDialogCount = s.modalDialogCount;
        blnProcessOn = s.processOn;
        blnLocalActivity = s.localActivity;
        blnAlbumLoadDone = s.albumLoadDone;
        blnSkipRefreshNotice = s.skipRefreshNotice;
        blnPromptCancel = s.promptCancel;
        blnShowUploadAdvice = s.showUploadAdvice;
        blnRememberCollage = s.rememberCollage;
        lngZoomPercent = s.zoomPercent;
        strOwnerFilter = s.ownerFilter;
        strBtnBackColor = s.btnBackColor;
        strBtnBackColorTo = s.btnBackColorTo;
        strBtnMaskColor = s.btnMaskColor;
        strSkypePath = s.skypePath;
        OptionCache = s.options;
    }

    State m_saved;
};

} // namespace testsupport
