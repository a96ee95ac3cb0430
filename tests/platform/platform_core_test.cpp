/*
 * Exercises small platform services one at a time, from unit conversion and lazily created windows
 * to text files, registry keys, link opening and the instance lock. Tests that touch files, keys
 * or locks build a TestHome first and work while it lives. The open handler and the registry's
 * read-only switch are process-wide, so the test that changes one puts it back. The counters in
 * Probe are static too, but they keep their values from one test to the next.
 */
#include "platform/DefaultInstance.h"
#include "platform/EndProgram.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/SingleInstanceLock.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "support/EndProgramCatcher.h"
#include "support/TestHome.h"

#include <QFile>
#include <QWidget>

using platform::Registry;

namespace {

TEST(Twips, FifteenTwipsMakeOnePixel)
{
    // The quotient is rounded to the nearest pixel: 7/15 is 0.47 and gives 0, 8/15 is 0.53 and
    // gives 1, and -17000/15 is -1133.33 and gives -1133.
    EXPECT_EQ(platform::tw(15), 1);
    EXPECT_EQ(platform::tw(1350), 90);
    EXPECT_EQ(platform::tw(7), 0);
    EXPECT_EQ(platform::tw(8), 1);
    EXPECT_EQ(platform::tw(-17000), -1133);
}

// Counts constructions and destructions, so a test can tell a newly made window from one that is
// handed out again.
class Probe : public QWidget {
public:
    Probe() { ++created; }
    ~Probe() override { ++destroyed; }
    static inline int created = 0;
    static inline int destroyed = 0;
};

// The counts are absolute, so this test has to be the first in the process to create a Probe. The
// second get() must return the same object and leave the count at 1; only a get() after unload()
// raises it to 2.
TEST(DefaultInstance, FirstUseCreatesUnloadDestroysNextUseCreatesAgain)
{
    using Instance = platform::DefaultInstance<Probe>;
    EXPECT_FALSE(Instance::isLoaded());
    Probe &first = Instance::get();
    EXPECT_TRUE(Instance::isLoaded());
    EXPECT_EQ(&Instance::get(), &first);
    EXPECT_EQ(Probe::created, 1);
    Instance::unload();
    EXPECT_FALSE(Instance::isLoaded());
    EXPECT_EQ(Probe::destroyed, 1);
    Instance::get();
    EXPECT_EQ(Probe::created, 2);
    // Leaves no instance behind for the next test, which uses the same DefaultInstance<Probe>.
    Instance::unload();
}

TEST(DefaultInstance, WindowDeletedElsewhereCountsAsUnloaded)
{
    using Instance = platform::DefaultInstance<Probe>;
    // The window is deleted directly, without unload(). The holder has to notice this by itself,
    // or it would go on handing out a dangling reference.
    delete &Instance::get();
    EXPECT_FALSE(Instance::isLoaded());
}

TEST(EndProgram, ReplacedHandlerIsCalledInsteadOfEndingTheProcess)
{
    // While the catcher lives, EndProgram leaves by throwing ProgramEnded with the exit code, so
    // FAIL() is reached only if the call returns normally.
    testsupport::EndProgramCatcher catcher;
    try {
        platform::EndProgram(3);
        FAIL() << "EndProgram returned";
    } catch (const testsupport::ProgramEnded &ended) {
        EXPECT_EQ(ended.exitCode, 3);
    }
}

TEST(EndProgramDeathTest, EndsTheProcessAtOnce)
{
    // The call runs in a child process, since it would otherwise end the whole test run; the exit
    // code is read from that child.
    EXPECT_EXIT(platform::EndProgram(7), ::testing::ExitedWithCode(7), "");
}

TEST(TextFile, Utf16RoundTripsNonLatinTextAndStartsWithBom)
{
    testsupport::TestHome home(false);
    const QString path = home.path() + "/page.html";
    // The text mixes right-to-left script, an emoji that takes two UTF-16 units, and a CR LF
    // ending that must come back unchanged.
    const QString text = QStringLiteral("<p>中文 العربية Ελληνικά 😀 \"quoted\" &amp;</p>\r\n");
    ASSERT_TRUE(platform::TextFile::write(path, text));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 2);
    // FF FE marks little-endian UTF-16. The raw bytes are checked here because read() returns the
    // text without the mark.
    EXPECT_EQ(quint8(bytes[0]), 0xFF);
    EXPECT_EQ(quint8(bytes[1]), 0xFE);
    EXPECT_EQ(platform::TextFile::read(path).value_or(QString()), text);
}

