#pragma once

#include <functional>

#include <QString>

// What the last "Upload to Dropbox" prompt decided: Yes uploads and shares
// the link, No only uploads, Cancel does neither. Set by the exporters and
// by the prompt.
inline bool blnUploadToDropbox = false;
inline bool blnShareDropboxLink = false;

// The "Upload to Dropbox" prompt (frmShareOnDropbox) as the exporters, the
// show packages and the collage use it. The sharing subsystem implements it
// and installs it; without one the prompt answers Cancel.
class DropboxPrompt {
public:
    // Shows the prompt modally for a result of that kind ("HTML" hides the
    // media-files choice; GameFormat is cleared after showing) and sets
    // blnUploadToDropbox and blnShareDropboxLink from the answer.
    using Runner = std::function<void(const QString &gameFormat)>;
    static void install(Runner runner);
    static void show(const QString &gameFormat);
};
