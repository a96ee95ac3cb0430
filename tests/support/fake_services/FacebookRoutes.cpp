// The fake Facebook's routes: the FQL query method on the API host, the
// Graph's paths, the pictures and photos, and the sign-in pages. All hosts
// lead to the one fake server, so each path is registered once; the Graph's
// "me" is GraphRoutes.cpp's.
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServer.h"

namespace testsupport {

void registerFacebookRoutes(FakeServer &server)
{
    const std::shared_ptr<FacebookService> service = facebookServiceOf(server);
    auto graph = [service](const FakeRequest &request) { return service->handleGraph(request); };

    server.route({}, QStringLiteral("/method/fql.query"),
        [service](const FakeRequest &request) { return service->handleFql(request); });
    server.route("GET", QStringLiteral("/dialog/oauth"),
        [service](const FakeRequest &request) { return service->handleDialog(request); });
    for (const char *path :
        {"/me/permissions", "/me/feed", "/me/albums", "/me/photos", "/connect/login_success.html",
            "/login_failure.html", "/album.php", "/photo.php", "/profile.php"})
        server.route({}, QLatin1String(path), graph);
    server.routePrefix("GET", QStringLiteral("/fbcdn/"), graph);
    server.routePrefix("GET", QStringLiteral("/pages/"), graph);
    // "<id>/picture" and "<album object id>/photos": any first segment. Every
    // other service's route is longer, so this one only takes what nothing
    // else serves, and answers that as the server would (404).
    server.routePrefix({}, QStringLiteral("/"), graph);
}

} // namespace testsupport
