/*
 * Runs isSignInEndPage over a table of addresses to fix which page counts as the end of a sign-in.
 * Letter case, the fragment, the query and a written-out default port make no difference, while
 * the host, the full path and any other port have to match. An http end address also accepts its
 * https form, but an https one does not accept plain http.
 */
#include "facebook/SignInAddress.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

struct EndPageCase {
    const char *name;
    const char *page;
    const char *endAddress;
    bool ends;
};

// GoogleTest finds this by argument lookup and prints the case's name; otherwise it would dump the
// struct's bytes.
void PrintTo(const EndPageCase &c, std::ostream *out)
{
    *out << c.name;
}

class SignInEndPage : public ::testing::TestWithParam<EndPageCase> { };

TEST_P(SignInEndPage, MatchesOnlyThatPage)
{
    const EndPageCase &c = GetParam();
    EXPECT_EQ(isSignInEndPage(QUrl(QString::fromUtf8(c.page)), QString::fromUtf8(c.endAddress)), c.ends);
}

constexpr const char *kSuccess = "http://www.facebook.com/connect/login_success.html";
// Ends in the query mark, so a page matches with its own query after it, while "approvals?x" does
// not.
constexpr const char *kApproval = "https://accounts.google.com/o/oauth2/approval?";

INSTANTIATE_TEST_SUITE_P(Cases, SignInEndPage,
    ::testing::Values(
        EndPageCase {"TokenInFragment",
            "http://www.facebook.com/connect/login_success.html#access_token=AB%2Bc&expires_in=0", kSuccess,
            true},
        EndPageCase {"SecureFormOfPlainAddress",
            "https://www.facebook.com/connect/login_success.html#access_token=x", kSuccess, true},
        EndPageCase {
            "LetterCaseIgnored", "HTTP://WWW.Facebook.COM/Connect/Login_Success.HTML", kSuccess, true},
        EndPageCase {"RefusalInQuery",
            "http://www.facebook.com/connect/login_success.html?error_reason=user_denied", kSuccess, true},
        EndPageCase {"SchemesOwnPortWritten", "https://www.facebook.com:443/connect/login_success.html",
            kSuccess, true},
        EndPageCase {"PlainFormOfSecureAddress", "http://accounts.google.com/o/oauth2/approval?response=code",
            kApproval, false},
        EndPageCase {"QueryAfterItsMark", "https://accounts.google.com/o/oauth2/approval?response=code%3D4",
            kApproval, true},
        EndPageCase {"LongerPath", "http://www.facebook.com/connect/login_success.html.old", kSuccess, false},
        EndPageCase {"PathBelow", "http://www.facebook.com/connect/login_success.html/more", kSuccess, false},
        EndPageCase {
            "OtherPathSameStart", "https://accounts.google.com/o/oauth2/approvals?x", kApproval, false},
        EndPageCase {
            "LongerHost", "http://www.facebook.com.example/connect/login_success.html", kSuccess, false},
        EndPageCase {"HostInUserPart", "http://www.facebook.com@example.com/connect/login_success.html",
            kSuccess, false},
        EndPageCase {"OtherPort", "http://www.facebook.com:8080/connect/login_success.html", kSuccess, false},
        EndPageCase {"AddressInQuery",
            "http://example.com/x?u=http://www.facebook.com/connect/login_success.html", kSuccess, false},
        EndPageCase {"EmptyEndAddress", "http://www.facebook.com/connect/login_success.html", "", false},
        EndPageCase {"LoopbackPort", "http://127.0.0.1:4711/login_failure.html",
            "http://127.0.0.1:4711/login_failure.html", true},
        EndPageCase {"LoopbackOtherName", "http://localhost:4711/login_failure.html",
            "http://127.0.0.1:4711/login_failure.html", false}),
    [](const ::testing::TestParamInfo<EndPageCase> &info) { return std::string(info.param.name); });

} // namespace
