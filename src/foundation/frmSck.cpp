/*
 * Shows a small topmost "please wait" window in one of two forms, chosen by a message key that is
 * stored outside the window. The constructor reads the key, sets text and size, and only then
 * places and centres everything, so SetMessage() must come before the first instance() call.
 * Destroying the window clears the key. Later resizes go through placeControls() again, and each
 * activation puts the window back on top.
 */
#include "foundation/frmSck.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

#include "foundation/DialogChrome.h"
#include "foundation/WindowHelpers.h"
#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctImage.h"

using platform::tw;

namespace {

// Outlives the window: set before a load, emptied by every unload.
struct frmSckState {
    QString messageKey;
};

frmSckState &state()
{
    static frmSckState s;
    return s;
}

constexpr qint32 kLabelColour = platform::Colors::rgb(83, 109, 136);
constexpr int kLabelLeft = 120;
constexpr int kLabelTop = 135;
constexpr int kLabelWidth = 7125;

bool isShortKey(const QString &key)
{
    // Matches whole keys, case included. Another non-empty key, such as "busy", takes neither
    // branch in the constructor and keeps the design size with the label's initial text.
    return key == QLatin1String("Busy") || key == QLatin1String("Please wait...");
}

} // namespace

frmSck::frmSck()
{
    setObjectName(QStringLiteral("frmSck"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    Image1 = DialogChrome::backgroundPicture(this, QStringLiteral("Images/BusyBack.png"));
    Image1->setGeometry(0, 0, width(), height());
    Image1->hide();

    Label1 = DialogChrome::wrappedLabel(this, QStringLiteral("Label1"), QStringLiteral("Please wait..."),
        platform::Fonts::calibri(9), kLabelColour, kLabelLeft, kLabelTop, kLabelWidth);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // Load.
    const QString key = state().messageKey;
    if (key.isEmpty()) {
        Label1->setText(QStringLiteral("Ravo is processing your query and will display the results in the "
                                       "'Results Grid'. Please wait..."));
        // The designed label is wider than the window and would cut the
        // sentence off at the right; it wraps within the window instead.
        Label1->resize(tw(kWidth - 2 * kLabelLeft), Label1->height());
    } else if (isShortKey(key)) {
        m_shortForm = true;
        Image1->show();
        Label1->setText(QStringLiteral("Please wait..."));
        setFixedSize(tw(kShortWidth), tw(kShortHeight));
    }
    // The order matters: the label's final height goes into the vertical centring in
    // placeControls(), and the window must have its final size before it is centred on the screen.
    DialogChrome::fitLabelHeight(Label1);
    placeControls();
    MakeWindowTopmost(this);
    DialogChrome::centreOnScreen(this);
}

frmSck::~frmSck()
{
    // Unload: the next show without a new key gets the long text.
    state().messageKey.clear();
}

frmSck &frmSck::instance()
{
    return platform::DefaultInstance<frmSck>::get();
}

bool frmSck::isLoaded()
{
    return platform::DefaultInstance<frmSck>::isLoaded();
}

void frmSck::Unload()
{
    platform::DefaultInstance<frmSck>::unload();
}

// Does not touch a window that is already loaded, and a key set while one exists is lost when that
// window is destroyed.
void frmSck::SetMessage(const QString &key)
{
    state().messageKey = key;
}

void frmSck::SetTopMostWindow()
{
    MakeWindowTopmost(this);
}

void frmSck::placeControls()
{
    Image1->setGeometry(0, 0, width(), height());
    // A label wider than the window gets a negative left edge: 300 pixels in a window of 168 gives
    // -66. Its text is centred horizontally, so it still appears in the middle.
    if (m_shortForm)
        Label1->move((width() - Label1->width()) / 2, (height() - Label1->height()) / 2);
}

void frmSck::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void frmSck::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives on losing activation as well as on gaining it; isActiveWindow()
    // keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SetTopMostWindow();
}

// QDialog's own handler is deliberately not called, since it would close the dialog on Escape.
void frmSck::keyPressEvent(QKeyEvent *event)
{
    // No key closes the busy window: its caller unloads it.
    event->accept();
}
