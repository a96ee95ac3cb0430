#include "shows_and_collage/InstallCollage.h"

#include <QIcon>

#include "foundation/HostWindow.h"
#include "shell/CollageMaker.h"
#include "shows_and_collage/clsCollageMaker.h"
#include "shows_and_collage/frmCollageAddText.h"
#include "shows_and_collage/frmLoadCollage.h"

void installCollageParts(std::function<clsFacebook *()> client)
{
    // The surface lives for the run, as the host window it belongs to.
    static frmLoadCollage *surface = nullptr;
    if (!surface) {
        surface = new frmLoadCollage;
        surface->setLogoSource([] {
            // The small logo beside the branding line: the program's icon.
            const QIcon icon = HostWindow::loadedIcon();
            return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
        });
    }
    surface->setFacebookSource(client);
    frmLoadCollage::install(surface);
    HostCollage::install(surface);
    CollageSurface::install(surface);
    clsCollageMaker::setClientSource(client);

    CollageMaker::install([]() -> CollageMaker * {
        static clsCollageMaker *made = nullptr;
        // A later start-up (only tests make one) replaces the maker of the one before.
        if (made) {
            if (objCollageMaker == made)
                objCollageMaker = nullptr;
            delete made;
        }
        made = new clsCollageMaker;
        made->setSurface(surface);
        made->setOptionsRunner(&frmCollageAddText::run);
        surface->setMaker(made);
        return made;
    });
}
