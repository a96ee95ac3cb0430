/*
 * Pins the exact results of the helpers that build file names and time stamps, and the counting of
 * modal holds. The time stamp test swaps the default locale and the stamp clock, and the modal
 * test works on a global dialog count. That state outlives a test, so each one returns it to where
 * it began.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "foundation/AppState.h"
#include "foundation/ModalHold.h"
#include "foundation/SafeFileName.h"
#include "foundation/TimeStamp.h"

namespace {

struct NameCase {
    const char *url;
    const char *expected;
};

class SafeUrlFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeUrlFileNameTest, KeepsTheNameInsideItsFolder)
{
    // The 7 comes back as the name when the URL leaves nothing usable, as with a last part that is
    // empty or "..".
    EXPECT_EQ(SafeUrlFileName(QString::fromUtf8(GetParam().url), 7), QString::fromUtf8(GetParam().expected));
}

// Percent codes are not decoded: "..%2Fx.jpg" loses its leading dots and stays "%2Fx.jpg".
// Backslashes and tabs are dropped, not treated as separators, so "a\b.jpg" becomes "ab.jpg".
INSTANTIATE_TEST_SUITE_P(Names, SafeUrlFileNameTest,
    ::testing::Values(NameCase { "http://h/p/../x.jpg", "x.jpg" }, NameCase { "http://h/p/..%2Fx.jpg", "%2Fx.jpg" },
        NameCase { "http://h/p/a\\b.jpg", "ab.jpg" }, NameCase { "C:\\x.jpg", "C:x.jpg" },
        NameCase { "http://h/x.jpg?y=1", "x.jpg?y=1" }, NameCase { "noslash.jpg", "noslash.jpg" },
        NameCase { "http://h/p/..", "7" }, NameCase { "http://h/p/", "7" }, NameCase { "http://h/a\tb.jpg", "ab.jpg" }));

TEST(FreeFilePath, NeverNamesAnExistingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(FreeFilePath(dir.path(), QStringLiteral("x.jpg")), dir.filePath(QStringLiteral("x.jpg")));
    for (const char *name : { "x.jpg", "x-2.jpg" }) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FreeFilePath(dir.path(), QStringLiteral("x.jpg")), dir.filePath(QStringLiteral("x-3.jpg")));
    // Folder parts of the wanted name are cut off, which keeps the result inside dir.
    EXPECT_EQ(FreeFilePath(dir.path(), QStringLiteral("../../x")), dir.filePath(QStringLiteral("x")));
}

TEST(TimeStamp, DaysMonthsAndTwelveHourClock)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TimeStamp(QDateTime(QDate(2013, 12, 16), QTime(10, 45, 12))), QStringLiteral("16Dec2013-104512AM"));
    // The hour after midnight reads 12 AM: 00:05:09 gives 120509AM.
    EXPECT_EQ(TimeStamp(QDateTime(QDate(2013, 1, 6), QTime(0, 5, 9))), QStringLiteral("06Jan2013-120509AM"));
    EXPECT_EQ(TimeStamp(QDateTime(QDate(2013, 1, 6), QTime(12, 0, 0))), QStringLiteral("06Jan2013-120000PM"));
    EXPECT_EQ(TimeStamp(QDateTime(QDate(2013, 1, 6), QTime(23, 59, 59))), QStringLiteral("06Jan2013-115959PM"));
    setTimeStampClock([] { return QDateTime(QDate(2020, 2, 29), QTime(13, 1, 2)); });
    EXPECT_EQ(TimeStamp(), QStringLiteral("29Feb2020-010102PM"));
    setTimeStampClock({});
    QLocale::setDefault(before);
}

TEST(ModalHold, CancelAndEndReleaseOnceBetweenThem)
{
    // Later checks are relative to this value, so holds left by others don't matter.
    const int start = intModalDialogCount;
    ModalHold hold;
    hold.release(); // a Cancel for an activity that took no hold
    EXPECT_EQ(intModalDialogCount, start);
    hold.take();
    // A second take on the same hold adds nothing, so the count rises by one only.
    hold.take();
    EXPECT_EQ(intModalDialogCount, start + 1);
    EXPECT_TRUE(blnModalDialog);
    hold.release(); // Cancel
    hold.release(); // the activity's own end
    EXPECT_EQ(intModalDialogCount, start);
    EXPECT_FALSE(hold.held());
}

} // namespace
