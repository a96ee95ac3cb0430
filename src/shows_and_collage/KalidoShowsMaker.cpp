/*
 * Adapts a KalidoPackage to the KalidoShows interface by passing each call straight through, so
 * the interface's users need not know the package class.
 */
#include "shows_and_collage/KalidoShowsMaker.h"

#include "shows_and_collage/KalidoPackage.h"

namespace {

class PackageShows : public KalidoShows {
public:
    explicit PackageShows(KalidoHost &host) : m_package(host) { }

    void ViewKalido(const QString &sAid, const QString &sPid, const QString &sGameFormat) override
    {
        m_package.ViewKalido(sAid, sPid, sGameFormat);
    }
    void CreateKalidoPackage(const QString &gameFormat) override { m_package.CreateKalidoPackage(gameFormat); }
    void ctLocalDropMenu_ItemClick(const QString &itemText) override
    {
        m_package.ctLocalDropMenu_ItemClick(itemText);
    }
    void cmdUpload_Click() override { m_package.cmdUpload_Click(); }

private:
    // Held by value, so one package serves every call made through this adapter.
    KalidoPackage m_package;
};

} // namespace

// The caller owns the result, and the package inside is destroyed with it.
std::unique_ptr<KalidoShows> makeKalidoShows(KalidoHost &host)
{
    return std::make_unique<PackageShows>(host);
}
