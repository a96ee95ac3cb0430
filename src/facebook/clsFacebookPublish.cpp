// Publishing: photo uploads, feed posts, album creation and the list of
// albums that accept uploads.
#include "facebook/clsFacebook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "foundation/AppState.h"
#include "foundation/WholeAnswer.h"
#include "foundation/ShellHelpers.h"
#include "foundation/modJSON.h"
#include "foundation/modMain.h"
#include "platform/Settings.h"

namespace {

const QString CheckingToken = QStringLiteral("Please wait- Checking your Token with Facebook...");
const QByteArray Boundary("AMMTuKU7d44e178b0434");
const QString AlbumListQuery
    = QStringLiteral("SELECT aid, name, object_id,can_upload FROM album where owner=me() and can_upload=1");

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString graphAddress(const QString &path)
{
    return platform::Settings::value(QStringLiteral("Facebook/GraphBase")) + QLatin1Char('/') + path;
}

bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

// A JSON string literal of the text: callers' ids and words go in as data,
// never as JSON of their own.
QString jsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// The privacy value of an upload or a feed post; empty for no privacy.
QString privacyJson(const QString &sPrivacy, qint32 lFriends, const QString &sAllow, const QString &sDeny)
{
    if (sPrivacy.isEmpty())
        return QString();
    QString json = QStringLiteral("{\"value\":") + jsonString(sPrivacy);
    if (sPrivacy == QLatin1String("CUSTOM")) {
        static const char *const friends[]
            = {"EVERYONE", "SOME_FRIENDS", "ALL_FRIENDS", "FRIENDS_OF_FRIENDS", "SELF"};
        if (lFriends >= 0 && lFriends < 5)
            json += QStringLiteral(",\"friends\":") + jsonString(QLatin1String(friends[lFriends]));
        if (lFriends == 1 && !sAllow.isEmpty())
            json += QStringLiteral(",\"allow\":") + jsonString(sAllow);
        if (!sDeny.isEmpty())
            json += QStringLiteral(",\"deny\":") + jsonString(sDeny);
    }
    return json + QLatin1Char('}');
}

// A file name as a quoted header parameter: UTF-8, with the quote and the
// line ends escaped the way browsers send them, so that no name can end the
// parameter or the header early.
QByteArray headerFileName(const QString &name)
{
    QByteArray out;
    for (const char byte : name.toUtf8()) {
        if (byte == '"')
            out += "%22";
        else if (byte == '\r')
            out += "%0D";
        else if (byte == '\n')
            out += "%0A";
        else
            out += byte;
    }
    return out;
}

// The picture's subtype from its extension, in lower case; only characters a
// media type may hold.
QByteArray imageSubtype(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    QByteArray subtype;
    for (const QChar c : extension) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
            || c == QLatin1Char('-') || c == QLatin1Char('.'))
            subtype += char(c.unicode());
    }
    return subtype;
}

QByteArray uploadBody(const QByteArray &token, const QByteArray &privacy, const QByteArray &message,
    const QByteArray &fileName, const QByteArray &subtype, const QByteArray &bytes)
{
    const QByteArray line("\r\n");
    const QByteArray delimiter = "--" + Boundary + line;
    auto field = [&](const char *name, const QByteArray &value) {
        return delimiter + "Content-Disposition: form-data; name=\"" + name + "\"" + line + line + value
            + line;
    };
    QByteArray body;
    body.reserve(bytes.size() + 1024);
    body += field("access_token", token);
    body += field("privacy", privacy);
    body += field("message", message);
    body += delimiter + "Content-Disposition: form-data; filename=\"" + fileName + "\"" + line;
    body += "Content-Transfer-Encoding: binary" + line;
    body += "Content-Type: image/" + subtype + line + line;
    body += bytes + line;
    body += "--" + Boundary + "--";
    return body;
}

// Why an answer of the Graph is no success, in words for the user; empty
// when it carries the id of what was made. An id counts only from a whole
// answer: a 2xx status and JSON read without a single complaint (the
// tolerant reader would make "1015" of a body cut off inside "10150...").
QString graphFailure(int status, const QString &answer, QString *id = nullptr)
{
    if (status == 0 || status >= 500 || answer.isEmpty())
        return QStringLiteral("Facebook did not answer.");
    QString diagnostics;
    const JsonValue json = ParseJson(answer, &diagnostics);
    if (!json.isDictionary() || !diagnostics.isEmpty() || !IsWholeJson(answer))
        return QStringLiteral("Facebook's answer could not be read.");
    const QString made = json.value(u"id").toText();
    if (!made.isEmpty() && WholeAnswer::isSuccess(status)) {
        if (id)
            *id = made;
        return QString();
    }
    const QString message = json.value(u"error").value(u"message").toText().trimmed();
    return message.isEmpty() ? QStringLiteral("Facebook did not accept the request.") : message;
}

// Where an upload may go: the user's own photos ("me", or no album), or an
// album by its object id (digits) or its FQL id (digits "_" digits). Anything
// else would be a path of its own ("..", "me/feed") once in the address.
bool isUploadAlbum(const QString &album)
{
    if (album.isEmpty() || album == QLatin1String("me") || isAsciiDigits(album))
        return true;
    return clsFacebook::isAlbumId(album);
}

} // namespace

// ---- Photo upload -------------------------------------------------------------------

qint16 clsFacebook::UploadPhotoToFacebook(const QString &strFileToUpload, const QString &strDescription,
    bool async, const QString &sPrivacy, qint32 lFriends, const QString &sAllow, const QString &sDeny,
    const QString &sAlbumID, const QString &sFriendID)
{
    // Uploads always run side by side with the caller.
    Q_UNUSED(async);
    startPhotoUpload(strFileToUpload, strDescription, sPrivacy, lFriends, sAllow, sDeny, sAlbumID, sFriendID);
    return 0;
}

