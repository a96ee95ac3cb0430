/*
 * Shows a progress meter with a title, a status line and an optional Cancel button, driven through
 * static calls from the code doing the work. The title, status and meter calls go through
 * instance(), which creates the window when no live one exists. Cancelling does not stop the work:
 * a confirmed click sets a stored flag and closes the window, and the worker has to poll Cancel().
 * Since a closed window may still await deletion, m_unloaded marks it as gone for the other
 * methods.
 */
#include "foundation/frmProgress.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include "foundation/DialogChrome.h"
#include "foundation/frmMsgBox.h"
#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/PropertyBag.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"

using platform::tw;

namespace {

using Instance = platform::DefaultInstance<frmProgress>;

constexpr qint32 kRimColor = 0x0606C1;
constexpr qint32 kStatusColor = 0x5B5B5B;
constexpr int kRimTwips = 75;
constexpr int kBandWidthTwips = 4980;

// What outlives the window.
struct Stored {
    // showCancel keeps its value from window to window, whereas cancel is cleared each time a
    // window is created.
    bool showCancel = false;
    bool cancel = false;
};

Stored &stored()
{
    static Stored values;
    return values;
}

platform::PropertyBag cancelButtonBag()
{
    return platform::PropertyBag {{"BackColor", 0xC0C0C0}, {"BackColorTo", 0x808080}, {"FillType", 2},
        {"BorderColor", 0x808080}, {"BorderType", 1}, {"BorderDown", 1}, {"BorderOver", 1},
        {"ForeColor", 0x000000}, {"ForeColorOver", kRimColor}, {"Caption", "Cancel"},
        {"Font", platform::Fonts::calibri(9.75)}, {"FontOver", platform::Fonts::calibri(9.75)}};
}

// The bands stack without gaps inside the rim: 75 + 750 = 825, 825 + 900 = 1725, and the last ends
// at 1725 + 645 = 2370. The window's own background shows around them as the coloured rim.
platform::ctFrame *whiteBand(QWidget *parent, const QString &name, int topTwips, int heightTwips)
{
    return DialogChrome::band(parent, name, kRimTwips, topTwips, kBandWidthTwips, heightTwips, 0xFFFFFF);
}

// Asks in the program's Yes/No box, with Yes and No only; answers its return code.
int askYesNo(const QString &message)
{
    // The settings must come before instance(), because the box is laid out from them when it is
    // created.
    frmMsgBox::SetMessage(message);
    frmMsgBox::ShowCancel(false);
    frmMsgBox::ShowYes(true);
    frmMsgBox::ShowNo(true);
    frmMsgBox::instance().exec();
    // The box has destroyed itself by now; the answer is still readable because it is stored
    // outside the window.
    return frmMsgBox::ReturnCode();
}

} // namespace

frmProgress::frmProgress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProgress"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidthTwips, kHeightTwips);
    QPalette rim = palette();
    rim.setColor(QPalette::Window, platform::Colors::toQColor(kRimColor, Qt::red));
    setPalette(rim);

    fraDropbox = whiteBand(this, QStringLiteral("fraDropbox"), 75, 750);
    lblTitle = DialogChrome::plainLabel(fraDropbox, QStringLiteral("lblTitle"), QStringLiteral("Progress"),
        platform::Fonts::calibri(15.75), kRimColor, 255, 165);
    DialogChrome::dragWindowOnPress(this, fraDropbox);
    DialogChrome::dragWindowOnPress(this, lblTitle);

    ctFrame2 = whiteBand(this, QStringLiteral("ctFrame(2)"), 825, 900);
    pbrStatus = new platform::ctMeter(ctFrame2);
    pbrStatus->setObjectName(QStringLiteral("pbrStatus"));
    pbrStatus->setGeometry(tw(165), tw(195), tw(4635), tw(300));
    lblStatus = DialogChrome::plainLabel(ctFrame2, QStringLiteral("lblStatus"), QString(),
        platform::Fonts::calibri(9.75), kStatusColor, 165, 525);
    // The label starts with no text, so it gets a fixed area for the status lines that arrive
    // later.
    lblStatus->setGeometry(tw(165), tw(525), tw(3225), tw(225));

    ctFrame3 = whiteBand(this, QStringLiteral("ctFrame(3)"), 1725, 645);
    Line1 = new QWidget(ctFrame3);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(tw(255), 0, tw(4785 - 255), 1);
    Line1->setStyleSheet(QStringLiteral("background-color: black;"));

    const platform::CreatedControl made = DialogChrome::placeButton(
        ctFrame3, QStringLiteral("btnCancel"), cancelButtonBag(), 3735, 165, 1065, 345);
    if (made) {
        btnCancel = platform::ZephButton(made.control);
        btnCancel.onClick(this, [this] { btnCancel_Click(); });
    } else {
        m_loadError = made.error;
    }

    // Load.
    DialogChrome::centreOnScreen(this);
    pbrStatus->setValue(0);
    // A new window means a new run, so an earlier cancel must not carry over into it.
    stored().cancel = false;
    // Read only here: setShowCancel() has no effect on a window that already exists. The widget is
    // missing when the button could not be created.
    if (btnCancel.widget())
        btnCancel.widget()->setVisible(stored().showCancel);
}

