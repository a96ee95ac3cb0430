#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace testsupport {

// One part of a multipart/form-data body.
struct FacebookMultipartPart {
    QList<QPair<QByteArray, QByteArray>> headers; // in order, names as sent
    QByteArray name; // the Content-Disposition name, empty when absent
    QByteArray fileName; // the Content-Disposition filename as sent (bytes)
    bool hasFileName = false;
    QByteArray contentType;
    QByteArray data; // exactly the bytes between the part's head and the next delimiter

    QByteArray header(const QByteArray &name) const;
};

// A multipart/form-data body taken apart, as strictly as a web server
// does: the boundary comes from the Content-Type, every part ends at CR LF
// and a delimiter, and the body ends with the closing delimiter.
struct FacebookMultipart {
    bool ok = false;
    QString error; // why the body could not be read
    QByteArray boundary;
    QList<FacebookMultipartPart> parts;

    // The first part of that name; nullptr when none.
    const FacebookMultipartPart *field(const QByteArray &name) const;
    // The first part that carries a file name; nullptr when none.
    const FacebookMultipartPart *file() const;

    static FacebookMultipart parse(const QByteArray &contentType, const QByteArray &body);
};

} // namespace testsupport
