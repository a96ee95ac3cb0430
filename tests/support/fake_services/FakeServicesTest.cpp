/*
 * Sends a test's web traffic to its own fake server by rewriting the address settings of the
 * test's home before the test body runs.
 */
#include "support/fake_services/FakeServicesTest.h"

#include "platform/Settings.h"

#include <QSettings>

namespace testsupport {

void pointServicesAt(const TestHome &home, const FakeServer &server)
{
    // Copying the keys out first lets the reader close before setSetting writes.
    QStringList keys;
    {
        const QSettings file(platform::Settings::filePath(), QSettings::IniFormat);
        keys = file.allKeys();
    }
    for (const QString &key : keys) {
        if (key.section(QLatin1Char('/'), -1).endsWith(QLatin1String("Base")))
            home.setSetting(key, server.baseUrl());
    }
}

void FakeServicesTest::SetUp()
{
    ASSERT_TRUE(server.isListening());
    pointServicesAt(home, server);
}

} // namespace testsupport
