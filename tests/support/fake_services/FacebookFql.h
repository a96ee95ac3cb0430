#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

class QRandomGenerator;

namespace testsupport {

class FacebookDataSet;

// What the fake FQL engine needs besides the data set.
struct FacebookFqlContext {
    const FacebookDataSet *data = nullptr;
    QSet<QString> grantedRights; // permission names answered 1
    bool profilePictures = true; // false: the user table's picture columns are empty
    QRandomGenerator *random = nullptr; // for "order by rand()"
};

// One answer of the query method: the XML document of the old REST API,
// either an fql_query_response with one element per row, named after the
// table, holding one child per selected column, or an error_response.
struct FacebookFqlAnswer {
    int errorCode = 0; // 0: rows answered
    QString errorMessage;
    int rows = 0;
    QByteArray xml;

    bool ok() const { return errorCode == 0; }
};

// The FQL of the old query method, as far as a photo program reads it:
// SELECT of listed columns FROM one table (album, photo, photo_tag, user,
// page, connection, permissions) WHERE conditions joined by AND, OR and NOT
// (=, !=, <>, <, >, <=, >=, IN of a list or of a sub-query), me() and now(),
// ORDER BY a column ASC or DESC or rand(), LIMIT n, LIMIT m, n and OFFSET.
// Keywords, functions, table and column names are matched without regard to
// case. As on the real service, the WHERE clause must name an indexed column
// (error 604), every column must belong to its table (602), and anything the
// parser cannot read is error 601.
class FacebookFql {
public:
    static FacebookFqlAnswer answer(const QString &query, const FacebookFqlContext &context);
    // An error_response document as the query method answers it.
    static QByteArray errorXml(int code, const QString &message, const QString &query);
    // The service's message for its error codes: 1, 18, 102, 190, ...
    static QString errorMessage(int code);
};

} // namespace testsupport
