#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "foundation/FBOperation.h"
#include "foundation/clsFBCallback.h"
#include "shows_and_collage/KalidoShow.h"

class KalidoHost;

// The album browser's Kalido shows: the photo request of an album
// (ViewKalido), the package of an online album (CreateKalidoPackage) and the
// package of chosen local photos (GetLocalPhotos, CreateLocalKalido). The
// album browser owns one and answers its needs through KalidoHost.
class KalidoPackage : public QObject {
    Q_OBJECT

public:
    explicit KalidoPackage(KalidoHost &host, QObject *parent = nullptr);
    ~KalidoPackage() override;

    static inline const QString MemoryMinimum = QStringLiteral("This Game requires a minimum of 12 Photos.");
    static inline const QString FolderMissing = QStringLiteral(
        "The Ravo folder that is required to save the required files has either been moved or deleted. "
        "Please re-try your desired activity.");
    static inline const QString OwnerName = QStringLiteral("ctlFriendAlbum");

    // Asks for the album's photos; the package is built when they arrive.
    // sPid is not used.
    void ViewKalido(const QString &sAid, const QString &sPid, const QString &sGameFormat);
    void XMLLoadKalido_Response(
        const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData);
    void XMLLoadKalido_Error();

    // Builds the package of the photo table, then shares or starts it.
    void CreateKalidoPackage(const QString &gameFormat);

    // The local-photos menu's items (ctLocalDropMenu), in menu order, each
    // with its leading space.
    static QStringList localMenuItems();
    // The value an item hands on ("order", "collage", a GameFormat); empty for any other text.
    static QString localMenuValue(const QString &itemText);
    // The menu's item click: marks a local activity, disables the album
    // browser and asks for the photos.
    void ctLocalDropMenu_ItemClick(const QString &itemText);

    // The local-photos road: the chosen files (or sTSVFileList in place of
    // the dialog's answer) routed by the menu's value.
    void GetLocalPhotos(const QString &strGameFormat, const QString &sTSVFileList = {});
    void CreateLocalKalido(QStringList photos, const QString &gameFormat);

    // The hidden upload picker: up to 100 chosen files go to the photo-upload dialog.
    void cmdUpload_Click();
    static inline const QString UploadLimit = QStringLiteral("You cannot upload more than 100 photos at a time.");
    // Where the picker's answer goes (frmPhotoUpload, shown modally); tests record it.
    using UploadHandOff = std::function<void(const QString &filesToUpload)>;
    static void setUploadHandOff(UploadHandOff handOff);

private:
    // The customise dialog when the option is on; false when it was closed.
    bool customise(KalidoOptions &options, bool fullForm);
    void finishWithError();

    KalidoHost &m_host;
    FBCallbackHolder XMLLoadKalido;
};
