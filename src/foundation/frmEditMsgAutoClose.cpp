/*
 * Shows a short completion notice whose text, size and layout come from a table indexed by a
 * message type. The type is kept outside the window, so it has to be set before the window is
 * created: the constructor reads it once and later changes wait for the next load. The constructor
 * first builds a default layout, starts the closing timer, then overrides the layout from the
 * table. Key presses are swallowed, which leaves closing to the timer.
 */
#include "foundation/frmEditMsgAutoClose.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/WindowHelpers.h"
#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctImage.h"

using platform::tw;

namespace {

// Starts at 0, which selects no table row, so a notice created before any setMsgType call keeps
// the default layout.
quint8 &msgTypeState()
{
    static quint8 msgType = 0;
    return msgType;
}

struct Rect {
    int left, top, width, height;
};

// The notice's form for each message type, in twips. Type 1 keeps the
// picture's and the label's laid-out left edges.
struct NoticeForm {
    const char *text;
    int windowWidth, windowHeight;
    Rect picture;
    Rect label;
};

// Row order is the message type minus one: type 3 reads kForms[2]. Adding a row also means
// widening the range check in the constructor.
constexpr NoticeForm kForms[] = {
    {"Activity completed, but with errors.", 3465, 825, {-15, 0, 3465, 810}, {225, 285, 2985, 210}},
    {"Done. Your Photo Collage is being uploaded to Facebook. Please give it a few moments before you look "
     "for "
     "it on Facebook.",
        4965, 975, {-15, 0, 4995, 975}, {165, 180, 4770, 630}},
    {"Done. This item will not be visible from your Favorites, the next time you load this page.", 4965, 975,
        {-15, 0, 4995, 975}, {225, 240, 4515, 420}},
    {"Done. The Photo(s) will not be visible from your Favorites, the next time you load this Subject.", 4965,
        975, {-15, 0, 4995, 975}, {225, 240, 4515, 420}},
    {"Done. Please click Refresh to re-load the Page.", 4245, 720, {-15, 0, 4260, 705},
        {225, 240, 3915, 420}},
};

void place(QWidget *widget, const Rect &r)
{
    widget->setGeometry(tw(r.left), tw(r.top), tw(r.width), tw(r.height));
}

} // namespace

frmEditMsgAutoClose::frmEditMsgAutoClose()
{
    setObjectName(QStringLiteral("frmEditMsgAutoClose"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    Image1 = DialogChrome::backgroundPicture(this, QStringLiteral("Images/CompletionBack.png"));
    place(Image1, {-15, 0, 4260, 705});

    lblLoading = DialogChrome::wrappedLabel(this, QStringLiteral("lblLoading"),
        QStringLiteral("Done. Please click Refresh to re-load the Page."), platform::Fonts::calibri(9),
        platform::Colors::rgb(83, 109, 136), 225, 240, 3915);

    Timer1 = DialogChrome::closingTimer(this, kLifetimeMs);
    DialogChrome::centreOnScreen(this);

    // Load.
    setWindowTitle(strAppTitle);
    Timer1->start();
    const quint8 msgType = msgTypeState();
    // Keeps the index within the table; type 0 would otherwise read kForms[-1]. Types outside 1 to
    // 5 keep the refresh text and the 4245 by 720 size set above, the same text and size as type
    // 5.
    if (msgType < 1 || msgType > 5)
        return;
    const NoticeForm &form = kForms[msgType - 1];
    place(Image1, form.picture);
    setFixedSize(tw(form.windowWidth), tw(form.windowHeight));
    // Centred a second time because the window has just changed size.
    CenterForm(this);
    place(lblLoading, form.label);
    lblLoading->setText(QString::fromLatin1(form.text));
    // Comes after the new width and text are in place, since both decide how many lines the label
    // wraps to.
    DialogChrome::fitLabelHeight(lblLoading);
}

frmEditMsgAutoClose::~frmEditMsgAutoClose()
{
    Timer1->stop();
}

frmEditMsgAutoClose &frmEditMsgAutoClose::instance()
{
    return platform::DefaultInstance<frmEditMsgAutoClose>::get();
}

bool frmEditMsgAutoClose::isLoaded()
{
    return platform::DefaultInstance<frmEditMsgAutoClose>::isLoaded();
}

void frmEditMsgAutoClose::setMsgType(quint8 msgType)
{
    msgTypeState() = msgType;
}

// The base handler is deliberately not called: QDialog would turn Esc into reject() and close the
// notice early.
void frmEditMsgAutoClose::keyPressEvent(QKeyEvent *event)
{
    // Only the timer closes the notice.
    event->accept();
}
