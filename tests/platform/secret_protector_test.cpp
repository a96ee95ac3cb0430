/*
 * Checks that secrets are stored encrypted and can be read back only with the key that protected
 * them. The protector keeps its key in memory between calls, so each test starts and ends with a
 * reset.
 */
#include "platform/SecretProtector.h"
#include "support/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace SP = platform::SecretProtector;

namespace {

class SecretProtectorTest : public ::testing::Test {
protected:
    SecretProtectorTest() : home(false)
    {
        // The home member already exists here, so the key made after the reset belongs to it.
        // Without a session bus address the key goes to a file, which the second test confirms.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        SP::resetForTesting();
    }
    ~SecretProtectorTest() override { SP::resetForTesting(); }
    testsupport::TestHome home;
};

TEST_F(SecretProtectorTest, RoundTripsAndHidesThePlainText)
{
    const QString token = QStringLiteral("EAAGm0PX4ZCpsBAKZAZC0ZB5token-ü😀");
    const auto stored = SP::protect(token);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(SP::isProtected(*stored));
    EXPECT_FALSE(stored->contains(QStringLiteral("EAAGm0PX")));
    EXPECT_NE(*SP::protect(token), *stored) << "a fresh nonce each time";
    EXPECT_EQ(SP::unprotect(*stored).value_or(QString()), token);
    EXPECT_EQ(SP::protect(QString()).value(), QString());
}

TEST_F(SecretProtectorTest, KeyFileIsOwnerOnlyAndSurvivesARestart)
{
    const QString stored = *SP::protect(QStringLiteral("secret"));
    EXPECT_EQ(SP::keyStore(), SP::KeyStore::KeyFile);
    const QString keyPath =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quorvel/RavoLumora/secret.key";
    ASSERT_TRUE(QFileInfo::exists(keyPath));
    EXPECT_EQ(QFileInfo(keyPath).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // Forgets the key in memory as a restart would, so the next call has to load it from the file.
    SP::resetForTesting();
    EXPECT_EQ(SP::unprotect(stored).value_or(QString()), "secret");
}

TEST_F(SecretProtectorTest, TamperedForeignOrPlainTextDoesNotUnprotect)
{
    QString stored = *SP::protect(QStringLiteral("secret"));
    // Skips the five characters of "rlp1:" to reach the Base64 part.
    QByteArray raw = QByteArray::fromBase64(stored.mid(5).toLatin1());
    raw[14] = char(raw[14] ^ 0x01); // one bit of the cipher text
    const QString tampered = "rlp1:" + QString::fromLatin1(raw.toBase64());
    EXPECT_FALSE(SP::unprotect(tampered).has_value());
    EXPECT_FALSE(SP::unprotect(QStringLiteral("plain-token")).has_value());
    // The prefix is right, but AAAA decodes to three bytes, too few to hold any cipher text, which
    // starts no later than byte 14.
    EXPECT_FALSE(SP::unprotect(QStringLiteral("rlp1:AAAA")).has_value());
    {
        // Another user's home: another key.
        testsupport::TestHome other(false);
        // This must follow the creation of the other home: with the old key still in memory the
        // text would unprotect.
        SP::resetForTesting();
        EXPECT_FALSE(SP::unprotect(stored).has_value());
    }
    SP::resetForTesting();
}

} // namespace
