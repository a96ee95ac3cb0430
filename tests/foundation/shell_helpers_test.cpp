/*
 * Runs the file, registry and folder-picking helpers against real files below a test home, and
 * judges them by what is left on disk as well as by what they return. Path lookups and the folder
 * picker run from parameter tables; the remaining tests share one fixture and build their files
 * under its dir(). The file-size limit and the shell's open handler belong to the whole process,
 * so the tests that change them put the old ones back before they end.
 */
#include "foundation/AppState.h"
#include "foundation/ShellHelpers.h"
#include "platform/DataRoot.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "support/ModalDriver.h"
#include "support/TestHome.h"

#include <cctype>
#include <string>

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <QLineEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

using platform::Registry;

namespace {

// Creates missing parent folders and replaces old contents. A failed ASSERT leaves only this
// helper, so the test is marked failed but its body carries on. The file is closed on return, so
// the bytes are there for the next call.
void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened reads as empty, so callers compare against non-empty contents to
// tell the two apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct PathCase {
    const char *relative; // "" for the empty path; a leading "!" for an absolute path as is
    int kind;
    bool exists;
};

class PathExistsTest : public ::testing::TestWithParam<PathCase> {
protected:
    // Each parameter gets a new fixture object, so every case lays out its own tree.
    testsupport::TestHome home {false};
};

TEST_P(PathExistsTest, AnswersForTheKindAsked)
{
    const QString root = home.path() + "/p/";
    writeFile(root + "photo.txt");
    writeFile(root + ".hidden");
    writeFile(root + "full/inner.txt");
    QDir().mkpath(root + "empty");
    const QString relative = GetParam().relative;
    // The empty case must stay empty: with root put in front it would ask about a folder that does
    // exist.
    const QString path = relative.isEmpty() ? QString() : root + relative;
    EXPECT_EQ(PathExists(path, GetParam().kind), GetParam().exists) << relative.toStdString();
}

