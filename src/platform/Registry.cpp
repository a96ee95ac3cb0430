/*
 * Keeps a tree of keys and string values in one text file. Each lookup or change loads the whole
 * file into a map, and a change writes the whole map back, so no key or value is cached between
 * calls. The maps are indexed by lower-case text to ignore case, while the entries carry the
 * spelling that is stored and listed. The tree exists only as path prefixes: a key holds no link
 * to its parent or its children.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

// While this is set, the four calls that change keys return false before they load or write the
// file. Reading goes on as usual.
bool g_readOnly = false;

struct Value {
    QString name;
    QString data;
};

struct Key {
    QString path; // as first written
    QMap<QString, Value> values; // by lower-case name
};

using Store = QMap<QString, Key>; // by lower-case full path

QString rootName(Registry::Root root)
{
    switch (root) {
    case Registry::Root::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case Registry::Root::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Registry::Root::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
    return {};
}

// Outer backslashes are dropped so that one key has one path: "\Software\App\" under CurrentUser
// becomes "HKEY_CURRENT_USER\Software\App". An empty path stands for the root itself.
QString fullPath(Registry::Root root, QString path)
{
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    return path.isEmpty() ? rootName(root) : rootName(root) + QLatin1Char('\\') + path;
}

// Brackets, "=", "%" and line breaks are encoded, since load() splits the file by line, bracket
// and first "=". The value name "a=b" is written as "a%3Db". The characters listed here stay
// readable in the file.
QByteArray escape(const QString &text)
{
    return QUrl::toPercentEncoding(text, "\\/ ()'_-.");
}

QString unescape(const QByteArray &bytes)
{
    return QUrl::fromPercentEncoding(bytes);
}

Store load()
{
    Store store;
    QFile file(Registry::storePath());
    if (!file.open(QIODevice::ReadOnly))
        return store;
    // Values go to the header read last; value lines before the first header are skipped.
    Key *current = nullptr;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString path = unescape(line.mid(1, line.size() - 2));
            // Headers that differ only in case fall into one key, which keeps the last spelling
            // and the values of both.
            Key &key = store[path.toLower()];
            key.path = path;
            current = &key;
        } else if (current && line.contains('=')) {
            const int eq = line.indexOf('=');
            Value value{unescape(line.left(eq)), unescape(line.mid(eq + 1))};
            current->values.insert(value.name.toLower(), value);
        }
    }
    return store;
}

bool save(const Store &store)
{
    QDir().mkpath(QFileInfo(Registry::storePath()).absolutePath());
    // The new content goes to a temporary file that replaces the store only in commit(), so a
    // failed write leaves the former file in place.
    QSaveFile file(Registry::storePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const Key &key : store) {
        file.write('[' + escape(key.path) + "]\n");
        for (const Value &value : key.values)
            file.write(escape(value.name) + '=' + escape(value.data) + '\n');
    }
    return file.commit();
}

bool isUnder(const QString &candidateLower, const QString &pathLower)
{
    // The added backslash keeps siblings apart: "root\ab" is not under "root\a", but "root\a\b"
    // is.
    return candidateLower == pathLower || candidateLower.startsWith(pathLower + QLatin1Char('\\'));
}

// The key at a full path, made under that spelling where it is new.
Key &openKey(Store &store, const QString &full)
{
    Key &key = store[full.toLower()];
    if (key.path.isEmpty())
        key.path = full;
    return key;
}

} // namespace

QString Registry::storePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorvel/registry.ini");
}

void Registry::setReadOnlyForTesting(bool readOnly)
{
    g_readOnly = readOnly;
}

bool Registry::keyExists(Root root, const QString &path)
{
    const QString wanted = fullPath(root, path).toLower();
    const Store store = load();
    // A key also exists through its descendants: once "A\B" is created, "A" is found here although
    // no entry of its own is stored. A plain lookup of the path would miss it.
    for (auto it = store.constBegin(); it != store.constEnd(); ++it) {
        if (isUnder(it.key(), wanted))
            return true;
    }
    return false;
}

bool Registry::createKey(Root root, const QString &path)
{
    if (g_readOnly)
        return false;
    Store store = load();
    openKey(store, fullPath(root, path));
    return save(store);
}

bool Registry::deleteKey(Root root, const QString &path)
{
    if (g_readOnly)
        return false;
    const QString wanted = fullPath(root, path).toLower();
    Store store = load();
    const bool removed = store.removeIf([&](Store::iterator it) { return isUnder(it.key(), wanted); }) > 0;
    // When nothing matched, the file is not written and the answer is false.
    return removed && save(store);
}

bool Registry::deleteSubKeys(Root root, const QString &path)
{
    if (g_readOnly)
        return false;
    const QString children = fullPath(root, path).toLower() + QLatin1Char('\\');
    Store store = load();
    const bool removed
        = store.removeIf([&](Store::iterator it) { return it.key().startsWith(children); }) > 0;
    // The parent stays even when it only existed through its children.
    openKey(store, fullPath(root, path));
    // save() comes first because the parent entry has to be written even if there were no
    // children. The answer is still false in that case.
    return save(store) && removed;
}

QStringList Registry::subKeys(Root root, const QString &path)
{
    const QString parent = fullPath(root, path).toLower() + QLatin1Char('\\');
    QStringList names;
    const Store store = load();
    for (const Key &key : store) {
        if (!key.path.toLower().startsWith(parent))
            continue;
        const QString rest = key.path.mid(parent.size());
        // For parent "X", the stored paths "X\A\B" and "X\A\C" both give "A", which is listed
        // once, even if "X\A" has no entry of its own.
        const QString first = rest.section(QLatin1Char('\\'), 0, 0);
        if (!first.isEmpty() && !names.contains(first, Qt::CaseInsensitive))
            names << first;
    }
    return names;
}

std::optional<QString> Registry::readString(Root root, const QString &path, const QString &name)
{
    const Store store = load();
    const auto key = store.constFind(fullPath(root, path).toLower());
    if (key == store.constEnd())
        return std::nullopt;
    const auto value = key->values.constFind(name.toLower());
    if (value == key->values.constEnd())
        return std::nullopt;
    return value->data;
}

bool Registry::writeString(Root root, const QString &path, const QString &name, const QString &value)
{
    if (g_readOnly)
        return false;
    Store store = load();
    Key &key = openKey(store, fullPath(root, path));
    // This replaces a value whose name differs only in case and takes over the new spelling, while
    // openKey() keeps the path as first written.
    key.values.insert(name.toLower(), Value{name, value});
    return save(store);
}

} // namespace platform
