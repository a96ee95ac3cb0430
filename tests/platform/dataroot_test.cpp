#include "platform/DataRoot.h"
#include "platform/Database.h"
#include "platform/SingleInstanceLock.h"
#include "support/TestHome.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(DataRoot, InstallCreatesFoldersOwnerOnlyAndTheShippedDatabase)
{
    testsupport::TestHome home(false);
    const auto result = platform::DataRoot::install();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.databaseCreated);
    const QString root = platform::DataRoot::path();
    EXPECT_TRUE(root.endsWith("/Quorvel/RavoLumora Deru - Vare/"));
    for (const char *sub : {"Data", "HTMLText", "log", "Temp", "Resources"})
        EXPECT_TRUE(QFileInfo(root + sub).isDir()) << sub;
    EXPECT_EQ(QFileInfo(root).permissions() & 0x0077, 0) << "data root is owner-only";
    const QFileInfo db(platform::DataRoot::databasePath());
    ASSERT_TRUE(db.isFile());
    EXPECT_EQ(db.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_TRUE(QFileInfo::exists(root + "Resources/schema.sql"));
    EXPECT_TRUE(QFileInfo::exists(root + "settings.ini"));
}

TEST(DataRoot, SecondInstallKeepsTheDatabaseAndItsRows)
{
    testsupport::TestHome home(false);
    ASSERT_TRUE(platform::DataRoot::install().ok);
    {
        auto db = platform::Database::open(platform::DataRoot::databasePath());
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("UPDATE tblOption SET strFBSignoutID = ?", {QStringLiteral("777")}));
    }
    const auto again = platform::DataRoot::install();
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.databaseCreated);
    auto db = platform::Database::open(platform::DataRoot::databasePath());
    auto rs = db->query("SELECT strFBSignoutID FROM tblOption");
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("strFBSignoutID"), "777");
}

TEST(DataRoot, ShippedDatabaseHasEveryTableAndTheOptionsRow)
{
    testsupport::TestHome home;
    auto db = platform::Database::open(platform::DataRoot::databasePath());
    ASSERT_TRUE(db);
    for (const char *table : {"tblOption", "tblFacebook", "tblAccessDate", "tblAlbums", "tblResponse",
                              "tblBanKeyword", "tblPhotos", "tblDropBox", "tblGoogle", "tblTempTray"}) {
        auto rs = db->query("SELECT name FROM sqlite_master WHERE type='table' AND name=?",
                            {QString::fromLatin1(table)});
        EXPECT_EQ(rs.recordCount(), 1) << table;
    }
    auto option = db->query("SELECT * FROM tblOption");
    ASSERT_EQ(option.recordCount(), 1);
    EXPECT_TRUE(option.text("strKLDefaultImageFile").contains("<Default"));
    EXPECT_TRUE(option.text("strKLDefaultMusicFile").contains("<Default"));
    EXPECT_EQ(option.text("DefaultFolderChar"), "<Default Folder>");
}

TEST(DataRoot, RowsGetAnIntUserIdWithoutTheProgramWritingIt)
{
    testsupport::TestHome home;
    auto db = platform::Database::open(platform::DataRoot::databasePath());
    ASSERT_TRUE(db->execute("INSERT INTO tblFacebook (strFaceBookID) VALUES ('1')"));
    EXPECT_FALSE(db->query("SELECT intUserID FROM tblFacebook").field("intUserID").isNull());
}

} // namespace

// The data root holds tokens: no road makes it, or a folder above it that
// did not exist, readable by others, whatever the umask.
TEST(DataRootFolders, AreMadeOwnerOnlyFromTheStart)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const mode_t previous = ::umask(0);
    const QString deep = scratch.path() + QStringLiteral("/vendor/program/");
    platform::SingleInstanceLock lock(deep);
    ::umask(previous);
    ASSERT_TRUE(lock.tryLock());
    for (const QString &folder : {scratch.path() + QStringLiteral("/vendor"), deep}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
}
