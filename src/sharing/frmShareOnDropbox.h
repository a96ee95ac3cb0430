#pragma once

#include <QDialog>
#include <QString>

#include "foundation/DialogChrome.h"

class QLabel;

namespace platform {
class ctCheck;
class ctFrame;
} // namespace platform

// "Upload to Dropbox": asks, before a show, game or web page is uploaded,
// whether to upload and share the link (Yes), to upload only (No) or not at
// all (Cancel), and whether to include the media files. The answer goes into
// blnUploadToDropbox, blnShareDropboxLink and the Dropbox options of
// OptionCache.
class frmShareOnDropbox : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 6210;
    static constexpr int kHeight = 3225;

    frmShareOnDropbox();
    ~frmShareOnDropbox() override;

    static frmShareOnDropbox &instance();
    static bool isLoaded();

    // "HTML" for a web page, anything else for a show or game; serves one
    // showing and is cleared when the window unloads. Set before loading.
    static QString GameFormat();
    static void GameFormat(const QString &value);

    // What callers install as the prompt: sets the format, presumes an
    // upload, and shows the window modally.
    static void run(const QString &gameFormat);

    const platform::ControlError &loadError() const { return m_loadError; }
    int exec() override;

    platform::ctFrame *fraDropbox1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblDBHC = nullptr;
    platform::ctCheck *chkDropboxMediaFiles = nullptr;
    QLabel *Label1 = nullptr;
    platform::ctCheck *chkShareDropBox = nullptr;
    platform::ctFrame *fraButtons = nullptr;
    platform::ZephButton btnYes;
    platform::ZephButton btnNo;
    platform::ZephButton btnAbort;

public slots:
    void reject() override;

private:
    platform::ZephButton placeAnswer(const QString &objectName, const QString &caption, int leftTwips);
    bool isHtml() const;
    void stackBody();
    void upload(bool share);
    void btnAbort_Click();
    void chkShareDropBox_Click();

    platform::ControlError m_loadError;
};
