#pragma once

// Installs the photo preview, the header and footer dialog and the album
// browser's web album page export into the seams their users call.
void installPreviewAndWebPageParts();
