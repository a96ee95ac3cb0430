// The fake Google: accounts (authorisation page, approval page titled with
// the code, token endpoint for codes and refresh tokens), user information
// and the Sites feeds. Tests read what the Sites feeds received from the
// server's request record.
#include <QJsonDocument>
#include <QJsonObject>

#include "support/fake_services/FakeServer.h"

namespace testsupport {

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Serves both grants from fixed values: the approval page shows 4/fakecode, exchanging that code
// yields 1/fakerefresh, and that refresh token yields ya29.renewed as often as it is sent. Nothing
// is remembered between calls, so the code can be exchanged repeatedly too.
FakeResponse token(const FakeRequest &request)
{
    QString grant;
    QString code;
    QString refresh;
    // Fields may come in any order. A repeated one keeps its last value, and a missing one stays
    // empty and so fails the comparison that needs it.
    for (const auto &[name, value] : request.formFields()) {
        if (name == QLatin1String("grant_type"))
            grant = value;
        else if (name == QLatin1String("code"))
            code = value;
        else if (name == QLatin1String("refresh_token"))
            refresh = value;
    }
    if (grant == QLatin1String("authorization_code") && code == QLatin1String("4/fakecode"))
        return FakeResponse::json(200,
            json({{"access_token", "ya29.first"}, {"expires_in", 3600}, {"refresh_token", "1/fakerefresh"},
                {"token_type", "Bearer"}}));
    // No new refresh token is sent, so the caller has to keep the one it holds. The different
    // access token lets a test see that a renewal took place.
    if (grant == QLatin1String("refresh_token") && refresh == QLatin1String("1/fakerefresh"))
        return FakeResponse::json(200, json({{"access_token", "ya29.renewed"}, {"expires_in", 3599}}));
    // An unknown or missing grant type ends here as well, not just a wrong code or refresh token.
    return FakeResponse::json(400, json({{"error", "invalid_grant"}}));
}

} // namespace

void registerGoogleRoutes(FakeServer &server)
{
    server.route("GET", QStringLiteral("/o/oauth2/auth"),
        [](const FakeRequest &) { return FakeResponse::redirect(302, QStringLiteral("/o/oauth2/approval?response=code")); });
    server.route("GET", QStringLiteral("/o/oauth2/approval"), [](const FakeRequest &) {
        return FakeResponse::bytes(200,
            "<html><head><title>Success code=4/fakecode</title></head><body>Copy this code</body></html>",
            "text/html; charset=utf-8");
    });
    server.route("POST", QStringLiteral("/o/oauth2/token"), token);
    server.route("GET", QStringLiteral("/oauth2/v1/userinfo"), [](const FakeRequest &request) {
        // Any non-empty token passes, so ya29.first still works after a renewal.
        if (request.queryValue(QStringLiteral("access_token")).isEmpty())
            return FakeResponse::json(401, json({{"error", "no token"}}));
        return FakeResponse::json(200, json({{"id", "1170001"}, {"name", "Demo Googler"}}));
    });
    server.route("GET", QStringLiteral("/feeds/site/site"), [](const FakeRequest &) {
        // The site name holds a blank and a slash, so a client must escape it to use it as one
        // path segment.
        return FakeResponse::xml(200,
            "<?xml version='1.0' encoding='UTF-8'?><feed xmlns='http://www.w3.org/2005/Atom' "
            "xmlns:sites='http://schemas.google.com/sites/2008'><entry><title>My Site</title>"
            "<sites:siteName>my site/x</sites:siteName></entry></feed>");
    });
    // The content type alone picks the answer: an Atom entry gets a page's id, anything else gets
    // "att". Comparing just the start lets a charset parameter follow.
    server.routePrefix("POST", QStringLiteral("/feeds/content/site/"), [](const FakeRequest &request) {
        if (request.header("Content-Type").startsWith("application/atom+xml"))
            return FakeResponse::xml(201,
                "<?xml version='1.0' encoding='UTF-8'?><entry xmlns='http://www.w3.org/2005/Atom'>"
                "<id>https://sites.example/feeds/content/site/page/123</id></entry>");
        return FakeResponse::xml(201, "<entry xmlns='http://www.w3.org/2005/Atom'><id>att</id></entry>");
    });
}

} // namespace testsupport