// A trailing slash or backslash stops a name from counting as a file, and wildcards match without
// regard to case, so "*.TXT" finds photo.txt. Kind 5 is neither file nor folder and answers true
// even for a missing path, but the empty path is false for that kind too.
INSTANTIATE_TEST_SUITE_P(Cases, PathExistsTest,
    ::testing::Values(PathCase {"photo.txt", PATH_FILE, true}, PathCase {"photo.txt/", PATH_FILE, false},
        PathCase {"photo.txt\\", PATH_FILE, false}, PathCase {"full", PATH_FILE, false},
        PathCase {".hidden", PATH_FILE, true}, PathCase {"*.txt", PATH_FILE, true},
        PathCase {"*.TXT", PATH_FILE, true}, PathCase {"*.jpg", PATH_FILE, false},
        PathCase {"missing.txt", PATH_FILE, false}, PathCase {"empty", PATH_FOLDER, true},
        PathCase {"full", PATH_FOLDER, true}, PathCase {"photo.txt", PATH_FOLDER, false},
        PathCase {"missing", PATH_FOLDER, false}, PathCase {"missing", 5, true},
        PathCase {"", PATH_FILE, false}, PathCase {"", PATH_FOLDER, false}, PathCase {"", 5, false}),
    [](const auto &info) {
        // Test names must be unique and hold only letters, digits and underscores. The index keeps
        // "photo.txt/" and "photo.txt\" apart, since both turn into photo_txt_. The case with
        // "missing" and kind 5 becomes 13_kind5_missing.
        std::string name = std::to_string(info.index) + "_kind" + std::to_string(info.param.kind) + "_";
        // The cast matters because isalnum is undefined for negative char values.
        for (const char *c = info.param.relative; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

class ShellHelpersTest : public testsupport::HomeTest {
protected:
    // Ends in a slash so that names can be appended directly. The folder itself appears only once
    // writeFile or mkpath creates something in it.
    QString dir() const { return home.path() + "/work/"; }
};

TEST_F(ShellHelpersTest, DeleteRemovesFilesFoldersAndWildcardMatchesOnly)
{
    writeFile(dir() + "a.html");
    writeFile(dir() + "b.html");
    writeFile(dir() + "keep.xml");
    writeFile(dir() + "Temp/photo.jpg");

    EXPECT_TRUE(ShellDeleteFile(dir() + "*.html", false));
    EXPECT_FALSE(QFileInfo::exists(dir() + "a.html"));
    EXPECT_FALSE(QFileInfo::exists(dir() + "b.html"));
    EXPECT_TRUE(QFileInfo::exists(dir() + "keep.xml"));

    // Temp still holds photo.jpg, so this covers a folder that is not empty.
    EXPECT_TRUE(ShellDeleteFile(dir() + "Temp", false));
    EXPECT_FALSE(QFileInfo::exists(dir() + "Temp"));

    EXPECT_FALSE(ShellDeleteFile(dir() + "missing.html", false));
    // The same pattern succeeded above; with its matches gone, finding nothing counts as failure.
    EXPECT_FALSE(ShellDeleteFile(dir() + "*.html", false));
    EXPECT_FALSE(ShellDeleteFile("", false));
}

TEST_F(ShellHelpersTest, DeleteToTheRecycleBinTakesTheFileAway)
{
    writeFile(dir() + "refresh.html");
    EXPECT_TRUE(ShellDeleteFile(dir() + "refresh.html", true));
    EXPECT_FALSE(QFileInfo::exists(dir() + "refresh.html"));
}

TEST_F(ShellHelpersTest, DeletingALinkToAFolderLeavesTheFolderAlone)
{
    writeFile(dir() + "photos/one.jpg");
    ASSERT_TRUE(QFile::link(dir() + "photos", dir() + "link"));
    // Only the link may go. A recursive delete that followed it would take one.jpg along.
    EXPECT_TRUE(ShellDeleteFile(dir() + "link", false));
    EXPECT_TRUE(QFileInfo::exists(dir() + "photos/one.jpg"));
}

TEST_F(ShellHelpersTest, CopyReplacesTheDestinationAndNeverCopiesAFileOntoItself)
{
    writeFile(dir() + "page.html", "new");
    writeFile(dir() + "Data/7.html", "old");
    EXPECT_TRUE(CopyFile(dir() + "page.html", dir() + "Data/7.html"));
    EXPECT_EQ(readFile(dir() + "Data/7.html"), "new");

    // Data already exists as a folder here, so the copy lands inside it under the source's own
    // name.
    EXPECT_TRUE(CopyFile(dir() + "page.html", dir() + "Data"));
    EXPECT_EQ(readFile(dir() + "Data/page.html"), "new");

    // Clearing the destination first would destroy the only copy, so the contents are checked as
    // well as the refusal.
    EXPECT_FALSE(CopyFile(dir() + "page.html", dir() + "page.html"));
    EXPECT_EQ(readFile(dir() + "page.html"), "new");
    EXPECT_FALSE(CopyFile(dir() + "missing.html", dir() + "x.html"));
}

TEST_F(ShellHelpersTest, ACopyThatFailsLeavesTheOldFileAsItWas)
{
    writeFile(dir() + "Data/7.html", "old");
    writeFile(dir() + "big.html", QByteArray(64 * 1024, 'x'));
    // A file-size limit makes the copy's writing fail half-way (even for root).
    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the oversized write return an error
    // that CopyFile can report.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // Only the soft limit drops, to 4096 bytes against a source of 65536. The hard limit stays,
    // which allows the old value to be set again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool copied = CopyFile(dir() + "big.html", dir() + "Data/7.html");
    // Restored ahead of the checks, so that nothing written afterwards runs into the small limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(copied);
    EXPECT_EQ(readFile(dir() + "Data/7.html"), "old");
    // A partial copy left under another visible name would show up as a second entry.
    EXPECT_EQ(QDir(dir() + "Data").entryList(QDir::Files), QStringList {QStringLiteral("7.html")});
}

TEST_F(ShellHelpersTest, QuietDeleteTakesFilesOnlyAndSaysNothing)
{
    writeFile(dir() + "a.bmp");
    writeFile(dir() + "b.bmp");
    QDir().mkpath(dir() + "c.bmp");
    writeFile(dir() + "locked.bmp");
    // On Unix, removing a file depends on the folder's permissions, so a plain unlink would
    // succeed on this one. It survives only if the helper respects the read-only state itself.
    QFile::setPermissions(dir() + "locked.bmp", QFileDevice::ReadOwner);
    // The pattern also matches the folder c.bmp and the read-only file, and both must still be
    // there afterwards.
    DeleteFileQuiet(dir() + "*.bmp");
    DeleteFileQuiet(dir() + "missing.bmp");
    DeleteFileQuiet("");
    EXPECT_FALSE(QFileInfo::exists(dir() + "a.bmp"));
    EXPECT_FALSE(QFileInfo::exists(dir() + "b.bmp"));
    EXPECT_TRUE(QFileInfo(dir() + "c.bmp").isDir());
    EXPECT_TRUE(QFileInfo::exists(dir() + "locked.bmp"));
}

TEST_F(ShellHelpersTest, RegistryStringFallsBackToTheDefaultOnlyWhenMissing)
{
    const auto root = Registry::Root::CurrentUser;
    // A stored empty string is a real value: reading it must give "" and not the default.
    ASSERT_TRUE(Registry::writeString(root, "Software\\Test", "Empty", ""));
    ASSERT_TRUE(Registry::writeString(root, "Software\\Test", "Name", "value"));
    EXPECT_EQ(RegReadString(root, "Software\\Test", "Name", "dflt"), "value");
    EXPECT_EQ(RegReadString(root, "Software\\Test", "Empty", "dflt"), "");
    EXPECT_EQ(RegReadString(root, "Software\\Test", "Missing", "dflt"), "dflt");
    EXPECT_EQ(RegReadString(root, "Software\\Nothing", "Name", "dflt"), "dflt");
}

TEST_F(ShellHelpersTest, SkypeCountsAsInstalledOnlyWhileItsProgramExists)
{
    // The stale value shows that a failed lookup clears the path and doesn't just leave it alone.
    strSkypePath = "stale";
    EXPECT_FALSE(IsSkypeInstalled());
    EXPECT_EQ(strSkypePath, "");

    const QString program = dir() + "skype/Skype.exe";
    writeFile(program);
    ASSERT_TRUE(
        Registry::writeString(Registry::Root::CurrentUser, "Software\\Skype\\Phone", "SkypePath", program));
    EXPECT_TRUE(IsSkypeInstalled());
    EXPECT_EQ(strSkypePath, program);

    // The registry entry stays behind, so the answer has to come from the file on disk.
    QFile::remove(program);
    EXPECT_FALSE(IsSkypeInstalled());
    EXPECT_EQ(strSkypePath, "");
}

TEST_F(ShellHelpersTest, SpecialFoldersHaveNoTrailingSeparator)
{
    const QString desktop = home.path() + "/Desktop";
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOP), desktop);
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY), desktop);
    const QString appData = GetSpecialFolderPath(CSIDL_COMMON_APPDATA);
    EXPECT_FALSE(appData.endsWith('/'));
    // The data root sits under it as start-up builds it.
    EXPECT_EQ(appData + "/Quorvel/RavoLumora Deru - Vare/", platform::DataRoot::path());
    // An id the helper has no folder for gives an empty string.
    EXPECT_EQ(GetSpecialFolderPath(12345), "");
}

