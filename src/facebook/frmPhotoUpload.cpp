/*
 * Runs a modal dialog that sends a set of picture files to an album through a clsFacebook client
 * and reports the outcome. The opener sets the files and the client, then calls exec, which loads
 * the album list while events run and shows the window. A click on Upload settles the album,
 * starts one upload per photo and notes its number in m_pending; uploadAnswered strikes the
 * numbers off, and finishUploads ends the run when none is left. Because events run in the middle
 * of several methods, the dialog can be deleted under them, so a WaitGuard is asked before members
 * are touched again.
 */
#include "facebook/frmPhotoUpload.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QShortcut>
#include <QUrl>

#include <pugixml.hpp>

#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/InputControlText.h"
#include "foundation/WholeAnswer.h"
#include "foundation/ctlUMultilineTxtBox.h"
#include "foundation/ctlUnicodeCombo.h"
#include "foundation/ctlUnicodeTextBox.h"
#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"

using platform::tw;

namespace {

const QString DefaultAlbum = QStringLiteral(" --Default (Ravo Lumora)--");
// Serves both as the text first shown in the name box and as the value btnUploadtoFB_Click
// compares with, so an untouched box counts as no name.
const QString AlbumNamePrompt = QStringLiteral("Enter a Album Name");

constexpr qint32 kTextColour = 0x5B5B5B;
constexpr qint32 kNoteColour = platform::Colors::rgb(59, 89, 153);

// Layout values are in twips and stack from the top: 390 for the title bar and 3795 for the
// controls leave 4800 - 390 - 3795 = 615 for the button band.
constexpr int kTitleBarHeight = 390;
constexpr int kControlsHeight = 3795;
constexpr int kLeft = 240;
constexpr int kFieldLeft = 2100;
constexpr int kFieldWidth = 3990;

constexpr qint16 CustomText = 999;
constexpr qint16 InformationIcon = 64;
constexpr qint16 WarningIcon = 48;

QRadioButton *option(QWidget *parent, const QString &objectName, const QString &caption, int topTwips)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(objectName);
    button->setFont(platform::Fonts::calibri(9));
    button->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, platform::Colors::toQColor(kTextColour, Qt::black));
    button->setPalette(palette);
    button->setGeometry(tw(kLeft), tw(topTwips), tw(1650), tw(300));
    return button;
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// Builds the widgets but fills in no data; that waits for Form_Load. A button that cannot be
// created does not stop the construction: its error is kept in m_loadError, and exec then refuses
// to show the window.
frmPhotoUpload::frmPhotoUpload()
{
    setObjectName(QStringLiteral("frmPhotoUpload"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    DialogChrome::TitleBarStyle barStyle;
    barStyle.captionName = QStringLiteral("lblFormTitle");
    const DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(
        this, kWidth, kTitleBarHeight, QStringLiteral("Upload to Facebook"), barStyle);
    fraTitleBar = bar.frame;
    lblFormTitle = bar.caption;
    btnClose = bar.close;
    if (bar.error)
        m_loadError = bar.error;
    else
        btnClose.onClick(this, [this] { btnClose_Click(); });

    fraControls = DialogChrome::band(
        this, QStringLiteral("fraControls"), 0, kTitleBarHeight, kWidth, kControlsHeight, 0xFFFFFF);
    const QFont font = platform::Fonts::calibri(9);
    lblDBHC = DialogChrome::wrappedLabel(fraControls, QStringLiteral("lblDBHC"),
        QStringLiteral(
            "Besides uploading Photos to the default Lumora Album, you can upload Photos to existing, "
            "or new Albums on Facebook."),
        font, kTextColour, kLeft, 150, kWidth - 2 * kLeft);
    Label2 = DialogChrome::wrappedLabel(fraControls, QStringLiteral("Label2"),
        QStringLiteral("Note:  However, for all Albums other than the Default Lumora Album, you'll need to "
                       "'Approve' the activity on Facebook."),
        font, kNoteColour, kLeft, 690, kWidth - 2 * kLeft);

    // Both radio buttons have fraControls as parent, so Qt makes them exclusive, and testing
    // rdoNew alone tells which choice is in force.
    rdoExisiting = option(fraControls, QStringLiteral("rdoExisiting"), QStringLiteral("Select Album"), 1290);
    rdoExisiting->setChecked(true);
    uccboAlbum = new ctlUnicodeCombo(fraControls);
    uccboAlbum->setObjectName(QStringLiteral("uccboAlbum"));
    uccboAlbum->setGeometry(tw(kFieldLeft), tw(1260), tw(kFieldWidth), tw(345));

    rdoNew = option(fraControls, QStringLiteral("rdoNew"), QStringLiteral("Create New Album"), 1770);
    // The clicked signal comes from the user's action and not from setChecked, so choosing an
    // option in code does not move the focus.
    connect(rdoNew, &QRadioButton::clicked, this, [this] { rdoNew_Click(); });
    uctxtAlbum = new ctlUnicodeTextBox(fraControls);
    uctxtAlbum->setObjectName(QStringLiteral("uctxtAlbum"));
    uctxtAlbum->setGeometry(tw(kFieldLeft), tw(1740), tw(kFieldWidth), tw(345));

    Label1 = DialogChrome::plainLabel(
        fraControls, QStringLiteral("Label1"), QStringLiteral("Remarks:"), font, kTextColour, kLeft, 2250);
    WBHeaderText = new ctlUMultilineTxtBox(fraControls);
    WBHeaderText->setObjectName(QStringLiteral("WBHeaderText"));
    WBHeaderText->setGeometry(tw(kFieldLeft), tw(2220), tw(kFieldWidth), tw(1035));

    // The caption's access key is the dialog's Alt+U: the button draws its caption as it stands.
    const platform::CreatedControl made = DialogChrome::placeButton(fraControls,
        QStringLiteral("btnUploadtoFB"), DialogChrome::commandButtonBag(QStringLiteral("Upload")),
        kFieldLeft + kFieldWidth - 1125, 3390, 1125, 315);
    // The handler and the shortcut are set up only for a button that exists; otherwise
    // btnUploadtoFB stays null, which enableControls allows for.
    if (made) {
        btnUploadtoFB = platform::ZephButton(made.control);
        btnUploadtoFB.onClick(this, [this] { btnUploadtoFB_Click(); });
        auto *accessKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this);
        connect(accessKey, &QShortcut::activated, this, [this] {
            // The shortcut belongs to the dialog and not to the button, so it still fires while
            // the button is disabled and has to ask for that state itself.
            if (btnUploadtoFB.Enabled())
                btnUploadtoFB_Click();
        });
    } else if (!m_loadError) {
        // Reached only when the close button caused no error, so the first failure is the one that
        // gets logged.
        m_loadError = made.error;
    }

    fraButtons = DialogChrome::band(this, QStringLiteral("fraButtons"), 0, kTitleBarHeight + kControlsHeight,
        kWidth, kHeight - kTitleBarHeight - kControlsHeight, 0xF2F2F2, 0xFFFFFF);
    pbrStatus = new platform::ctMeter(fraButtons);
    pbrStatus->setObjectName(QStringLiteral("pbrStatus"));
    pbrStatus->setGeometry(tw(kLeft), tw(180), tw(kWidth - 2 * kLeft), tw(255));
    pbrStatus->hide();
    lblStatus = DialogChrome::plainLabel(
        fraButtons, QStringLiteral("lblStatus"), QString(), font, kTextColour, kLeft, 195);
    // The label was sized to an empty text. It is widened to 6330 - 480 = 5850 twips here, because
    // later setText calls do not resize it.
    lblStatus->resize(tw(kWidth - 2 * kLeft), lblStatus->height());

    DialogChrome::centreOnScreen(this);
}

frmPhotoUpload::~frmPhotoUpload() = default;

frmPhotoUpload &frmPhotoUpload::instance()
{
    return platform::DefaultInstance<frmPhotoUpload>::get();
}

bool frmPhotoUpload::isLoaded()
{
    return platform::DefaultInstance<frmPhotoUpload>::isLoaded();
}

// Stores the text unsplit. photosOf takes it apart at the click on Upload, so a later call
// replaces the earlier selection up to that moment.
void frmPhotoUpload::setFilesToUpload(const QString &files)
{
    m_filesToUpload = files;
}

// Drops the connections to the former client first, so that setting the same client twice does not
// deliver each answer twice. With nullptr the list offers just the default entry and a click on
// Upload does nothing.
void frmPhotoUpload::oFacebook(clsFacebook *client)
{
    if (m_client)
        disconnect(m_client, nullptr, this, nullptr);
    m_client = client;
    if (client)
        connect(client, &clsFacebook::PhotoUploadAnswered, this, &frmPhotoUpload::uploadAnswered);
}

// Folder "C:/pics" followed by "a.jpg" and "b.jpg" gives "C:/pics/a.jpg" and "C:/pics/b.jpg". A
// single piece is taken as a full path and returned unchanged, and an empty text gives an empty
// list.
QStringList frmPhotoUpload::photosOf(const QString &filesToUpload)
{
    QStringList pieces = filesToUpload.split(QChar(0));
    // The dialog's result may end in NULs; they name no photo.
    while (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    // The loop above leaves at least one piece, and split returns one empty piece for an empty
    // text, so first() is valid here.
    if (pieces.size() <= 1)
        return pieces.first().isEmpty() ? QStringList() : pieces;
    // A folder may already end in a separator, as a drive root like "C:\" does; a slash is added
    // only when neither kind is there.
    QString folder = pieces.takeFirst();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    QStringList photos;
    for (const QString &name : pieces) {
        if (!name.isEmpty())
            photos << folder + name;
    }
    return photos;
}

// The dialog must be on the heap and must not be used after this returns: a load failure deletes
// it here, and otherwise WA_DeleteOnClose ends its life with the modal loop.
int frmPhotoUpload::exec()
{
    if (m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        delete this;
        return QDialog::Rejected;
    }
    if (!m_loaded) {
        // The loading waits with events running, before the dialog shows: a
        // dialog closed meanwhile is gone, and nothing of it may run after.
        const platform::WaitGuard guard {this};
        Form_Load();
        if (!guard)
            return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmPhotoUpload::Form_Load()
{
    // Set before events run, so that the loading is not entered a second time.
    m_loaded = true;
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    uccboAlbum->UserControlInitialize();
    uctxtAlbum->UserControlInitialize();
    WBHeaderText->UserControlInitialize();
    // Closing the dialog during the wait below deletes it.
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    if (!guard) {
        // The busy window is not part of the dialog, so it has to be closed on this way out too,
        // without touching a member.
        FoundationWindows::instance().closeBusyWindow();
        return;
    }
    FillAlbumList();
    uctxtAlbum->setAutoDisplayText(AlbumNamePrompt);
    uctxtAlbum->setText(AlbumNamePrompt);
    FoundationWindows::instance().closeBusyWindow();
}

// Rebuilds the list with the default entry first, then one entry per album in the answer. Each
// entry carries as cargo the id that btnUploadtoFB_Click passes on as the album, "me" for the
// default one.
void frmPhotoUpload::FillAlbumList()
{
    int status = 0;
    const QString answer = m_client ? m_client->FillFBAlbumList(&status) : QString();
    uccboAlbum->ClearList();
    const int defaultEntry = uccboAlbum->AddItem(DefaultAlbum);
    uccboAlbum->setListCargo(defaultEntry, QStringLiteral("me"));

    // An answer that is no whole album list (a refusal, an error, half an
    // answer, no answer) leaves the default entry alone.
    const WholeAnswer::XmlAnswer read = WholeAnswer::readXml(status, answer, u"fql_query_response");
    if (read.whole) {
        for (const pugi::xpath_node &album : read.document->select_nodes("//album")) {
            // The index AddItem returns is used at once for the cargo, before Sort can change the
            // order. A missing name or object_id reads as an empty text in pugixml, so such an
            // album still gets an entry.
            const int entry
                = uccboAlbum->AddItem(QString::fromUtf8(album.node().child("name").child_value()));
            uccboAlbum->setListCargo(entry, QString::fromUtf8(album.node().child("object_id").child_value()));
        }
    }
    uccboAlbum->Sort();
    // Selected after the sort, so index 0 means the first entry of the finished list.
    uccboAlbum->setListIndex(0);
}

void frmPhotoUpload::rdoNew_Click()
{
    if (rdoNew->isChecked())
        uctxtAlbum->SetSuperfocus();
}

void frmPhotoUpload::showMessage(const QString &text, qint16 icon)
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(CustomText, icon, title, text);
}

// Settles the album, then starts the uploads without waiting for one to finish before the next. A
// click is ignored while answers are outstanding or when there is no client.
void frmPhotoUpload::btnUploadtoFB_Click()
{
    if (!m_pending.isEmpty() || !m_client)
        return;

    QString album;
    if (rdoNew->isChecked()) {
        const QString name = uctxtAlbum->Text();
        // Trimming is for the test alone: blanks count as no name, but " Trip " goes to
        // CreateAlbum with its blanks.
        if (name.trimmed().isEmpty() || name == AlbumNamePrompt) {
            showMessage(QStringLiteral("Please enter a Album Name."), InformationIcon);
            uctxtAlbum->SetSuperfocus();
            return;
        }
        // The photos go into the new album or nowhere: never to another one unasked.
        QString failure;
        album = m_client->CreateAlbum(name, &failure);
        if (album.isEmpty()) {
            showMessage(
                QStringLiteral("The Album could not be created on Facebook, so no Photo was uploaded.\n\n")
                    + failure,
                WarningIcon);
            return;
        }
    } else {
        album = uccboAlbum->ListCargo(uccboAlbum->ListIndex());
    }

    const QStringList photos = photosOf(m_filesToUpload);
    // The remarks go as the user wrote them, not in the box's markup form.
    const QString remarks
        = WBHeaderText->textWidget() ? foundation::textAreaValue(*WBHeaderText->textWidget()) : QString();
    pbrStatus->setMinValue(0);
    // The bar counts uploads started, not answered: with 3 photos it reaches 3 at the last start,
    // while answers may still be due.
    pbrStatus->setMaxValue(int(photos.size()));
    pbrStatus->setValue(0);
    m_failures.clear();
    // Nothing switches the controls on again, since a run ends with the dialog closing.
    enableControls(false);
    const platform::WaitGuard guard {this};
    // Answers may come in between two starts; the run ends only after the last start.
    m_starting = true;
    for (const QString &photo : photos) {
        const qint32 number = m_client->startPhotoUpload(
            photo, remarks, QStringLiteral("ALL_FRIENDS"), 0, QString(), QString(), album, QString());
        // The number must be entered before events run below, because uploadAnswered ignores a
        // number it does not find here.
        m_pending.insert(number, fileNameOf(photo));
        pbrStatus->setValue(pbrStatus->Value() + 1);
        lblStatus->setText(QStringLiteral("Uploading ") + fileNameOf(photo));
        // Lets the caption repaint and answers arrive, but also lets the user close the dialog or
        // the client go away, hence the two checks that follow.
        QCoreApplication::processEvents();
        // With the dialog gone not even m_starting may be reset, so this leaves at once.
        if (!guard)
            return;
        if (!m_client)
            break;
    }
    m_starting = false;
    // Without the client no further answer can come, and waiting for m_pending to empty would
    // leave the dialog open with its controls disabled.
    if (!m_client) {
        close();
        return;
    }
    // Covers the case where the answers all came in during the loop, when m_starting held
    // uploadAnswered back. Otherwise the last answer ends the run from there.
    if (m_pending.isEmpty())
        finishUploads();
}

// Takes one answer off m_pending and ends the run with the last one. Numbers this dialog did not
// start, or has already settled, are ignored.
void frmPhotoUpload::uploadAnswered(qint32 uploadNumber, bool succeeded, const QString &failure)
{
    const auto found = m_pending.constFind(uploadNumber);
    if (found == m_pending.constEnd())
        return;
    // The photo's name is read before the erase below makes the iterator invalid. A failure
    // becomes a line such as "a.jpg: reason".
    if (!succeeded)
        m_failures << found.value() + QStringLiteral(": ") + failure;
    m_pending.erase(found);
    if (m_pending.isEmpty() && !m_starting)
        finishUploads();
}

// One failed photo is enough for the message instead of the web page and the notice, even if the
// other photos arrived.
void frmPhotoUpload::finishUploads()
{
    if (!m_failures.isEmpty()) {
        lblStatus->setText(QString());
        showMessage(
            QStringLiteral("These Photos could not be uploaded to Facebook:\n\n") + m_failures.join(u'\n'),
            WarningIcon);
    } else {
        platform::Shell::openUrl(
            QUrl(platform::Settings::value(QStringLiteral("Facebook/WebBase")) + QLatin1Char('/')));
        FoundationWindows::instance().showDoneNotice();
    }
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    // The events just run may have closed and deleted the dialog, so it is closed only if it still
    // exists.
    if (guard)
        close();
}

// Leaves btnClose out, so the user can still leave during a run.
void frmPhotoUpload::enableControls(bool enable)
{
    if (!btnUploadtoFB.isNull())
        btnUploadtoFB.setEnabled(enable);
    rdoExisiting->setEnabled(enable);
    rdoNew->setEnabled(enable);
    uccboAlbum->setEnabled(enable);
    uctxtAlbum->setEnabled(enable);
    WBHeaderText->setEnabled(enable);
}

void frmPhotoUpload::btnClose_Click()
{
    // Uploads already started go on without the dialog.
    close();
}
