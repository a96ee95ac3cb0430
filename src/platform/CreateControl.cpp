/*
 * Turns a control's class name into a live widget from a library loaded at run time. A table gives
 * the library for the name, the first folder holding its file gives the Qt plugin, and the
 * plugin's factory makes the control. A failure comes back in the result's error beside a null
 * control. Saving has no class name to go by, so it offers the control to the table's libraries in
 * turn.
 */
#include "platform/CreateControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QWidget>

namespace platform {

namespace {

struct LibraryEntry {
    const char *className;
    const char *library;
};

// Each class name the program places and the library that makes it.
constexpr LibraryEntry Libraries[] = {
    {"zephButtonCtl.zephButton", "zephButton"},
};

// Ignores case, so "ZEPHBUTTONCTL.ZEPHBUTTON" finds zephButton too. The pointer returned is to a
// literal and stays valid; null means the name is not in the table.
const char *libraryFor(const QString &className)
{
    for (const LibraryEntry &entry : Libraries) {
        if (className.compare(QLatin1String(entry.className), Qt::CaseInsensitive) == 0)
            return entry.library;
    }
    return nullptr;
}

ControlError missingComponent(const QString &library, const QString &detail)
{
    return {339,
        QStringLiteral("Component '%1' or one of its dependencies not correctly registered: a file is "
                       "missing or invalid")
            .arg(library),
        detail};
}

// Loads the library from the first folder that holds it. A loaded library
// stays loaded: QPluginLoader shares it and its factory between calls.
ControlFactory *loadFactory(const QStringList &folders, const QString &library, ControlError *error)
{
    // "zephButton" becomes "libzephButton.so".
    const QString fileName = QStringLiteral("lib%1.so").arg(library);
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        QObject *root = loader.instance();
        // The first file found decides: one that fails to load ends the search, and later folders
        // are not tried.
        if (!root) {
            *error = missingComponent(library, loader.errorString());
            return nullptr;
        }
        if (auto *factory = qobject_cast<ControlFactory *>(root))
            return factory;
        *error = missingComponent(library, QStringLiteral("%1 is not a control library").arg(path));
        return nullptr;
    }
    *error = missingComponent(
        library, QStringLiteral("%1 not found in %2").arg(fileName, folders.join(QLatin1String(", "))));
    return nullptr;
}

} // namespace

QStringList controlLibraryFolders()
{
    QStringList folders;
    // applicationDirPath() needs the application object; without one only the build's plugin
    // folder, if defined, is searched.
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        folders << programFolder << QDir(programFolder).filePath(QStringLiteral("lib"));
    }
#ifdef RL_CONTROL_PLUGIN_DIR
    folders << QStringLiteral(RL_CONTROL_PLUGIN_DIR);
#endif
    return folders;
}

CreatedControl createControlFrom(const QStringList &folders, const QString &className, QWidget *parent,
    const PropertyBag *storedProperties)
{
    CreatedControl result;
    const char *library = libraryFor(className);
    if (!library) {
        result.error = {429, QStringLiteral("Component can't create object"),
            QStringLiteral("no library makes %1").arg(className)};
        return result;
    }
    ControlFactory *factory = loadFactory(folders, QString::fromLatin1(library), &result.error);
    if (!factory)
        return result;
    result.control = factory->createControl(className, parent, storedProperties, &result.error);
    // A control that was made counts as success, so anything the factory left in error is dropped.
    if (result.control)
        result.error = {};
    return result;
}

CreatedControl CreateControl(const QString &className, QWidget *parent)
{
    return createControlFrom(controlLibraryFolders(), className, parent, nullptr);
}

CreatedControl CreateControl(const QString &className, QWidget *parent, const PropertyBag &storedProperties)
{
    return createControlFrom(controlLibraryFolders(), className, parent, &storedProperties);
}

std::optional<PropertyBag> SaveControl(const QWidget *control)
{
    if (!control)
        return std::nullopt;
    for (const LibraryEntry &entry : Libraries) {
        // Load errors stay in this local: a library that cannot be loaded is passed over as if the
        // control were not its own.
        ControlError error;
        ControlFactory *factory
            = loadFactory(controlLibraryFolders(), QString::fromLatin1(entry.library), &error);
        // Fresh for each library, so values written by a factory that then declines never reach
        // the caller.
        PropertyBag stored;
        if (factory && factory->saveControl(control, stored))
            return stored;
    }
    return std::nullopt;
}

} // namespace platform