frmProgress::~frmProgress() = default;

// A window that was closed or refused can linger until its deferred deletion runs. It is unloaded
// first so that get() creates a fresh one instead of handing back the dying one.
frmProgress &frmProgress::instance()
{
    if (frmProgress *window = Instance::ifLoaded(); window && window->m_unloaded)
        Instance::unload();
    return Instance::get();
}

bool frmProgress::isLoaded()
{
    const frmProgress *window = Instance::ifLoaded();
    return window && !window->m_unloaded;
}

void frmProgress::Unload()
{
    Instance::unload();
}

void frmProgress::setShowCancel(bool show)
{
    stored().showCancel = show;
}

// Does not go through instance(), so polling after the window has closed neither creates a new one
// nor clears the flag. The title, status and meter calls can do both, so check this before calling
// them again.
bool frmProgress::Cancel()
{
    return stored().cancel;
}

void frmProgress::setTitle(const QString &title)
{
    QLabel *label = instance().lblTitle;
    label->setText(title);
    label->adjustSize();
}

void frmProgress::setStatus(const QString &status)
{
    instance().lblStatus->setText(status);
}

void frmProgress::setMinValue(qint32 value)
{
    instance().pbrStatus->setMinValue(value);
}

void frmProgress::setMaxValue(qint32 value)
{
    instance().pbrStatus->setMaxValue(value);
}

qint32 frmProgress::Value()
{
    return instance().pbrStatus->Value();
}

void frmProgress::setValue(qint32 value)
{
    instance().pbrStatus->setValue(value);
}

int frmProgress::exec()
{
    // Checked here as well as in setVisible(), since QDialog::exec() would still enter its event
    // loop with no window on screen.
    if (m_loadError) {
        refuseToOpen();
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// show() ends up here, so a modeless showing is refused in the same way as exec().
void frmProgress::setVisible(bool visible)
{
    if (visible && m_loadError) {
        refuseToOpen();
        return;
    }
    QDialog::setVisible(visible);
}

void frmProgress::refuseToOpen()
{
    // Keeps a second attempt to show the same window from logging the failure again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Deferred because the caller may still be using this window; it stays valid until control
    // returns to the event loop.
    deleteLater();
    DialogChrome::logLoadFailure(objectName(), m_loadError);
}

void frmProgress::closeEvent(QCloseEvent *event)
{
    m_unloaded = true;
    QDialog::closeEvent(event);
}

void frmProgress::keyPressEvent(QKeyEvent *event)
{
    // The dialog has no cancel key: only its button cancels, and only when confirmed.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmProgress::btnCancel_Click()
{
    // No (1) and a box closed without an answer (2) both leave the run going; only Yes (0) goes
    // on.
    if (askYesNo(QStringLiteral("Are you sure?")) != frmMsgBox::Yes)
        return;
    // Set before closing, so the worker finds the flag as soon as the window is gone.
    stored().cancel = true;
    closeSelf();
}

void frmProgress::closeSelf()
{
    // Called from the button's own click: the window goes once the click is over.
    m_unloaded = true;
    // m_unloaded is already set by now, so nothing here depends on done() sending a close event.
    done(QDialog::Rejected);
    deleteLater();
}
