#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A fresh home for one test: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_CACHE_HOME point into a temporary folder, and (unless asked not to) a
// data root is installed there. The environment is restored afterwards.
class TestHome {
public:
    explicit TestHome(bool installDataRoot = true);
    ~TestHome();

    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString dataRoot() const;      // with trailing slash
    QString resourcePath() const;  // with trailing slash
    QString databasePath() const;
    // Sets one key of settings.ini in the data root and drops the cached settings.
    void setSetting(const QString &key, const QString &value) const;

private:
    QTemporaryDir m_dir;
    struct Saved {
        QByteArray name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

// A gtest fixture that owns a TestHome.
class HomeTest : public ::testing::Test {
protected:
    TestHome home;
};

} // namespace testsupport
