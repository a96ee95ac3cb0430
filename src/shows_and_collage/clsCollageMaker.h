#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "foundation/clsFBCallback.h"
#include "shell/CollageMaker.h"

class clsFacebook;
class frmLoadCollage;

// The run flags the options dialog leaves for the next collage: reopen with
// the last choices, and the upload choice it last applied (the tagged-photo
// collage reads it).
inline bool blnLastCollageUpload = false;
// The palette walk's direction, reset at the start of every collage.
inline bool blnCollageColorCountDown = false;

// An ordered set of photos: full-size addresses or local paths, compared
// exactly, kept in the order they came; a photo already there is not added again.
class CollagePhotoSet {
public:
    void add(const QString &key);
    void clear();
    int count() const { return int(m_order.size()); }
    const QString &at(int position) const { return m_order.at(position); }
    bool contains(const QString &key) const { return m_keys.contains(key); }
    const QStringList &items() const { return m_order; }

private:
    QStringList m_order;
    QSet<QString> m_keys;
};

// The model and driver of a photo collage: gathers the photos of an album, of
// the photos a person is tagged in or of local files, asks for the options,
// chooses the photos, lays the cells out on the host window's collage surface
// and steps its loader one photo at a time until the surface composes the
// picture and hands it to the chosen outputs. One instance lives for the run
// and keeps the choices of one collage for the next.
class clsCollageMaker : public QObject, public CollageMaker {
    Q_OBJECT

public:
    // Caller modes.
    static constexpr qint32 CallerAlbumBrowser = 0;
    static constexpr qint32 CallerInOrder = 3;
    static constexpr qint32 CallerScreen = 4;

    clsCollageMaker();
    ~clsCollageMaker() override;

    // The surface the collage is drawn on (the host window's collage part).
    void setSurface(frmLoadCollage *surface) { m_surface = surface; }
    frmLoadCollage *surface() const { return m_surface; }

    // The options dialog, shown modally over owner with the number of photos
    // available; it writes the choices into this maker. Tests put their own in.
    using OptionsRunner = std::function<void(clsCollageMaker &maker, int photoCount, QWidget *owner)>;
    void setOptionsRunner(OptionsRunner runner) { m_optionsRunner = std::move(runner); }
    // The client whose query address the photo lists use.
    using ClientSource = std::function<clsFacebook *()>;
    static void setClientSource(ClientSource source);
    static clsFacebook *facebookClient();

    // CollageMaker
    void IsUploadFacebook(bool value) override { m_IsUploadFacebook = value; }
    void IsSetWallpaper(bool value) override { m_IsSetWallpaper = value; }
    void IsSaveToDesktop(bool value) override { m_IsSaveToDesktop = value; }
    void Caption(const QString &value) override { m_Caption = value; }
    void TextColor(qint32 value) override { m_TextColor = value; }
    void CanvasColor(qint32 value) override { m_CanvasColor = value; }
    void PhotoBackColor(qint32 value) override { m_PhotoBackColor = value; }
    void BorderColor(qint32 value) override { m_BorderColor = value; }
    void ParentForm(QWidget *form) override { m_ParentForm = form; }
    void AlbumId(const QString &albumId) override;
    void MakeCollageForLocalPhotos(const QStringList &arrPhotoPaths) override;

