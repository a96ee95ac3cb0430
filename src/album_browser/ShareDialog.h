#pragma once

#include <functional>

#include <QString>

class clsFacebook;
class QWidget;

// What a caller hands the share dialog (frmShare): a public link of an
// uploaded result, or a picture file for a collage.
struct ShareRequest {
    // "GALLERY" or empty, "JIGSAW", "SLIDING", "MEMORY", "COLLAGE" or "HTML"
    // (the lower-case show kinds are accepted as well).
    QString GameFormat;
    QString ShareLink;
    // The collage picture, used when ShareLink is blank.
    QString FileName;
    // Always the shared client.
    clsFacebook *oFacebook = nullptr;
    // Given the focus when the dialog closes and after a Facebook post; may be null.
    QWidget *Parent = nullptr;
};

// The share dialog as the exporters, the show packages and the collage open
// it. The sharing subsystem implements it and installs it; until then
// showing it does nothing.
class ShareDialog {
public:
    // Shows the dialog modally and returns when it has closed.
    using Runner = std::function<void(const ShareRequest &request)>;
    static void install(Runner runner);
    static void show(const ShareRequest &request);
};
