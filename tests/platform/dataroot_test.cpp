/*
 * Checks how the program's data folder, its database and its desktop entry come into being, and
 * with which permissions. Tests that build TestHome with false call the install step themselves;
 * those with a default home open the database at once. The folder test goes through
 * SingleInstanceLock instead, which also creates the data root. Expected paths hang off DataRoot
 * or XDG_DATA_HOME, so a home has to exist before any of them is asked for.
 */
#include "platform/DataRoot.h"
#include "platform/Database.h"
#include "platform/SingleInstanceLock.h"
#include "support/TestHome.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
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
    // Qt's permission flags use one hexadecimal digit per class, so 0x0077 covers group and
    // others; it is not the octal mode 077.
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
        // The inner scope closes this connection before the second install runs, so the update is
        // finished and no handle is left on the file.
        auto db = platform::Database::open(platform::DataRoot::databasePath());
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("UPDATE tblOption SET strFBSignoutID = ?", {QStringLiteral("777")}));
    }
    const auto again = platform::DataRoot::install();
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.databaseCreated);
    auto db = platform::Database::open(platform::DataRoot::databasePath());
    auto rs = db->query("SELECT strFBSignoutID FROM tblOption");
    // One row shows that the second install did not add another options row beside the changed
    // one.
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
        // The name comparison is case-sensitive, so a table has to be spelled exactly as listed
        // here.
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
    // The insert names only strFaceBookID, so a value here can only come from the schema itself.
    EXPECT_FALSE(db->query("SELECT intUserID FROM tblFacebook").field("intUserID").isNull());
}

} // namespace

// The data root holds tokens: no road makes it, or a folder above it that
// did not exist, readable by others, whatever the umask.
TEST(DataRootFolders, AreMadeOwnerOnlyFromTheStart)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // With a umask of 0 nothing is masked out, and a plain mkdir with mode 0777 would leave the
    // folder open to all. The 0700 found below therefore has to come from the creating code.
    const mode_t previous = ::umask(0);
    const QString deep = scratch.path() + QStringLiteral("/vendor/program/");
    // The umask belongs to the whole process, so it is put back right after the constructor.
    platform::SingleInstanceLock lock(deep);
    ::umask(previous);
    ASSERT_TRUE(lock.tryLock());
    // The parent folder is checked as well, since creating a deep path can give the folders in
    // between another mode than the last one.
    for (const QString &folder : {scratch.path() + QStringLiteral("/vendor"), deep}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
}

namespace {

// A file that cannot be opened reads as empty text, so a missing entry fails the checks for its
// lines.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(DataRoot, DesktopEntryStartsTheProgramWithItsIcon)
{
    testsupport::TestHome home(false);
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(QColor(255, 140, 0));

    struct PathCase {
        const char *program;
        const char *exec; // as the Exec key must hold it
    };
    // The first path needs no quoting. In the second, the space calls for quotes and the percent
    // sign is doubled; the inner quote first gets a backslash by the Exec quoting rule, and that
    // backslash is doubled by the escaping of string values, so the file holds two backslashes
    // before it. The dollar sign and the backticks of the third path are treated like the inner
    // quote.
    const PathCase cases[] = {
        {"/opt/ravo/ravo-lumora", "/opt/ravo/ravo-lumora"},
        {"/home/ann/My Programs/100% \"Ravo\"/ravo-lumora",
            "\"/home/ann/My Programs/100%% \\\\\"Ravo\\\\\"/ravo-lumora\""},
        {"/srv/$HOME`x`/ravo-lumora", "\"/srv/\\\\$HOME\\\\`x\\\\`/ravo-lumora\""},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.program);
        // Each case installs over the entry of the one before, at the same path.
        const auto result = platform::DataRoot::installDesktopEntry(QString::fromUtf8(c.program), icon);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        const QString entry = fileText(platform::DataRoot::desktopEntryPath());
        EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
        EXPECT_TRUE(entry.contains("\nType=Application\n"));
        EXPECT_TRUE(entry.contains("\nName=Ravo Lumora Orvanto\n"));
        // The line breaks on both sides make this match the whole line, so extra text after the
        // command would fail.
        EXPECT_TRUE(entry.contains("\nExec=" + QString::fromUtf8(c.exec) + "\n")) << entry.toStdString();
        EXPECT_TRUE(entry.contains("\nIcon=ravo-lumora\n"));
    }
    EXPECT_EQ(platform::DataRoot::desktopEntryPath(),
        QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/applications/ravo-lumora.desktop");
    const QString iconPath = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))
        + "/icons/hicolor/64x64/apps/ravo-lumora.png";
    const QImage installed(iconPath);
    ASSERT_FALSE(installed.isNull());
    EXPECT_EQ(installed.size(), QSize(64, 64));
    // PNG is lossless, so the fill colour has to come back exactly.
    EXPECT_EQ(installed.pixelColor(10, 10), QColor(255, 140, 0));

    // A line break in the path would start a second Exec key in the entry, so such a path has to
    // be refused, not escaped.
    const auto refused = platform::DataRoot::installDesktopEntry("/tmp/a\nExec=evil", icon);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(fileText(platform::DataRoot::desktopEntryPath()).contains("evil"));
}

} // namespace
