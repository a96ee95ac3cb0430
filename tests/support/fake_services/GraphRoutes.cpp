/*
 * Decides how the fake server answers the connection probe on one path. Registration selects the
 * online mode, and a test may switch modes later. The two answering modes lift a fault that the
 * refusing mode may have left before they set their route.
 */
#include "support/fake_services/GraphRoutes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServer.h"

namespace testsupport {

namespace {

const QString MePath = QStringLiteral("/me");

} // namespace

QByteArray graphNoTokenError()
{
    return FacebookService::graphError(
        QStringLiteral("An active access token must be used to query information about the current user."),
        QStringLiteral("OAuthException"), 2500);
}

void setGraphProbe(FakeServer &server, GraphProbe mode)
{
    switch (mode) {
    case GraphProbe::Online: {
        server.clearFault("GET", MePath);
        const std::shared_ptr<FacebookService> service = facebookServiceOf(server);
        server.route(
            "GET", MePath, [service](const FakeRequest &request) { return service->handleMe(request); });
        break;
    }
    case GraphProbe::Answer200: {
        server.clearFault("GET", MePath);
        // The account is read once, here, so a later change to it shows up only after the mode is
        // set again.
        const FacebookAccount account = facebook(server).account();
        const QJsonObject user {{QStringLiteral("id"), account.id}, {QStringLiteral("name"), account.name}};
        server.route(
            "GET", MePath, FakeResponse::json(200, QJsonDocument(user).toJson(QJsonDocument::Compact)));
        break;
    }
    case GraphProbe::Refuse:
        // The route stays in place under the fault, which is why the other modes must clear it.
        server.setFault("GET", MePath, FakeFault::drop());
        break;
    }
}

void registerGraphRoutes(FakeServer &server)
{
    setGraphProbe(server, GraphProbe::Online);
}

} // namespace testsupport
