#pragma once

#include "album_browser/HeaderFooterParent.h"

// The header and footer of exported web pages as the header and footer
// dialog's Remember box keeps them for the rest of the run: while
// blnRememberHeaderFooter is on, every export uses RememberedHeaderFooter
// (its fonts, colours, the two header lines and the footer text) instead of
// the values the last dialog set.
inline bool blnRememberHeaderFooter = false;
inline HeaderFooterSettings RememberedHeaderFooter;
// The header and footer dialog is loaded.
inline bool blnHeaderFooterDialogOpen = false;
