/*
 * Builds the modal dialog that asks where an exported web page goes and what it includes, and
 * writes the answer into the exporter's properties. run() starts from a fresh instance, hands it
 * the exporter and blocks in exec(), with CancelShare telling the exporter whether to go on. The
 * constructor lays out the controls and notes a button that could not be made in m_loadFailed,
 * which run() tests before it shows the dialog. Create, Cancel and closeEvent() all clear m_parent
 * once the answer is written, so a later step of the same close cannot overwrite it.
 */
#include "album_viewer/frmShareSlideshow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "album_browser/HeaderFooterMemory.h"
#include "album_browser/WebAlbumExporter.h"
#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/ShellHelpers.h"
#include "foundation/TimeStamp.h"
#include "foundation/WindowHelpers.h"
#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctButton.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctFrame.h"

using platform::tw;

namespace {

constexpr qint32 kTextColour = platform::Colors::rgb(59, 89, 153);

// Places are in twips and relative to the parent, so callers subtract the frame's own top first.
// The parent owns the new box.
platform::ctCheck *checkBox(QWidget *parent, const QString &name, const QString &caption, int left, int top,
    int width, int height)
{
    auto *box = new platform::ctCheck(parent);
    box->setObjectName(name);
    box->setCaption(caption);
    box->setFont(platform::Fonts::calibri(9));
    box->setGeometry(tw(left), tw(top), tw(width), tw(height));
    return box;
}

} // namespace

