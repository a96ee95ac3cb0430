#include "support/fake_services/GraphRoutes.h"

#include "support/fake_services/FakeServer.h"

namespace testsupport {

namespace {

const QString MePath = QStringLiteral("/me");

QByteArray meJson()
{
    return R"({"id":"100001234567890","name":"Test User"})";
}

FakeResponse me(const FakeRequest &request)
{
    if (request.queryValue(QStringLiteral("access_token")).isEmpty())
        return FakeResponse::json(400, graphNoTokenError());
    return FakeResponse::json(200, meJson());
}

} // namespace

QByteArray graphNoTokenError()
{
    return R"({"error":{"message":"An active access token must be used to query information about the current user.","type":"OAuthException","code":2500}})";
}

void setGraphProbe(FakeServer &server, GraphProbe mode)
{
    switch (mode) {
    case GraphProbe::Online:
        server.clearFault("GET", MePath);
        server.route("GET", MePath, me);
        break;
    case GraphProbe::Answer200:
        server.clearFault("GET", MePath);
        server.route("GET", MePath, FakeResponse::json(200, meJson()));
        break;
    case GraphProbe::Refuse:
        server.setFault("GET", MePath, FakeFault::drop());
        break;
    }
}

void registerGraphRoutes(FakeServer &server)
{
    setGraphProbe(server, GraphProbe::Online);
}

} // namespace testsupport
