#include "facebook/AlbumViewerWindow.h"

namespace {

class NoViewer final : public AlbumViewerWindow {
public:
    void Unload() override { }
    void AlbumId(const QString &) override { }
    void PhotoID(const QString &) override { }
    void OwnerName(const QString &) override { }
    void PhotoXML(const QString &) override { }
    void AlbumXML(const QString &) override { }
    void oFacebook(clsFacebook *) override { }
    void Show() override { }
    void setEnabled(bool) override { }
};

NoViewer noViewer;
AlbumViewerWindow *current = &noViewer;

} // namespace

AlbumViewerWindow &AlbumViewerWindow::instance()
{
    return *current;
}

void AlbumViewerWindow::install(AlbumViewerWindow *viewer)
{
    current = viewer ? viewer : &noViewer;
}
