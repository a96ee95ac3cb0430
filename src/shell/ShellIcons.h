#pragma once

#include <QImage>

// The small pictures of the main window and the host window: the program's
// icon, the logo, the title-bar and status-bar buttons, and the numbered
// toolbar pictures other windows borrow from the host window. Each is drawn
// once, on first use.
namespace ShellIcons {

// The program's icon, 64 x 64 pixels, transparent around the badge.
const QImage &applicationIcon();

// The logo of the main window's title bar, 78 x 59 pixels, transparent.
const QImage &logoPicture();

// The pictures of the title-bar buttons, 27 x 27 pixels. Help and Settings
// stand on pure green (the colour their buttons mask away); the others are
// transparent around the drawing.
enum class TitleButton { MoreInfo, Help, Settings, SignOut, Minimize, Exit };
const QImage &titleButtonPicture(TitleButton button);
inline constexpr int TitleMaskColour = 0x00FF00;

// The Internet indicator of the status bar, 22 x 22 pixels, transparent.
const QImage &internetPicture();

// The thin separator of the title bar, 2 x 40 pixels.
const QImage &separatorPicture();

// The host window's picture lists: 20 x 20 pictures on white (the colour the
// toolbar buttons mask away). imgDetails1 holds 1 to 3 (refresh: normal,
// disabled, under the pointer) and 6 to 8 (clear filter, likewise);
// imgBottomBar1 holds 1 and 2 (a tick box, clear and ticked) and 5 to 7
// (update: normal, disabled, under the pointer). Other numbers are empty.
QImage detailsPicture(int number);
QImage bottomBarPicture(int number);

} // namespace ShellIcons
