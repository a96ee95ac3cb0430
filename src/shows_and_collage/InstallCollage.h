#pragma once

#include <functional>

class clsFacebook;

// Hands the shell its collage parts: the collage maker's factory, the host
// window's collage surface (HostCollage, CollageSurface), and the options
// dialog, photo loader and outputs behind them. client gives the program's
// Facebook client once the start-up has made it.
void installCollageParts(std::function<clsFacebook *()> client);
