#pragma once

#include "platform/CreateControl.h"
#include "platform/PropertyBag.h"
#include "platform/ZephButton.h"

#include <QString>

class QLabel;
class QTimer;
class QWidget;

namespace platform {
class ctFrame;
class ctImage;
}

// The look the small dialogs share: a borderless window whose dark title bar
// and white bold title drag the window, a close button showing the Webdings
// cross, and command buttons in one style. Positions are in twips.
namespace DialogChrome {

inline constexpr qint32 TitleBarColor = 0x99593B;
inline constexpr qint32 TitleBarColorTo = 0x5F3825;
inline constexpr qint32 CloseGlyphOverColor = 0x88E1F5;
inline constexpr qint32 CommandButtonColor = 0xAD7B63;
// A disabled command button's caption: light enough to read on the button's blue,
// yet not the white of an enabled one.
inline constexpr qint32 CommandButtonDisabledCaption = 0xD0D0D0;

// How a window's title bar differs from the plain one.
struct TitleBarStyle {
    QString captionName = QStringLiteral("lblCaption");
    bool closeButton = true;
    // The close button's left edge; -1 puts it at the bar's right end, 30 from it.
    int closeLeftTwips = -1;
    // BorderType, BorderDown and BorderOver of the close button.
    int closeBorder = 0;
};

struct TitleBar {
    platform::ctFrame *frame = nullptr;
    QLabel *caption = nullptr;
    platform::ZephButton close; // null when the button library could not be loaded
    platform::ControlError error;
};

// Makes the window borderless and kept out of the task bar.
void makeBorderless(QWidget *window);

// The title bar across the top of window (frame named fraTitleBar, label
// lblCaption at 120,90, button btnClose 405 x 345 at the bar's right end,
// 15 from its top). A press on the frame or the label drags the window.
TitleBar buildTitleBar(QWidget *window, int widthTwips, int heightTwips, const QString &caption);
TitleBar buildTitleBar(
    QWidget *window, int widthTwips, int heightTwips, const QString &caption, const TitleBarStyle &style);

// The stored set of the title bar's close button.
platform::PropertyBag closeButtonBag(const QString &toolTip = QStringLiteral("Close Window"), int border = 0);
// The stored set of a command button: &HAD7B63, white Calibri 9.75, bold under the pointer, no border,
// a light grey caption while disabled.
platform::PropertyBag commandButtonBag(const QString &caption);

// The stored set of the notices' and prompts' command buttons: &HAD7B63 (shading
// to &H5F3825 where a fill is set), white Calibri 9.75, bold Calibri 9 under the
// pointer, no border, a light grey caption while disabled.
platform::PropertyBag noticeButtonBag(const QString &caption);

// Places a button from its stored set at a twips rectangle, named objectName.
platform::CreatedControl placeButton(QWidget *parent, const QString &objectName, const platform::PropertyBag &bag,
                                     int leftTwips, int topTwips, int widthTwips, int heightTwips);

// A button from its stored set placed at a twips rectangle, as the program's
// typed button; a window that builds several keeps the first failure in
// firstError and carries on (the button is then empty), so it can report why
// it could not open once all are tried.
platform::ZephButton placeZephButton(QWidget *parent, const QString &objectName, const platform::PropertyBag &bag,
    int leftTwips, int topTwips, int widthTwips, int heightTwips, platform::ControlError &firstError);
// The same for a command button (commandButtonBag).
platform::ZephButton placeCommandButton(QWidget *parent, const QString &objectName, const QString &caption,
    int leftTwips, int topTwips, int widthTwips, int heightTwips, platform::ControlError &firstError);

// A left-button press on handle starts dragging window (title bands and their labels).
void dragWindowOnPress(QWidget *window, QWidget *handle);

// A transparent label that shows text as plain text (never markup).
QLabel *plainLabel(QWidget *parent, const QString &objectName, const QString &text, const QFont &font,
                   qint32 colour, int leftTwips, int topTwips);

// A word-wrapped plain-text label of a fixed width whose height follows its
// text, starting from heightTwips; fitLabelHeight() refits it after a change.
QLabel *wrappedLabel(QWidget *parent, const QString &objectName, const QString &text, const QFont &font,
    qint32 colour, int leftTwips, int topTwips, int widthTwips, int heightTwips = 0);
void fitLabelHeight(QLabel *label);

// A frame band of the window in one colour, or shaded top to bottom to colourTo.
platform::ctFrame *band(QWidget *parent, const QString &objectName, int leftTwips, int topTwips,
    int widthTwips, int heightTwips, qint32 colour, qint32 colourTo = -1);

// Gives a small window its designed size (which the user cannot change), the
// host window's icon, a white background and no border.
void shapeWindow(QWidget *window, int widthTwips, int heightTwips);

// Centres the window on its screen (the whole screen, not the work area).
void centreOnScreen(QWidget *window);

// A notice's background: the Resources folder's picture, stretched over the
// place the caller gives it, named Image1.
platform::ctImage *backgroundPicture(QWidget *window, const QString &relativePath);

// A notice's lifetime: a single-shot timer named Timer1 that closes window
// lifetimeMs after it is started, to the millisecond.
QTimer *closingTimer(QWidget *window, int lifetimeMs);

// The installed Resources folder's file of that relative name (empty before
// the folder is known).
QString resourceFile(const QString &relativePath);

// A window whose button library could not be loaded does not open: the
// failure goes to the fatal-error log under the window's name.
void logLoadFailure(const QString &windowName, const platform::ControlError &error);

} // namespace DialogChrome
