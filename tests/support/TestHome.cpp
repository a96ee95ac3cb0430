/*
 * Moves the process environment into a temporary folder for the lifetime of one object, and puts
 * it back in the destructor.
 */
#include "support/TestHome.h"

#include "platform/DataRoot.h"
#include "platform/Settings.h"

#include <QDir>
#include <QSettings>

namespace testsupport {

TestHome::TestHome(bool installDataRoot)
{
    const QList<QPair<QByteArray, QString>> vars = {
        {"HOME", m_dir.path()},
        {"XDG_DATA_HOME", m_dir.path() + QStringLiteral("/.local/share")},
        {"XDG_CONFIG_HOME", m_dir.path() + QStringLiteral("/.config")},
        {"XDG_CACHE_HOME", m_dir.path() + QStringLiteral("/.cache")},
    };
    for (const auto &[name, value] : vars) {
        // The old value is saved before it is overwritten. An unset variable and an empty one both
        // read as an empty value, so wasSet is kept to tell them apart on restoring.
        m_saved.append({name, qgetenv(name.constData()), qEnvironmentVariableIsSet(name.constData())});
        QDir().mkpath(value);
        qputenv(name.constData(), value.toUtf8());
    }
    QDir().mkpath(m_dir.path() + QStringLiteral("/Desktop"));
    // Must follow the new environment and come before the install, so that settings from the
    // previous home are not used.
    platform::Settings::reload();
    if (installDataRoot) {
        const auto result = platform::DataRoot::install();
        EXPECT_TRUE(result.ok) << result.error.toStdString();
    }
}

TestHome::~TestHome()
{
    for (const Saved &saved : m_saved) {
        if (saved.wasSet)
            qputenv(saved.name.constData(), saved.value);
        else
            qunsetenv(saved.name.constData());
    }
    platform::Settings::reload();
}

QString TestHome::dataRoot() const
{
    return platform::DataRoot::path();
}

QString TestHome::resourcePath() const
{
    return platform::DataRoot::resourcePath();
}

QString TestHome::databasePath() const
{
    return platform::DataRoot::databasePath();
}

void TestHome::setSetting(const QString &key, const QString &value) const
{
    {
        // The inner block ends the QSettings object, which writes the key to disk, before the
        // reload below.
        QSettings file(platform::Settings::filePath(), QSettings::IniFormat);
        file.setValue(key, value);
    }
    platform::Settings::reload();
}

} // namespace testsupport
