#pragma once

#include <QByteArray>

namespace testsupport {

class FakeServer;

// The Graph resource `me` (path "/me" on the Graph base) answers the
// program's connection probe. Asked without an access token it answers 400
// with the Graph's JSON error, which the program takes as "online"; with a
// token it answers 200 with the signed-in user of the fake Facebook
// (FacebookService.h), except for a token the service knows to be dead
// (revoked, or of an account signed out), which gets the Graph's 400.
enum class GraphProbe {
    Online, // 400 without a token (the real service's answer)
    Answer200, // 200 whatever is asked (the program counts this as offline)
    Refuse, // the connection is dropped without an answer (offline)
};

void setGraphProbe(FakeServer &server, GraphProbe mode);

// The body of the 400 answer to a request without a token.
QByteArray graphNoTokenError();

} // namespace testsupport
