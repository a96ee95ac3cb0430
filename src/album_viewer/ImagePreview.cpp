/*
 * Holds one shared pointer to the preview in force; while it is null, instance() hands out an
 * object whose calls do nothing.
 */
#include "album_viewer/ImagePreview.h"

namespace {

class NoPreview final : public ImagePreview {
public:
    void SetParent(ImagePreviewParent *) override {}
    void intPhotoCnt(int) override {}
    void intCurrentPhoto(int) override {}
    void LoadImagePreview(const QString &, const QString &, const QString &) override {}
    void Show() override {}
    bool isShown() const override { return false; }
    void Unload() override {}
};

// Returned by reference so that install() can assign the slot instance() reads.
ImagePreview *&installed()
{
    static ImagePreview *preview = nullptr;
    return preview;
}

} // namespace

ImagePreview &ImagePreview::instance()
{
    static NoPreview none;
    return installed() ? *installed() : none;
}

void ImagePreview::install(ImagePreview *preview)
{
    installed() = preview;
}