TEST_F(ShellHelpersTest, OpenFileOpensOnlyExistingFiles)
{
    QList<QUrl> opened;
    // Stands in for the real opener, so nothing is launched. It holds a reference to opened and
    // must be replaced before that list goes away.
    auto previous = platform::Shell::setOpenHandler([&](const QUrl &url) {
        opened << url;
        return true;
    });
    writeFile(dir() + "show.html");
    EXPECT_TRUE(ShellOpenFile(dir() + "show.html"));
    EXPECT_FALSE(ShellOpenFile(dir() + "missing.html"));
    EXPECT_FALSE(ShellOpenFile("https://example.com/"));
    platform::Shell::setOpenHandler(previous);
    // ASSERT stops here on an empty list, where first() would not be valid.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), QFileInfo(dir() + "show.html").absoluteFilePath());
}

struct PickCase {
    const char *name;
    bool useRoot;
    bool cancel;
};

class BrowseForFolderTest : public ::testing::TestWithParam<PickCase> {
protected:
    testsupport::TestHome home {false};
};

TEST_P(BrowseForFolderTest, ChosenFolderEndsWithOneSeparator)
{
    const QString start = home.path() + "/Desktop";
    // The root already ends in its separator, so it must come back as "/" and not "//".
    const QString chosen = GetParam().useRoot ? QString("/") : home.path() + "/Pictures";
    QDir().mkpath(chosen);
    testsupport::ModalDriver driver;
    QString startShown;
    // Set up before BrowseForFolder is called, because that call returns only once its dialog has
    // been closed.
    driver.onModal(
        [&](QWidget *window) {
            auto *dialog = static_cast<QFileDialog *>(window);
            startShown = dialog->directory().absolutePath();
            if (GetParam().cancel) {
                dialog->reject();
                return;
            }
            // Typed into the name box, as a user would: the dialog lists
            // folders in the background and may reset a selection made
            // through the view before it answers.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // The box with this name belongs to Qt's own widget dialog; a native one would not
            // have it.
            ASSERT_NE(name, nullptr);
            name->setText(chosen);
            // QFileDialog::accept is protected, so it is invoked by name as a slot.
            QMetaObject::invokeMethod(dialog, "accept");
        },
        "QFileDialog");
    const QString result = BrowseForFolder(nullptr, "Select Location", start);
    // Holds for cancelled picks too. An empty startShown would mean the handler never met the
    // dialog.
    EXPECT_EQ(startShown, start);
    if (GetParam().cancel)
        EXPECT_EQ(result, "");
    else
        EXPECT_EQ(result, GetParam().useRoot ? QString("/") : chosen + "/");
}

INSTANTIATE_TEST_SUITE_P(Picks, BrowseForFolderTest,
    ::testing::Values(
        PickCase {"folder", false, false}, PickCase {"root", true, false}, PickCase {"cancel", false, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
