#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace platform {

// Keys and string values kept in one INI-like file in the user's configuration
// folder. Key paths use "\" between names; a name may hold "/" (as in
// "Protocols\Filter\text/xml"). Names compare without regard to case.
class Registry {
public:
    enum class Root { ClassesRoot, CurrentUser, LocalMachine };

    static bool keyExists(Root root, const QString &path);
    static bool createKey(Root root, const QString &path);
    // Deletes the key with all its subkeys.
    static bool deleteKey(Root root, const QString &path);
    // Deletes every subkey of the key, not the key itself.
    static bool deleteSubKeys(Root root, const QString &path);
    static QStringList subKeys(Root root, const QString &path);
    static std::optional<QString> readString(Root root, const QString &path, const QString &name);
    static bool writeString(Root root, const QString &path, const QString &name, const QString &value);

    // The file that stands for the registry.
    static QString storePath();
    // Makes every key read-only or writable again, for showing a failed deletion.
    static void setReadOnlyForTesting(bool readOnly);
};

} // namespace platform
