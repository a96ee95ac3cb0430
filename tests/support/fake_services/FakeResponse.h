#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace testsupport {

// What a route answers. The server adds Content-Length and Connection itself.
struct FakeResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    FakeResponse &withHeader(const QByteArray &name, const QByteArray &value);

    static FakeResponse json(int status, const QByteArray &body);
    static FakeResponse xml(int status, const QByteArray &body);
    static FakeResponse text(int status, const QString &body);
    static FakeResponse bytes(
        int status, const QByteArray &body, const QByteArray &contentType = "application/octet-stream");
    // A redirect (301, 302, 303, 307 or 308) to an absolute or server-relative address.
    static FakeResponse redirect(int status, const QString &location);
};

} // namespace testsupport
