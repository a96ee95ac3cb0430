/*
 * Splits a multipart/form-data body into its parts in one forward pass and lets callers pick a
 * part by field name or by its having a file name. parse() takes the boundary from the
 * Content-Type through headerParameters(), walks from delimiter to delimiter, and uses the same
 * helper on each part's Content-Disposition. The first breach of the format ends the walk with
 * error set and ok still false, while the parts read before it stay in the result. Pointers from
 * field() and file() lead into the parts list and last only as long as that list is unchanged.
 */
#include "support/fake_services/FacebookMultipart.h"

namespace testsupport {

namespace {

// "form-data; name=\"a\"; filename=\"b;c\"" -> {("", "form-data"), ("name", "a"), ("filename", "b;c")}
QList<QPair<QByteArray, QByteArray>> headerParameters(const QByteArray &value)
{
    QList<QByteArray> pieces;
    QByteArray current;
    bool quoted = false;
    for (const char c : value) {
        // The quote is kept in the piece, so that the second loop can tell a quoted value from a
        // bare one.
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    pieces.append(current);

    QList<QPair<QByteArray, QByteArray>> parameters;
    for (const QByteArray &raw : std::as_const(pieces)) {
        const QByteArray piece = raw.trimmed();
        const qsizetype equals = piece.indexOf('=');
        // A piece without an equals sign, such as form-data itself, gets an empty name, which
        // parse() reads as the media type when it comes first.
        if (equals < 0) {
            parameters.append({QByteArray(), piece});
            continue;
        }
        QByteArray parameterValue = piece.mid(equals + 1).trimmed();
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (parameterValue.size() >= 2 && parameterValue.startsWith('"') && parameterValue.endsWith('"'))
            parameterValue = parameterValue.mid(1, parameterValue.size() - 2);
        // Names are lowered so that parse() can compare them directly; values keep their case,
        // which matters for the boundary.
        parameters.append({piece.left(equals).trimmed().toLower(), parameterValue});
    }
    return parameters;
}

} // namespace

QByteArray FacebookMultipartPart::header(const QByteArray &headerName) const
{
    // The first header of that name wins, and an absent header looks the same as an empty one.
    for (const auto &[existing, value] : headers) {
        if (existing.compare(headerName, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

const FacebookMultipartPart *FacebookMultipart::field(const QByteArray &fieldName) const
{
    for (const FacebookMultipartPart &part : parts) {
        if (part.name == fieldName)
            return &part;
    }
    return nullptr;
}

const FacebookMultipartPart *FacebookMultipart::file() const
{
    // The flag decides, not the name itself, so a part sent with an empty filename still counts as
    // a file.
    for (const FacebookMultipartPart &part : parts) {
        if (part.hasFileName)
            return &part;
    }
    return nullptr;
}

FacebookMultipart FacebookMultipart::parse(const QByteArray &contentType, const QByteArray &body)
{
    FacebookMultipart result;
    const auto typeParameters = headerParameters(contentType);
    if (typeParameters.isEmpty()
        || typeParameters.first().second.trimmed().compare("multipart/form-data", Qt::CaseInsensitive) != 0) {
        result.error = QStringLiteral("the content type is not multipart/form-data");
        return result;
    }
    for (const auto &[key, value] : typeParameters) {
        if (key == "boundary")
            result.boundary = value;
    }
    if (result.boundary.isEmpty()) {
        result.error = QStringLiteral("the content type names no boundary");
        return result;
    }

    const QByteArray delimiter = "--" + result.boundary;
    qsizetype at = 0;
    if (!body.startsWith(delimiter)) {
        // A preamble is allowed before the first delimiter, which then follows a line end.
        const qsizetype first = body.indexOf("\r\n" + delimiter);
        if (first < 0) {
            result.error = QStringLiteral("the body holds no delimiter");
            return result;
        }
        // Skips the line end, so that in both cases the position is at the delimiter's dashes.
        at = first + 2;
    }
    at += delimiter.size();
    for (;;) {
        // The closing delimiter is the one way to ok; whatever follows it is not looked at.
        if (body.mid(at, 2) == "--") {
            result.ok = true;
            return result;
        }
        if (body.mid(at, 2) != "\r\n") {
            result.error = QStringLiteral("a delimiter is not followed by CR LF");
            return result;
        }
        at += 2;
        FacebookMultipartPart part;
        // The part's head: header lines up to an empty line.
        for (;;) {
            const qsizetype lineEnd = body.indexOf("\r\n", at);
            if (lineEnd < 0) {
                result.error = QStringLiteral("a part's head does not end");
                return result;
            }
            const QByteArray line = body.mid(at, lineEnd - at);
            at = lineEnd + 2;
            if (line.isEmpty())
                break;
            const qsizetype colon = line.indexOf(':');
            // Zero means an empty name before the colon, a negative value no colon at all.
            if (colon <= 0) {
                result.error
                    = QStringLiteral("a part's header line has no name: ") + QString::fromLatin1(line);
                return result;
            }
            part.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // The CR LF before a delimiter belongs to the delimiter, not to the data. For an empty
        // field it is found right at the start position, which gives zero bytes of data.
        const qsizetype end = body.indexOf("\r\n" + delimiter, at);
        if (end < 0) {
            result.error = QStringLiteral("a part is not closed by a delimiter");
            return result;
        }
        part.data = body.mid(at, end - at);
        // Leaves the position just behind the delimiter, where the loop's top expects two dashes
        // or a line end.
        at = end + 2 + delimiter.size();

        for (const auto &[key, value] : headerParameters(part.header("Content-Disposition"))) {
            if (key == "name")
                part.name = value;
            else if (key == "filename") {
                part.fileName = value;
                part.hasFileName = true;
            }
        }
        part.contentType = part.header("Content-Type");
        result.parts.append(part);
    }
}

} // namespace testsupport
