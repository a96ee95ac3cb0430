/*
 * Builds the XML of FQL album answers for tests. albumXml renders one album, answerXml wraps a run
 * of them in the response element, ownerAnswer does both for a numbered series, and errorXml gives
 * the error answer instead.
 */
#pragma once

#include <QString>

namespace abtest {

// One album element as the FQL album list answers it.
inline QString albumXml(const QString &aid, const QString &owner, const QString &name, const QString &count,
    const QString &link = QString(), const QString &objectId = QString(),
    const QString &description = QString())
{
    // The ampersand goes first; otherwise the one in "&lt;" would be escaped again.
    const auto esc
        = [](QString text) { return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;"); };
    // One arg() call fills all seven places in a single pass, so a "%1" inside a name stays text.
    // With no object id given, aid "100001_5" yields "95".
    return QStringLiteral("<album><aid>%1</aid><owner>%2</owner><name>%3</name><created>1300000000</created>"
                          "<cover_pid>1</cover_pid><object_id>%4</object_id><modified>1300000000</modified>"
                          "<photo_count>%5</photo_count><link>%6</link><description>%7</description></album>")
        .arg(esc(aid), esc(owner), esc(name),
            esc(objectId.isEmpty() ? QStringLiteral("9") + aid.section('_', 1) : objectId), esc(count),
            esc(link.isEmpty() ? QStringLiteral("https://www.facebook.com/album.php?aid=") + aid : link),
            esc(description));
}

inline QString answerXml(const QString &albums)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fql_query_response "
                          "xmlns=\"http://api.facebook.com/1.0/\" list=\"true\">")
        + albums + QStringLiteral("</fql_query_response>");
}

// n albums of one owner, numbered from `first`.
inline QString ownerAnswer(const QString &owner, int first, int n)
{
    // Photo counts run from 0 to 8 and start over: album 8 has 8, album 9 has 0.
    QString albums;
    for (int i = first; i < first + n; ++i)
        albums += albumXml(owner + QStringLiteral("_%1").arg(i), owner, QStringLiteral("Album %1").arg(i),
            QString::number(i % 9));
    return answerXml(albums);
}

inline QString errorXml(int code)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<error_response "
        "xmlns=\"http://api.facebook.com/1.0/\"><error_code>%1</error_code><error_msg>This API "
        "call could not be completed due to resource limits</error_msg></error_response>")
        .arg(code);
}

} // namespace abtest
