#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace testsupport {

// One request as the fake web services received it.
struct FakeRequest {
    QByteArray method; // as sent ("GET", "POST", ...)
    QByteArray target; // the request target as sent, query included
    QString path; // percent-decoded, without the query
    QByteArray rawQuery; // as sent, without the "?"
    QList<QPair<QString, QString>> query; // decoded pairs in order; "+" is a space
    QList<QPair<QByteArray, QByteArray>> headers; // in order, names as sent
    QByteArray body; // exactly the bytes sent

    // The first header of that name, matched without regard to case.
    QByteArray header(const QByteArray &name) const;
    bool hasQueryItem(const QString &key) const;
    // The first value of that key; empty when absent.
    QString queryValue(const QString &key) const;
    // The body read as an HTML form (application/x-www-form-urlencoded).
    QList<QPair<QString, QString>> formFields() const;

    // "a=1&b=x+y%21" -> {("a", "1"), ("b", "x y!")}
    static QList<QPair<QString, QString>> decodePairs(const QByteArray &encoded);
};

} // namespace testsupport
