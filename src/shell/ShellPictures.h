#pragma once

#include <QImage>

// The pictures the shell's start-up and welcome windows show. They are drawn
// once, on first use, and kept for the run.
namespace ShellPictures {

// The splash picture, 686 x 422 pixels: the product's badge and name on a
// rounded panel; every pixel outside the panel is pure magenta (the colour
// the splash window cuts away). The lower part is left dark for the
// splash's own text lines.
const QImage &splashPicture();

// The administrator-rights notice, 799 x 554 pixels: the headline, why it is
// needed, and the three illustrated steps.
const QImage &runAsAdminPicture();

// The welcome picture, 900 x 527 pixels: the product's name, the invitation
// to order prints from Orvanto, and six feature tiles.
const QImage &welcomePicture();

// The colour the splash window cuts away, as a Windows colour value.
inline constexpr int SplashKeyColour = 0xFF00FF;

} // namespace ShellPictures
