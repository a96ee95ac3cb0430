/*
 * Builds the answers that handlers return. The json, xml and text builders differ only in the
 * Content-Type they hand to bytes, which assembles the response; redirect sets a Location header
 * and leaves the body empty.
 */
#include "support/fake_services/FakeResponse.h"

namespace testsupport {

FakeResponse &FakeResponse::withHeader(const QByteArray &name, const QByteArray &value)
{
    // Appends without replacing, so a name given twice stays in the list twice.
    headers.append({name, value});
    return *this;
}

FakeResponse FakeResponse::json(int status, const QByteArray &body)
{
    return bytes(status, body, "application/json; charset=UTF-8");
}

FakeResponse FakeResponse::xml(int status, const QByteArray &body)
{
    return bytes(status, body, "text/xml; charset=utf-8");
}

FakeResponse FakeResponse::text(int status, const QString &body)
{
    return bytes(status, body.toUtf8(), "text/plain; charset=utf-8");
}

FakeResponse FakeResponse::bytes(int status, const QByteArray &body, const QByteArray &contentType)
{
    FakeResponse response;
    response.status = status;
    response.body = body;
    // An empty contentType leaves the header out altogether.
    if (!contentType.isEmpty())
        response.headers.append({"Content-Type", contentType});
    return response;
}

FakeResponse FakeResponse::redirect(int status, const QString &location)
{
    FakeResponse response;
    response.status = status;
    response.headers.append({"Location", location.toUtf8()});
    return response;
}

} // namespace testsupport
