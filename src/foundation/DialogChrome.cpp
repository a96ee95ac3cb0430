/*
 * Builds the shared look of borderless dialogs: window shape, title bar, buttons, labels, bands
 * and their placement from twips. A dialog typically calls shapeWindow first, then buildTitleBar
 * and the placing helpers, and centreOnScreen last. New widgets belong to the parent passed in, so
 * callers do not delete them. Button creation can fail; the error travels back in the result or
 * through firstError, and logLoadFailure writes it to the fatal-error log.
 */
#include "foundation/DialogChrome.h"

#include "foundation/AppState.h"
#include "foundation/ErrorLog.h"
#include "foundation/HostWindow.h"
#include "foundation/WindowHelpers.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctImage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

using platform::tw;

namespace DialogChrome {

namespace {

// Starts a window drag when the left button goes down on a watched widget.
class DragOnPress : public QObject {
public:
    // The window is held as a plain pointer, so it must outlive the watched widget; a handle
    // inside that window meets this by itself.
    DragOnPress(QWidget *window, QObject *parent) : QObject(parent), m_window(window) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_window) {
            BeginFormDrag(m_window);
            // The press is used up here, so the watched widget does not see it; other buttons and
            // events pass through.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

void makeBorderless(QWidget *window)
{
    // Replaces the window's flags as a whole, and Qt hides a visible widget when its flags change,
    // so this belongs before the first show.
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

// The caption "r" is drawn as a cross in the Webdings font, so font and caption must change
// together. One border value serves the normal, pressed and hover states.
platform::PropertyBag closeButtonBag(const QString &toolTip, int border)
{
    const QFont cross = platform::Fonts::font(QStringLiteral("Webdings"), 11.25, true);
    return platform::PropertyBag{{"BackColor", TitleBarColor},
                                 {"BackColorTo", TitleBarColorTo},
                                 {"FillType", 2},
                                 {"ForeColor", 0xFFFFFF},
                                 {"ForeColorOver", CloseGlyphOverColor},
                                 {"BorderType", border},
                                 {"BorderDown", border},
                                 {"BorderOver", border},
                                 {"Caption", "r"},
                                 {"Font", cross},
                                 {"FontOver", cross},
                                 {"ToolTip", toolTip},
                                 {"ToolTip", toolTip}};
}

// Both background colours are the same, which gives a flat face; hovering changes the caption to
// bold.
platform::PropertyBag commandButtonBag(const QString &caption)
{
    return platform::PropertyBag{{"BackColor", CommandButtonColor},
                                 {"BackColorTo", CommandButtonColor},
                                 {"FillType", 0},
                                 {"ForeColor", 0xFFFFFF},
                                 {"DisableColor", CommandButtonDisabledCaption},
                                 {"BorderType", 0},
                                 {"BorderDown", 0},
                                 {"BorderOver", 0},
                                 {"Caption", caption},
                                 {"Font", platform::Fonts::calibri(9.75)},
                                 {"FontOver", platform::Fonts::calibri(9.75, true)}};
}

// Differs from commandButtonBag in running to a second background colour, in leaving FillType
// unset and in a slightly smaller bold hover font, 9 instead of 9.75.
platform::PropertyBag noticeButtonBag(const QString &caption)
{
    return platform::PropertyBag {{"BackColor", CommandButtonColor}, {"BackColorTo", TitleBarColorTo},
        {"ForeColor", 0xFFFFFF}, {"DisableColor", CommandButtonDisabledCaption}, {"BorderType", 0},
        {"BorderDown", 0}, {"BorderOver", 0},
        {"Caption", caption}, {"Font", platform::Fonts::calibri(9.75)},
        {"FontOver", platform::Fonts::calibri(9, true)}};
}

// Name and geometry are set only when the control was made. On failure the result carries the
// error, so callers test it before using the control.
platform::CreatedControl placeButton(QWidget *parent, const QString &objectName, const platform::PropertyBag &bag,
                                     int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    platform::CreatedControl made = platform::ZephButton::create(parent, bag);
    if (made) {
        made.control->setObjectName(objectName);
        made.control->setGeometry(tw(leftTwips), tw(topTwips), tw(widthTwips), tw(heightTwips));
    }
    return made;
}

// Suits a window that places several buttons with one error variable: if the second and the fourth
// fail, firstError keeps the second's error. A failed button comes back as an empty ZephButton.
platform::ZephButton placeZephButton(QWidget *parent, const QString &objectName, const platform::PropertyBag &bag,
    int leftTwips, int topTwips, int widthTwips, int heightTwips, platform::ControlError &firstError)
{
    const platform::CreatedControl made
        = placeButton(parent, objectName, bag, leftTwips, topTwips, widthTwips, heightTwips);
    if (!made) {
        if (!firstError)
            firstError = made.error;
        return {};
    }
    return platform::ZephButton(made.control);
}

platform::ZephButton placeCommandButton(QWidget *parent, const QString &objectName, const QString &caption,
    int leftTwips, int topTwips, int widthTwips, int heightTwips, platform::ControlError &firstError)
{
    return placeZephButton(
        parent, objectName, commandButtonBag(caption), leftTwips, topTwips, widthTwips, heightTwips, firstError);
}

void dragWindowOnPress(QWidget *window, QWidget *handle)
{
    // The handle owns the filter, which therefore goes away together with it.
    handle->installEventFilter(new DragOnPress(window, handle));
}

QLabel *plainLabel(QWidget *parent, const QString &objectName, const QString &text, const QFont &font,
                   qint32 colour, int leftTwips, int topTwips)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // Set before the text, so that markup such as "<b>" in a caption is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::Colors::toQColor(colour, Qt::black));
    label->setPalette(palette);
    label->move(tw(leftTwips), tw(topTwips));
    // Measures with the font set above; a later change of text or font needs a new resize by the
    // caller.
    label->adjustSize();
    return label;
}

TitleBar buildTitleBar(QWidget *window, int widthTwips, int heightTwips, const QString &caption)
{
    return buildTitleBar(window, widthTwips, heightTwips, caption, TitleBarStyle {});
}

// Returns the frame and caption even when the close button fails, with bar.error set. Connecting
// the close button's click is left to the caller.
TitleBar buildTitleBar(
    QWidget *window, int widthTwips, int heightTwips, const QString &caption, const TitleBarStyle &style)
{
    TitleBar bar;
    bar.frame = new platform::ctFrame(window);
    bar.frame->setObjectName(QStringLiteral("fraTitleBar"));
    bar.frame->setShade(TitleBarColor, TitleBarColorTo, platform::ctFrame::Vertical);
    bar.frame->setGeometry(0, 0, tw(widthTwips), tw(heightTwips));

    bar.caption = plainLabel(
        bar.frame, style.captionName, caption, platform::Fonts::calibri(9.75, true), 0xFFFFFF, 120, 90);

    // One filter serves both widgets, so a press on the caption text drags the window just as one
    // on the bare frame does.
    auto *drag = new DragOnPress(window, bar.frame);
    bar.frame->installEventFilter(drag);
    bar.caption->installEventFilter(drag);

    // A bar without a close button is no failure: close stays empty and error stays unset.
    if (!style.closeButton)
        return bar;
    // A negative position asks for the default, 30 twips from the right edge: a bar 6330 wide puts
    // the 405 wide button at 5895.
    const int closeLeft = style.closeLeftTwips >= 0 ? style.closeLeftTwips : widthTwips - 405 - 30;
    const platform::CreatedControl made = placeButton(bar.frame, QStringLiteral("btnClose"),
        closeButtonBag(QStringLiteral("Close Window"), style.closeBorder), closeLeft, 15, 405, 345);
    if (made)
        bar.close = platform::ZephButton(made.control);
    else
        bar.error = made.error;
    return bar;
}

// The height passed in is just a starting value, since fitLabelHeight replaces it with the height
// of the wrapped text.
QLabel *wrappedLabel(QWidget *parent, const QString &objectName, const QString &text, const QFont &font,
    qint32 colour, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    QLabel *label = plainLabel(parent, objectName, text, font, colour, leftTwips, topTwips);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(tw(leftTwips), tw(topTwips), tw(widthTwips), tw(heightTwips));
    fitLabelHeight(label);
    return label;
}

// The label must have its final width and font before this call, because the wrapping is worked
// out from them. An empty text gives height 0, and qMax keeps a negative answer from
// heightForWidth out of the resize.
void fitLabelHeight(QLabel *label)
{
    if (!label)
        return;
    // Grows or shrinks downwards to the wrapped text; the width stays.
    const int height = label->text().isEmpty() ? 0 : label->heightForWidth(label->width());
    label->resize(label->width(), qMax(0, height));
}

platform::ctFrame *band(QWidget *parent, const QString &objectName, int leftTwips, int topTwips,
    int widthTwips, int heightTwips, qint32 colour, qint32 colourTo)
{
    auto *frame = new platform::ctFrame(parent);
    frame->setObjectName(objectName);
    // The value -1 stands for no second colour and cannot clash with a real one, which lies
    // between 0 and 0xFFFFFF.
    if (colourTo == -1)
        frame->setBackColor(colour);
    else
        frame->setShade(colour, colourTo, platform::ctFrame::Vertical);
    frame->setGeometry(tw(leftTwips), tw(topTwips), tw(widthTwips), tw(heightTwips));
    return frame;
}

// Sets the flags before anything else and fixes the size, so the user cannot resize the window.
// The background is filled white through the palette.
void shapeWindow(QWidget *window, int widthTwips, int heightTwips)
{
    makeBorderless(window);
    window->setFixedSize(tw(widthTwips), tw(heightTwips));
    window->setWindowIcon(HostWindow::windowIcon());
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
}

// Needs the window's final size, so it comes after shapeWindow. It centres on the whole screen,
// including the part a taskbar covers, and leaves the position alone when there is no screen.
void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window->move(frame.topLeft());
}

// Gives the picture no geometry; the caller has to place it. Stretching makes the image follow the
// size chosen there.
platform::ctImage *backgroundPicture(QWidget *window, const QString &relativePath)
{
    auto *picture = new platform::ctImage(window);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setStretch(true);
    picture->loadPicture(resourceFile(relativePath));
    return picture;
}

// The timer comes back stopped, so the lifetime counts from the caller's start(). As a child of
// the window it dies with it and cannot fire on a deleted window.
QTimer *closingTimer(QWidget *window, int lifetimeMs)
{
    auto *timer = new QTimer(window);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(lifetimeMs);
    QObject::connect(timer, &QTimer::timeout, window, [window] { window->close(); });
    return timer;
}

QString resourceFile(const QString &relativePath)
{
    // Before the resource path is set this gives an empty text rather than the bare relative path,
    // which would be looked up in the working directory.
    return strResourcePath.isEmpty() ? QString() : strResourcePath + relativePath;
}

// Passes the window's name for both of the first two log fields, with Form_Load as the procedure
// and the button class as the source.
void logLoadFailure(const QString &windowName, const platform::ControlError &error)
{
    LogFatalError(windowName, windowName, QStringLiteral("Form_Load"), error.number, error.description,
        QString::fromLatin1(platform::ZephButton::ClassName));
}

} // namespace DialogChrome
