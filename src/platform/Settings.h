#pragma once

#include <QString>

namespace platform {

// The built-in identifiers, keys and service addresses, read from settings.ini
// in the data root. Keys are "Section/Name". Nothing here is written in code.
class Settings {
public:
    static QString value(const QString &key, const QString &fallback = {});
    // Reads the file again (tests point the addresses at the fake services).
    static void reload();
    static QString filePath();
};

} // namespace platform