    bool CollageQuickUpload() const { return m_CollageQuickUpload; }
    void setCollageQuickUpload(bool value) { m_CollageQuickUpload = value; }
    QString albumId() const { return m_AlbumId; }
    // Adds the photo to the set, or to the photo list when no set is given.
    void AddPhoto(const QString &sURL, CollagePhotoSet *oDictionary = nullptr);
    void MakeCollage();
    // Names the next photo and starts the loader, or finishes the collage.
    void LoadImages();
    QString caption() const { return m_Caption; }
    QString PhotoURL() const { return m_PhotoURL; }
    void setPhotoURL(const QString &value) { m_PhotoURL = value; }
    // Writing ignores the value and makes a one-screen collage of the photos held.
    QString AllPhotoURL() const { return QString(); }
    void setAllPhotoURL(const QString &value);
    qint32 PhotoInCollageCount() const { return m_PhotoInCollageCount; }
    void setPhotoInCollageCount(qint32 value);
    qint32 canvasColor() const { return m_CanvasColor; }
    qint32 textColor() const { return m_TextColor; }
    qint32 borderColor() const { return m_BorderColor; }
    qint32 photoBackColor() const { return m_PhotoBackColor; }
    bool blnPhotoBorderColor() const { return m_blnPhotoBorderColor; }
    void setBlnPhotoBorderColor(bool value) { m_blnPhotoBorderColor = value; }
    bool PhotoBackMultiColor() const { return m_PhotoBackMultiColor; }
    void setPhotoBackMultiColor(bool value) { m_PhotoBackMultiColor = value; }
    QString PhotoMultiColorTheme() const { return m_PhotoMultiColorTheme; }
    void setPhotoMultiColorTheme(const QString &value) { m_PhotoMultiColorTheme = value; }
    bool Cancel() const { return m_Cancel; }
    // True abandons the collage.
    void setCancel(bool value);
    qint32 CallerForm() const { return m_CallerForm; }
    void setCallerForm(qint32 value) { m_CallerForm = value; }
    QWidget *parentForm() const { return m_ParentForm; }
    // Empties the photo lists; the next photos are web addresses unless they
    // come through MakeCollageForLocalPhotos.
    void ClearList();
    // Whether the photos are the user's own local files (the only collage
    // whose photos are read from the disk).
    bool localPhotos() const { return m_localPhotos; }

    bool isSetWallpaper() const { return m_IsSetWallpaper; }
    bool isPrintOnOrvanto() const { return m_IsPrintOnOrvanto; }
    void IsPrintOnOrvanto(bool value) { m_IsPrintOnOrvanto = value; }
    bool isUploadFacebook() const { return m_IsUploadFacebook; }
    bool isSaveToDesktop() const { return m_IsSaveToDesktop; }
    bool isSendMSOutlook() const { return m_IsSendMSOutlook; }
    void IsSendMSOutlook(bool value) { m_IsSendMSOutlook = value; }

    const CollagePhotoSet &objPhotoList() const { return m_objPhotoList; }
    const CollagePhotoSet &objCollageList() const { return m_objCollageList; }
    qint32 lngLoadIndex() const { return m_lngLoadIndex; }

    // The album photo query's FQL text.
    static QString albumPhotoQuery(const QString &albumId);
    // Reads an FQL answer with its HTTP status: its photos' full-size
    // addresses in document order; false when the answer is not a whole FQL answer.
    static bool readPhotoAnswer(int status, const QString &answer, QStringList *photos);
    // A message 602 and the album browser back, for an answer without photos.
    static void reportNoPhotos(bool giveAlbumBrowserBack);

private:
    void LoadAlbumPhotos();
    void ArrangeCollageCells();
    void PickCollagePhotos();
    qint32 RandomNumber(qint32 base, qint32 range);
    void XMLCollageAlbum_Response(const QString &Response, const QString &lastAction, FBOperation eOperation,
        const QString &ExtraData);
    void XMLCollageAlbum_Error();
    void abandon();
    void giveCallerBack();
    // The end of a collage none of whose photos could be drawn: no output.
    void endWithNothingDrawn();

    QString m_AlbumId;
    CollagePhotoSet m_objCollageList;
    CollagePhotoSet m_objPhotoList;
    QString m_Caption;
    bool m_PhotoBackMultiColor = false;
    qint32 m_lngLoadIndex = -1;
    QString m_PhotoURL;
    bool m_IsSaveToDesktop = false;
    bool m_IsSetWallpaper = false;
    qint32 m_BorderColor = 0xC0C0C0;
    qint32 m_CanvasColor = 0;
    qint32 m_TextColor = 0;
    qint32 m_PhotoBackColor = 0;
    qint32 m_PhotoInCollageCount = 0;
    bool m_Cancel = false;
    QString m_PhotoMultiColorTheme;
    bool m_IsSendMSOutlook = false;
    bool m_IsPrintOnOrvanto = false;
    bool m_blnPhotoBorderColor = false;
    bool m_CollageQuickUpload = false;
    bool m_localPhotos = false;
    qint32 m_CallerForm = 0;
    QPointer<QWidget> m_ParentForm;
    bool m_IsUploadFacebook = false;

    FBCallbackHolder XMLCollageAlbum;
    frmLoadCollage *m_surface = nullptr;
    OptionsRunner m_optionsRunner;
};
