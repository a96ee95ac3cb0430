#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QStringList>

#include "app/CompositionRoot.h"
#include "facebook/FacebookMainForm.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "shell/AlbumBrowserControl.h"
#include "shell/ShellWorld.h"
#include "support/EndProgramCatcher.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"

namespace apptest {

// The whole program as main() puts it together, against the fake services
// in a fresh home. EndProgram throws ProgramEnded to the test.
class ProgramTest : public testsupport::FakeServicesTest {
protected:
    void SetUp() override
    {
        FakeServicesTest::SetUp();
        // The secret key goes to the test home's key file, never to a desktop keyring.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::SecretProtector::resetForTesting();
        fb().useSmallDataSet();
        installProgramParts();
        // The album browser brings the web engine, which these tests (run
        // under the sanitizers too) leave out; it is tried on its own.
        AlbumBrowserControl::install({});
    }

    void TearDown() override
    {
        // Answers still on their way must not reach the next test.
        shelltest::endServerTalk(server);
        shelltest::resetProgramState();
        FacebookMainForm::install(nullptr);
        platform::SecretProtector::resetForTesting();
    }

    testsupport::FacebookService &fb() { return testsupport::facebook(server); }

    // Runs the start-up; true when it ended the program.
    bool runMain()
    {
        try {
            Main();
        } catch (const testsupport::ProgramEnded &) {
            return true;
        }
        return false;
    }

    std::unique_ptr<platform::Database> database() { return platform::Database::open(home.databasePath()); }

    void execute(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(database()->execute(sql, params)) << sql.toStdString();
    }

    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        const auto db = database();
        const platform::RecordSet rs = db->query(sql, params);
        return rs.eof() ? -1 : rs.rows().first().first().toLongLong();
    }

    QStringList column(const QString &sql)
    {
        QStringList values;
        const auto db = database();
        const platform::RecordSet rs = db->query(sql);
        for (const auto &row : rs.rows())
            values << row.first().toString();
        return values;
    }

    // The demo account stored as signed in, its token protected, as a sign-in leaves it.
    void storeSignedInAccount()
    {
        const testsupport::FacebookAccount account = testsupport::FacebookAccount::demo();
        const std::optional<QString> token = platform::SecretProtector::protect(account.token);
        ASSERT_TRUE(token.has_value());
        execute(QStringLiteral(
                    "INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, "
                    "AccountType, IsFriend) VALUES (?, ?, ?, ?, 'user', 0)"),
            {account.id, account.name, account.name, *token});
    }

    // The FQL queries the service received that ask for the friends, the
    // pages and the permissions.
    int queriesLike(const QString &part)
    {
        int n = 0;
        for (const QString &query : fb().fqlQueries())
            n += query.contains(part, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }
    int friendsQueries() { return queriesLike(QStringLiteral("select uid,  name FROM user")); }
    int pagesQueries() { return queriesLike(QStringLiteral("select page_id,name FROM page")); }
    int permissionQueries() { return queriesLike(QStringLiteral("from permissions")); }

    testsupport::EndProgramCatcher ending;
};

} // namespace apptest