frmShareSlideshow::frmShareSlideshow()
{
    setObjectName(QStringLiteral("frmShareSlideshow"));
    // exec() deletes the dialog when its loop ends because of this attribute, so a reference to it
    // is dead after that call.
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    // A title bar with an error has no usable close button. The handler is then left off and
    // m_loadFailed keeps run() from showing the dialog.
    const DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(this, kWidth, 375, QStringLiteral("Create Web Page"));
    fraTitleBar = bar.frame;
    lblCaption = bar.caption;
    lblCaption->setFont(platform::Fonts::calibri(9.75, true));
    lblCaption->move(tw(165), tw(90));
    btnClose = bar.close;
    if (bar.error)
        m_loadFailed = true;
    else
        btnClose.onClick(this, [this] { cmdExit_Click(); });

    // The frames hold the controls; places below are in the window's twips.
    ctFrame1 = DialogChrome::band(this, QStringLiteral("ctFrame1"), 0, 360, kWidth, 2625, 0xFFFFFF);
    fraBottom = DialogChrome::band(this, QStringLiteral("fraBottom"), 0, 2985, 5655, 645, 0xF2F2F2, 0xFFFFFF);
    const QFont font = platform::Fonts::calibri(9);

    // Tops are written as the place in the window minus the top of the frame: 495 - 360 puts this
    // label 135 twips below the frame's upper edge.
    QLabel *label2 = DialogChrome::wrappedLabel(ctFrame1, QStringLiteral("Label2"),
        QStringLiteral("Ravo offers you several options to customize the Web Page. Uncheck the items below that "
                       "you do not want to include as part of the Web Page. Click Options to modify the "
                       "Header/Footer etc."),
        platform::Fonts::calibri(8.25), kTextColour, 165, 495 - 360, 5385, 630);
    label2->setFixedSize(tw(5385), tw(630));
    DialogChrome::plainLabel(ctFrame1, QStringLiteral("Label1"),
        QStringLiteral("Select the location to save the Web Page:"), font, kTextColour, 165, 1230 - 360);

    txtPath = new QLineEdit(ctFrame1);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setFont(font);
    txtPath->setGeometry(tw(165), tw(1545 - 360), tw(4875), tw(285));

    const platform::PropertyBag browse{{"BackColor", 0xFFFFFF}, {"BackColorTo", 0xFFFFFF}, {"FillType", 0},
        {"ForeColor", 0}, {"BorderType", 1}, {"Caption", QStringLiteral("...")},
        {"Font", platform::Fonts::calibri(12)}, {"FontOver", platform::Fonts::calibri(12, true)}};
    const platform::CreatedControl browseMade
        = DialogChrome::placeButton(ctFrame1, QStringLiteral("btnBrowse"), browse, 5175, 1545 - 360, 300, 285);
    // A ZephButton stays null if its control was not made, which is why the later tool tip code
    // asks isNull() first.
    if (browseMade) {
        btnBrowse = platform::ZephButton(browseMade.control);
        btnBrowse.onClick(this, [this] { btnBrowse_Click(); });
    } else {
        m_loadFailed = true;
    }

    DialogChrome::plainLabel(ctFrame1, QStringLiteral("lblMsg"), QStringLiteral("Include:"), font, kTextColour,
        165, 1995 - 360);
    chkCaption = checkBox(ctFrame1, QStringLiteral("chkCaption"), QStringLiteral(" Photo Caption"), 165,
        2280 - 360, 1440, 315);
    chkColorTheme = checkBox(ctFrame1, QStringLiteral("chkColorTheme"), QStringLiteral("Color Theme"), 2595,
        2280 - 360, 1440, 315);
    chkIncludeProfile = checkBox(ctFrame1, QStringLiteral("chkIncludeProfile"),
        QStringLiteral(" Facebook Profile Image"), 165, 2595 - 360, 2430, 330);
    // This box sits at 9000, far below the frame's height of 2625, and is hidden as well. A user
    // cannot tick it, so its value of 0 stands unless code changes it.
    chkComment = checkBox(ctFrame1, QStringLiteral("chkComment"), QStringLiteral(" User Comments "), 165,
        9000, 1440, 315);
    chkComment->hide();
    chkCaption->setValue(1);
    chkColorTheme->setValue(1);
    chkIncludeProfile->setValue(1);
    chkComment->setValue(0);

    btnSequence = new platform::ctButton(fraBottom);
    btnSequence->setObjectName(QStringLiteral("btnSequence"));
    btnSequence->setValue(platform::ctButton::Caption, QStringLiteral("Options"));
    btnSequence->setGeometry(tw(2535), tw(3120 - 2985), tw(900), tw(345));
    connect(btnSequence, &platform::ctButton::Click, this, [this] { btnSequence_Click(); });

    const platform::CreatedControl send = DialogChrome::placeButton(fraBottom, QStringLiteral("cmdSend"),
        DialogChrome::commandButtonBag(QStringLiteral("Create")), 3570, 3120 - 2985, 900, 345);
    const platform::CreatedControl exit = DialogChrome::placeButton(fraBottom, QStringLiteral("cmdExit"),
        DialogChrome::commandButtonBag(QStringLiteral("Cancel")), 4605, 3120 - 2985, 900, 345);
    // The handlers are connected if both buttons exist. One alone is not enough, since the dialog
    // must offer both answers.
    if (send && exit) {
        cmdSend = platform::ZephButton(send.control);
        cmdExit = platform::ZephButton(exit.control);
        cmdSend.onClick(this, [this] { cmdSend_Click(); });
        cmdExit.onClick(this, [this] { cmdExit_Click(); });
    } else {
        m_loadFailed = true;
        // One error is logged: the title bar's if there is one, otherwise Create's, otherwise
        // Cancel's.
        if (bar.error)
            DialogChrome::logLoadFailure(objectName(), bar.error);
        else
            DialogChrome::logLoadFailure(objectName(), send ? exit.error : send.error);
    }

    // Load.
    txtPath->setText(GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY, this) + QStringLiteral("/Ravo-") + TimeStamp()
        + QStringLiteral(".html"));
    // The tip is a copy of the text, so it has to be taken after the default path is in the field.
    refreshTip();
    if (!btnClose.isNull())
        btnClose.setToolTip(QStringLiteral("Close"));
    if (!btnBrowse.isNull())
        btnBrowse.setToolTip(QStringLiteral("Browse"));
    CenterForm(this);
}

frmShareSlideshow::~frmShareSlideshow() = default;

