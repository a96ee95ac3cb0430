#pragma once

#include "platform/CreateControl.h"
#include "platform/PropertyBag.h"
#include "platform/ZephButton.h"

#include <QString>

class QLabel;
class QWidget;

namespace platform {
class ctFrame;
}

// The look the small dialogs share: a borderless window whose dark title bar
// and white bold title drag the window, a close button showing the Webdings
// cross, and command buttons in one style. Positions are in twips.
namespace DialogChrome {

inline constexpr qint32 TitleBarColor = 0x99593B;
inline constexpr qint32 TitleBarColorTo = 0x5F3825;
inline constexpr qint32 CloseGlyphOverColor = 0x88E1F5;
inline constexpr qint32 CommandButtonColor = 0xAD7B63;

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

// The stored set of the title bar's close button.
platform::PropertyBag closeButtonBag(const QString &toolTip = QStringLiteral("Close Window"));
// The stored set of a command button: &HAD7B63, white Calibri 9.75, bold under the pointer, no border.
platform::PropertyBag commandButtonBag(const QString &caption);

// Places a button from its stored set at a twips rectangle, named objectName.
platform::CreatedControl placeButton(QWidget *parent, const QString &objectName, const platform::PropertyBag &bag,
                                     int leftTwips, int topTwips, int widthTwips, int heightTwips);

// A transparent label that shows text as plain text (never markup).
QLabel *plainLabel(QWidget *parent, const QString &objectName, const QString &text, const QFont &font,
                   qint32 colour, int leftTwips, int topTwips);

} // namespace DialogChrome
