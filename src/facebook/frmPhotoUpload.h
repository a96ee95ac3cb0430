#pragma once

#include <QDialog>
#include <QPointer>
#include <QHash>
#include <QString>
#include <QStringList>

#include "foundation/DialogChrome.h"

class QLabel;
class QRadioButton;
class clsFacebook;
class ctlUMultilineTxtBox;
class ctlUnicodeCombo;
class ctlUnicodeTextBox;

namespace platform {
class ctFrame;
class ctMeter;
} // namespace platform

// Uploads photos the user picked on the disk to the signed-in account: into
// the program's default album, one of the user's albums that accept uploads,
// or a new album made first, each photo with the same remarks. The opener
// hands over the Open dialog's result (FilesToUpload) and the shared client,
// then shows the dialog modally.
//
// The uploads run side by side; the dialog waits for their answers and ends
// with the "Done!" notice only when every photo arrived, else it tells the
// user which photos did not and why. An album that cannot be made stops the
// upload before any photo is sent.
class frmPhotoUpload : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 6330;
    static constexpr int kHeight = 4800;

    frmPhotoUpload();
    ~frmPhotoUpload() override;

    static frmPhotoUpload &instance();
    static bool isLoaded();

    // The Open dialog's multi-select result: one full path, or the folder and
    // then the file names, the pieces separated by NUL characters.
    void setFilesToUpload(const QString &files);
    // The client the dialog works through (the shared one).
    void oFacebook(clsFacebook *client);

    // The photos a FilesToUpload text names, in order.
    static QStringList photosOf(const QString &filesToUpload);

    // Empty unless the button library could not be loaded; the window then does not open.
    const platform::ControlError &loadError() const { return m_loadError; }

    // Shows the dialog modally; a dialog that could not be loaded logs that instead.
    int exec() override;

    platform::ctFrame *fraTitleBar = nullptr;
    QLabel *lblFormTitle = nullptr;
    platform::ZephButton btnClose;
    platform::ctFrame *fraControls = nullptr;
    QLabel *lblDBHC = nullptr;
    QLabel *Label2 = nullptr;
    QRadioButton *rdoExisiting = nullptr;
    ctlUnicodeCombo *uccboAlbum = nullptr;
    QRadioButton *rdoNew = nullptr;
    ctlUnicodeTextBox *uctxtAlbum = nullptr;
    QLabel *Label1 = nullptr;
    ctlUMultilineTxtBox *WBHeaderText = nullptr;
    platform::ZephButton btnUploadtoFB;
    platform::ctFrame *fraButtons = nullptr;
    platform::ctMeter *pbrStatus = nullptr;
    QLabel *lblStatus = nullptr;

private:
    void Form_Load();
    void FillAlbumList();
    void rdoNew_Click();
    void btnUploadtoFB_Click();
    void btnClose_Click();
    void showMessage(const QString &text, qint16 icon);
    void enableControls(bool enable);
    void uploadAnswered(qint32 uploadNumber, bool succeeded, const QString &failure);
    void finishUploads();

    QString m_filesToUpload;
    QPointer<clsFacebook> m_client;
    platform::ControlError m_loadError;
    bool m_loaded = false;

    // The uploads started and not yet answered, by number, with their photo's name.
    QHash<qint32, QString> m_pending;
    QStringList m_failures;
    bool m_starting = false;
};