frmShareSlideshow &frmShareSlideshow::instance()
{
    return platform::DefaultInstance<frmShareSlideshow>::get();
}

bool frmShareSlideshow::isLoaded()
{
    return platform::DefaultInstance<frmShareSlideshow>::isLoaded();
}

void frmShareSlideshow::run(WebAlbumExporter &parent, QWidget *owner)
{
    Q_UNUSED(owner);
    // A leftover instance would bring its old path, ticks and m_answered along, so it goes before
    // instance() is called.
    platform::DefaultInstance<frmShareSlideshow>::unload();
    frmShareSlideshow &dialog = instance();
    dialog.OParent(&parent);
    if (dialog.m_loadFailed) {
        // Without its buttons the dialog cannot be answered: the export stops
        // as if it had been cancelled.
        parent.properties().CancelShare = true;
        // exec() was not reached, so nothing else would delete this instance.
        platform::DefaultInstance<frmShareSlideshow>::unload();
        return;
    }
    // The answer is already in parent.properties() when this returns. The dialog itself must not
    // be touched any more.
    dialog.exec();
}

// Shows the whole path even where the field is too narrow for it. The constructor and
// btnBrowse_Click() call it after they set the text.
void frmShareSlideshow::refreshTip()
{
    txtPath->setToolTip(txtPath->text());
}

void frmShareSlideshow::btnBrowse_Click()
{
    QFileDialog dialog(this, QStringLiteral("Select Location to Save HTML file"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("All Files (*.*)"), QStringLiteral("HTML Files (*.html)")});
    dialog.selectNameFilter(QStringLiteral("HTML Files (*.html)"));
    // Splits the present path so that the dialog opens where the field points: for
    // /home/x/Ravo-1.html the folder is /home/x and the proposed name is Ravo-1.html.
    const QFileInfo current(txtPath->text());
    dialog.setDirectory(current.absolutePath());
    dialog.selectFile(current.fileName());
    // Qt's save dialog asks before it replaces a file and needs the folder to exist.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    txtPath->setText(dialog.selectedFiles().first());
    refreshTip();
}

void frmShareSlideshow::cmdSend_Click()
{
    // An empty path keeps the dialog open with the cursor in the field, and the exporter's
    // properties stay as they were.
    if (txtPath->text().isEmpty()) {
        QMessageBox::information(
            this, strAppTitle, QStringLiteral("Please select the location where you want to save the file."));
        byteSetFocus(txtPath);
        return;
    }
    if (m_parent) {
        WebAlbumExportProperties &properties = m_parent->properties();
        properties.CancelShare = false;
        properties.SaveLocation = txtPath->text();
        // A box counts as ticked if its value is exactly 1; other values are passed on as false.
        properties.IncludeCaption = chkCaption->Value() == 1;
        properties.IncludeComment = chkComment->Value() == 1;
        properties.IncludeUserProfile = chkIncludeProfile->Value() == 1;
        properties.IncludeColorTheme = chkColorTheme->Value() == 1;
    }
    // Both are set before close(), because closeEvent() runs inside that call and would otherwise
    // record a cancel over the answer just given.
    m_parent = nullptr;
    m_answered = true;
    close();
}

// Serves both the Cancel button and the title bar's close button.
void frmShareSlideshow::cmdExit_Click()
{
    if (m_parent)
        m_parent->properties().CancelShare = true;
    m_parent = nullptr;
    m_answered = true;
    close();
}

void frmShareSlideshow::btnSequence_Click()
{
    // The flag keeps a second header and footer dialog from being opened on top of one that is
    // already up.
    if (!blnHeaderFooterDialogOpen && m_parent)
        m_parent->HeaderFooter();
}

void frmShareSlideshow::closeEvent(QCloseEvent *event)
{
    // Leaving by the window manager is leaving without Create.
    if (!m_answered && m_parent)
        m_parent->properties().CancelShare = true;
    // The exporter outlives this dialog's use of it; with the pointer cleared, a second close
    // event writes nothing.
    m_parent = nullptr;
    QDialog::closeEvent(event);
}