qint32 clsFacebook::startPhotoUpload(const QString &strFileToUpload, const QString &strDescription,
    const QString &sPrivacy, qint32 lFriends, const QString &sAllow, const QString &sDeny,
    const QString &sAlbumID, const QString &sFriendID)
{
    const qint32 number = ++m_lastUploadNumber;
    if (sFriendID.isEmpty() && !isUploadAlbum(sAlbumID)) {
        answerUploadLater(number, false, QStringLiteral("Facebook did not accept the request."));
        return number;
    }
    QFile file(strFileToUpload);
    if (!file.open(QIODevice::ReadOnly)) {
        answerUploadLater(number, false, QStringLiteral("The file could not be read."));
        return number;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        answerUploadLater(number, false, QStringLiteral("The file could not be read."));
        return number;
    }
    const QString fileName = QFileInfo(strFileToUpload).fileName();
    const QByteArray message = isBlank(strDescription) ? QByteArray() : strDescription.toUtf8();
    const QByteArray body
        = uploadBody(m_strFBAccessToken.toUtf8(), privacyJson(sPrivacy, lFriends, sAllow, sDeny).toUtf8(),
            message, headerFileName(fileName), imageSubtype(fileName), bytes);

    // "me" is the user's own photos; any other album id is one path segment.
    const QString album = !sFriendID.isEmpty() || sAlbumID.isEmpty() ? QStringLiteral("me") : sAlbumID;
    const QString target = graphAddress(encoded(album) + QStringLiteral("/photos"));

    FBCallbackHolder request = clsFBCallback::create();
    clsFBCallback *raw = request.get();
    raw->CurrentOperation(opPhotoUpload);
    connect(raw, &clsFBCallback::Response, this,
        [this, number, raw](const QString &Response, const QString &, FBOperation, const QString &ExtraData) {
            XMLUploadPhotoCommand_Response(number, raw->status(), Response, ExtraData);
        });
    connect(raw, &clsFBCallback::Error, this, [this, number] { uploadRefused(number); });
    XMLUploadPhotoCommand[number] = std::move(request);
    // Offline, the refusal arrives inside PostBytes, which may drop the holder.
    raw->PostBytes(target, body, QStringLiteral("post"),
        QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(Boundary), sFriendID, true);
    return number;
}

void clsFacebook::XMLUploadPhotoCommand_Response(
    qint32 uploadNumber, int status, const QString &Response, const QString &ExtraData)
{
    if (!ExtraData.isEmpty()) {
        // The pictures made for a friend's upload are not needed any more.
        for (const char *name : {"FacebookUpload.BMP", "FacebookUpload.jpg"}) {
            const QString path = strResourcePath + QLatin1String(name);
            if (PathExists(path, PATH_FILE))
                ShellDeleteFile(path, true);
        }
    }
    XMLUploadPhotoCommand.erase(uploadNumber);
    const QString failure = graphFailure(status, Response);
    emit PhotoUploadAnswered(uploadNumber, failure.isEmpty(), failure);
}

void clsFacebook::uploadRefused(qint32 uploadNumber)
{
    XMLUploadPhotoCommand.erase(uploadNumber);
    answerUploadLater(uploadNumber, false, QStringLiteral("There is no Internet connection."));
}

void clsFacebook::answerUploadLater(qint32 uploadNumber, bool succeeded, const QString &failure)
{
    QMetaObject::invokeMethod(
        this,
        [this, uploadNumber, succeeded, failure] {
            emit PhotoUploadAnswered(uploadNumber, succeeded, failure);
        },
        Qt::QueuedConnection);
}

// ---- Feed post --------------------------------------------------------------------------

bool clsFacebook::ShareStatusLink(const QString &sLink, const QString &sMessage, const QString &sPrivacy,
    qint32 lFriends, const QString &sAllow, const QString &sDeny, qint32 lRequestID)
{
    Q_UNUSED(lRequestID);
    emit StatusChange(CheckingToken);
    const QString privacy = privacyJson(sPrivacy, lFriends, sAllow, sDeny);
    const QString message = isBlank(sMessage) ? QString() : sMessage;

    QString address = graphAddress(QStringLiteral("me/feed?access_token=")) + encoded(m_strFBAccessToken)
        + QStringLiteral("&message=") + encoded(message) + QStringLiteral("&link=") + encoded(sLink);
    if (!privacy.isEmpty())
        address += QStringLiteral("&privacy=") + encoded(privacy);
    const SyncAnswer answer = sendSynchronous(QStringLiteral("post"), address);
    QCoreApplication::processEvents();
    return graphFailure(answer.status, answer.text).isEmpty();
}

// ---- Albums -------------------------------------------------------------------------------

QString clsFacebook::CreateAlbum(const QString &sAlbumName, QString *failure)
{
    GetAuthFBUserInfoFromDB();
    const SyncAnswer answer = sendSynchronous(QStringLiteral("POST"),
        graphAddress(QStringLiteral("me/albums?name=")) + encoded(sAlbumName)
            + QStringLiteral("&access_token=") + encoded(m_strFBAccessToken));
    QString id;
    const QString why = graphFailure(answer.status, answer.text, &id);
    if (failure)
        *failure = why;
    return id;
}

QString clsFacebook::FillFBAlbumList(int *status)
{
    const SyncAnswer answer = sendSynchronous(QStringLiteral("GET"), fqlAddress(AlbumListQuery));
    // A server error's page is no album list.
    const bool came = answer.status != 0 && answer.status < 500;
    if (status)
        *status = came ? answer.status : 0;
    return came ? answer.text : QString();
}
