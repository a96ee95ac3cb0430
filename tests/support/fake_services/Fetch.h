#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace testsupport {

// What a fetch brought back; status 0 where the transfer failed, -1 where
// the request could not even be sent.
struct HttpAnswer {
    int status = -1;
    QByteArray body;
    QByteArray contentType;
};

// Sends one blocking request through the program's own HttpRequest, as the
// tests of the fake services need to reach them, with a five-second limit.
HttpAnswer fetch(const QString &method, const QString &url, const QByteArray &body = {},
    const QList<QPair<QByteArray, QByteArray>> &headers = {});

} // namespace testsupport
