/*
 * Runs one blocking HTTP exchange per call and hands back its outcome as a plain value.
 */
#include "support/fake_services/Fetch.h"

#include "platform/HttpRequest.h"

namespace testsupport {

HttpAnswer fetch(const QString &method, const QString &url, const QByteArray &body,
    const QList<QPair<QByteArray, QByteArray>> &headers)
{
    platform::HttpRequest request;
    request.setTimeout(5000);
    request.open(method, url, false);
    for (const auto &[name, value] : headers)
        request.setRequestHeader(name, value);
    // The default answer keeps status -1, which tells an unsent request from a failed transfer.
    if (!request.send(body))
        return {};
    return {request.status(), request.responseBody(), request.responseHeader("Content-Type")};
}

} // namespace testsupport
