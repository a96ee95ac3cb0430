#pragma once

#include <memory>

#include <QDialog>
#include <QPointer>
#include <QString>

#include "album_browser/ShareDialog.h"
#include "foundation/DialogChrome.h"

class QLabel;
class UploadService;
class clsFacebook;
class ctlUnicodeTextBox;
class PicturePreview;

namespace platform {
class ctFrame;
class ctImage;
} // namespace platform

// The share dialog: hands a finished result on to Facebook, Twitter,
// LinkedIn and Skype. A show, game or web page arrives as a public link
// (ShareLink) and the dialog is compact; a collage arrives as a picture file
// (FileName), shown in a preview, and gets a Dropbox link the first time it
// is shared to Twitter, LinkedIn or Skype.
class frmShare : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 6720;
    static constexpr int kHeight = 8010;
    static constexpr int kMaxMessage = 255;
    static constexpr int kPauseAfterDoneMs = 2000;
    static constexpr int kPauseAfterCloseMs = 1000;

    frmShare();
    ~frmShare() override;

    static frmShare &instance();
    static bool isLoaded();

    // The members callers set before showing; they keep their values from
    // one opening to the next, except ShareLink, which every close empties.
    static QString GameFormat();
    static void GameFormat(const QString &value);
    static QString ShareLink();
    static void ShareLink(const QString &value);
    static QString FileName();
    static void FileName(const QString &value);
    static clsFacebook *oFacebook();
    static void oFacebook(clsFacebook *client);
    static QWidget *Parent();
    static void Parent(QWidget *window);

    // What the composition root installs as the share dialog.
    static void run(const ShareRequest &request);

    const platform::ControlError &loadError() const { return m_loadError; }
    int exec() override;

    platform::ctFrame *ctFrame2 = nullptr;
    QLabel *lblCaption = nullptr;
    platform::ZephButton ctButton1;
    platform::ctFrame *ctFrame1 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label3 = nullptr;
    ctlUnicodeTextBox *txtStatus = nullptr;
    platform::ZephButton cmdOK;
    platform::ZephButton btnTweet;
    platform::ZephButton btnLinkedIn;
    platform::ZephButton btnSkype;
    platform::ZephButton btnViewLink;
    platform::ZephButton btnClip;
    QLabel *lblShareLink = nullptr;
    PicturePreview *WBPreview = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label2 = nullptr;
    platform::ctFrame *fraBottom = nullptr;
    platform::ZephButton cmdPrintOrvanto;
    platform::ZephButton cmdCancel;
    platform::ctFrame *fraLoading = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Target { Twitter, LinkedIn, Skype };

    platform::ZephButton placeButton(QWidget *parent, const QString &name, const QString &caption, int left, int top,
        int width, int height);
    void Form_Load();
    void loadPreview(const QString &toolTip);
    void setBusy(bool busy);
    void cmdOK_Click();
    void share(Target target);
    QString collageLink();
    bool WriteUnicodeTextFile(const QString &path, const QString &text);
    void btnClip_Click();
    void btnViewLink_Click();
    void cmdPrintOrvanto_Click();
    void Label2_Click();
    void cmdCancel_Click();
    void ctButton1_Click();
    void focusParent();

    std::unique_ptr<UploadService> oDropbox;
    QString strDropboxLink;
    QString strShareMessage;
    QString m_link; // the tag of lblShareLink: ShareLink as it stood at load
    platform::ControlError m_loadError;
};

// Sets frmSkype's Message and shows it modally.
void ShowSkypeShare(const QString &text);