TEST(TextFile, Utf8WriteReplacesTheFileAndReadsBack)
{
    testsupport::TestHome home(false);
    const QString path = home.path() + "/show.xml";
    // The longer first text would show through if the file were not cut on the second write. The
    // sharp s takes two bytes in UTF-8, so a size of 2 also proves that no byte-order mark was
    // written.
    ASSERT_TRUE(platform::TextFile::write(path, "a much longer first version", platform::TextFile::Encoding::Utf8));
    ASSERT_TRUE(platform::TextFile::write(path, "ß", platform::TextFile::Encoding::Utf8));
    EXPECT_EQ(QFile(path).size(), 2);
    EXPECT_EQ(platform::TextFile::read(path).value_or(QString()), "ß");
}

TEST(TextFile, WriteIntoMissingFolderFailsAndSaysSo)
{
    testsupport::TestHome home(false);
    QString error;
    // Missing folders are not created: write() returns false and fills the caller's message.
    // Reading an absent file gives an empty optional, which a caller can tell from an empty text.
    EXPECT_FALSE(platform::TextFile::write(home.path() + "/no/such/folder/x.html", "x",
                                           platform::TextFile::Encoding::Utf16Le, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(platform::TextFile::read(home.path() + "/absent.txt").has_value());
}

TEST(Registry, KeysWithSlashInTheirNameAndSubkeysAreDeletedTogether)
{
    testsupport::TestHome home(false);
    // Only the backslash separates levels, and the slash is part of the last name. That is why
    // "Protocols\\Filter\\text" must not exist although text/xml and text/html do.
    const QString key = "Protocols\\Filter\\text/xml";
    // Writing one value deep down also brings the keys above it into being, so the key itself can
    // be found although nothing was written to it directly.
    ASSERT_TRUE(Registry::writeString(Registry::Root::ClassesRoot, key + "\\Sub\\Deeper", "CLSID", "x"));
    ASSERT_TRUE(Registry::writeString(Registry::Root::ClassesRoot, "Protocols\\Filter\\text/html", "a", "b"));
    EXPECT_TRUE(Registry::keyExists(Registry::Root::ClassesRoot, key));
    EXPECT_TRUE(Registry::keyExists(Registry::Root::ClassesRoot, "protocols\\filter\\TEXT/XML"));
    EXPECT_FALSE(Registry::keyExists(Registry::Root::ClassesRoot, "Protocols\\Filter\\text"));
    // A trailing backslash does not change which key is meant. The sibling text/html shares the
    // start of the name and must survive.
    EXPECT_TRUE(Registry::deleteKey(Registry::Root::ClassesRoot, key + "\\"));
    EXPECT_FALSE(Registry::keyExists(Registry::Root::ClassesRoot, key));
    EXPECT_FALSE(Registry::keyExists(Registry::Root::ClassesRoot, key + "\\Sub"));
    EXPECT_TRUE(Registry::keyExists(Registry::Root::ClassesRoot, "Protocols\\Filter\\text/html"));
}

TEST(Registry, DeletingSubkeysLeavesTheParent)
{
    testsupport::TestHome home(false);
    // The two children come about differently, one through a value and one as a nested key without
    // values, and both have to go.
    ASSERT_TRUE(Registry::writeString(Registry::Root::CurrentUser, "Software\\Quorvel\\A", "n", "1"));
    ASSERT_TRUE(Registry::createKey(Registry::Root::CurrentUser, "Software\\Quorvel\\B\\C"));
    EXPECT_TRUE(Registry::deleteSubKeys(Registry::Root::CurrentUser, "SOFTWARE\\QUORVEL"));
    EXPECT_TRUE(Registry::subKeys(Registry::Root::CurrentUser, "Software\\Quorvel").isEmpty());
    EXPECT_EQ(Registry::subKeys(Registry::Root::CurrentUser, "Software"), QStringList{"QUORVEL"})
        << "the parent existed only through its children; it stays, spelled as the caller spelled it";
    EXPECT_FALSE(Registry::deleteSubKeys(Registry::Root::CurrentUser, "Software\\Quorvel"))
        << "nothing left to delete";
}

TEST(Registry, StringValuesReadBackAndReadOnlyStoreRefusesDeletion)
{
    testsupport::TestHome home(false);
    EXPECT_FALSE(Registry::readString(Registry::Root::CurrentUser, "Software\\Skype\\Phone", "SkypePath"));
    ASSERT_TRUE(Registry::writeString(Registry::Root::CurrentUser, "Software\\Skype\\Phone", "SkypePath",
                                      "C:\\Program Files\\Skype = x"));
    // Key and value names are matched without regard to case, while the data must come back
    // exactly, with its backslashes and the " = " inside.
    EXPECT_EQ(Registry::readString(Registry::Root::CurrentUser, "software\\skype\\phone", "skypepath").value(),
              "C:\\Program Files\\Skype = x");
    Registry::setReadOnlyForTesting(true);
    EXPECT_FALSE(Registry::deleteKey(Registry::Root::CurrentUser, "Software\\Skype"));
    // Switched back before the remaining checks. The check above is an EXPECT, not an ASSERT, so
    // this line is reached even when that check fails.
    Registry::setReadOnlyForTesting(false);
    EXPECT_TRUE(Registry::keyExists(Registry::Root::CurrentUser, "Software\\Skype\\Phone"));
    EXPECT_EQ(Registry::subKeys(Registry::Root::CurrentUser, "Software"), QStringList{"Skype"});
}

struct LinkCase {
    const char *link;
    bool opens;
};

class ExternalLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ExternalLink, OnlyHttpAndHttpsLinksAreOpened)
{
    QList<QUrl> opened;
    // The handler records the address in place of starting a browser. It refers to the local list,
    // so the previous handler must be back before the test returns.
    auto previous = platform::Shell::setOpenHandler([&](const QUrl &url) {
        opened << url;
        return true;
    });
    const bool result = platform::Shell::openExternalLink(QString::fromUtf8(GetParam().link));
    platform::Shell::setOpenHandler(previous);
    EXPECT_EQ(result, GetParam().opens);
    EXPECT_EQ(opened.size(), GetParam().opens ? 1 : 0);
}

// The test names use the row's index, because gtest allows only letters, digits and underscores
// there and the links hold other characters.
INSTANTIATE_TEST_SUITE_P(Links, ExternalLink,
                         ::testing::Values(LinkCase{"https://www.facebook.com/photo.php?fbid=1", true},
                                           LinkCase{"HTTP://example.com/a b", false},
                                           LinkCase{"http://example.com/", true},
                                           LinkCase{"file:///etc/passwd", false},
                                           LinkCase{"javascript:alert(1)", false},
                                           LinkCase{"/usr/bin/xterm", false},
                                           LinkCase{"ftp://example.com/x", false},
                                           LinkCase{"", false}),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(SingleInstanceLock, SecondHolderIsRefusedWhileTheFirstHoldsIt)
{
    testsupport::TestHome home(false);
    platform::SingleInstanceLock first(home.path());
    ASSERT_TRUE(first.tryLock());
    {
        // Another process would be refused; in one process QLockFile reports the same.
        platform::SingleInstanceLock second(home.path());
        EXPECT_FALSE(second.tryLock());
        EXPECT_TRUE(second.heldByAnother());
    }
}

TEST(SingleInstanceLock, ALockFileThatCannotBeMadeIsNotAnotherInstance)
{
    testsupport::TestHome home(false);
    // A file where the folder should be: no lock file can go below it (even for root).
    const QString notAFolder = home.path() + QStringLiteral("/file");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    platform::SingleInstanceLock lock(notAFolder);
    // tryLock() fails here just as it does when another instance runs, so a caller needs
    // heldByAnother() to tell the two cases apart.
    EXPECT_FALSE(lock.tryLock());
    EXPECT_FALSE(lock.heldByAnother());
}

} // namespace
