#pragma once

#include <QString>

// The window whose photos the preview steps through (the album viewer): its
// Next and Previous buttons and its "Show on Facebook" link call these.
class ImagePreviewParent {
public:
    virtual ~ImagePreviewParent() = default;
    virtual void ShowNextInImagePreview() = 0;
    virtual void ShowPrevInImagePreview() = 0;
    virtual void ShowInFacebook() = 0;
};

// The photo preview window (frmImagePreview) as the album viewer drives it.
// One default instance; the preview window implements this and installs
// itself; until then the calls do nothing.
class ImagePreview {
public:
    virtual ~ImagePreview() = default;

    virtual void SetParent(ImagePreviewParent *parent) = 0;
    // The number of photos: 1 disables both step buttons.
    virtual void intPhotoCnt(int count) = 0;
    // The index of the photo shown: sets the step buttons at the ends.
    virtual void intCurrentPhoto(int index) = 0;
    // Writes the preview page anew with the heading above the photo and the
    // caption ("<br/>" for line breaks) below it; restores a minimised preview.
    virtual void LoadImagePreview(const QString &heading, const QString &address, const QString &caption) = 0;
    // Shows the preview without making it modal.
    virtual void Show() = 0;
    // Whether a visible window named "frmImagePreview" is open.
    virtual bool isShown() const = 0;
    // Closes the preview when it is loaded.
    virtual void Unload() = 0;

    // The implementation in force; never null (a do-nothing one before install()).
    static ImagePreview &instance();
    // Not owned; nullptr goes back to the do-nothing implementation.
    static void install(ImagePreview *preview);
};
