#pragma once

#include <functional>
#include <memory>

#include <QString>

class KalidoHost;

// The Kalido show package as the album browser calls it. The package lives
// in a library the album browser may not use, so the program installs a maker
// at start-up; without one the album browser has no shows.
class KalidoShows {
public:
    virtual ~KalidoShows() = default;

    // Asks for the album's photos and builds the show of kind sGameFormat.
    virtual void ViewKalido(const QString &sAid, const QString &sPid, const QString &sGameFormat) = 0;
    // Builds the show of kind gameFormat from the photo table as it stands.
    virtual void CreateKalidoPackage(const QString &gameFormat) = 0;
    // The local-photos menu's item click (by text).
    virtual void ctLocalDropMenu_ItemClick(const QString &itemText) = 0;
    // The hidden upload picker.
    virtual void cmdUpload_Click() = 0;

    using Maker = std::function<std::unique_ptr<KalidoShows>(KalidoHost &host)>;
    static void install(Maker maker);
    // The package for that host; null when no maker is installed.
    static std::unique_ptr<KalidoShows> make(KalidoHost &host);
};
