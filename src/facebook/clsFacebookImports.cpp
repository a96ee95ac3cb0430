// Imported-album register and banned-keyword list.
#include "facebook/clsFacebook.h"

#include <QDateTime>
#include <QRegularExpression>

#include "facebook/FacebookClock.h"
#include "foundation/AppState.h"
#include "foundation/modMain.h"
#include "platform/Database.h"

namespace {

// The imported album whose name equals `name` without regard to case (over
// the whole of Unicode); 0 when there is none.
qint32 importedAlbumNamed(const QString &name, platform::DbError *error)
{
    const platform::RecordSet rows = objConnection->query(
        QStringLiteral(
            "SELECT lngAlbumID, AlbumName FROM tblAlbums WHERE IsImported <> 0 ORDER BY lngAlbumID"),
        {}, error);
    for (const QVector<QVariant> &row : rows.rows()) {
        if (sameTextNoCase(row.value(1).toString(), name))
            return qint32(row.value(0).toLongLong());
    }
    return 0;
}

// A keyword as the pattern "*keyword*", its own pattern characters keeping
// their meaning: * any text, ? one character, # one digit, [..] and [!..] a
// character (not) in the list.
QRegularExpression keywordPattern(const QString &keyword)
{
    QString expression = QStringLiteral(".*");
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        const QChar c = keyword.at(i);
        if (c == QLatin1Char('*')) {
            expression += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            expression += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = keyword.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                // An unclosed list matches nothing, as a bad pattern does.
                return QRegularExpression(QStringLiteral("(?!)"));
            }
            QString list = keyword.mid(i + 1, close - i - 1);
            QString set;
            if (list.startsWith(QLatin1Char('!'))) {
                set += QLatin1Char('^');
                list.remove(0, 1);
            }
            for (qsizetype j = 0; j < list.size(); ++j) {
                const QChar member = list.at(j);
                // A range "a-z" keeps its hyphen; every other character stands for itself.
                if (member == QLatin1Char('-') && j > 0 && j + 1 < list.size())
                    set += QLatin1Char('-');
                else
                    set += QRegularExpression::escape(QString(member));
            }
            expression += set.isEmpty() || set == QLatin1String("^")
                ? QStringLiteral("(?!)")
                : QLatin1Char('[') + set + QLatin1Char(']');
            i = close;
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    expression += QStringLiteral(".*");
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption
            | QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

qint32 clsFacebook::InsertImportedFile(const QString &sFilePath, const QString &sCoverURL, qint32 lPhotoCount)
{
    const QString procedure = QStringLiteral("InsertImportedFile");
    if (!objConnection) {
        showErrorBox(procedure, platform::DbError::connectionClosed());
        return 0;
    }
    platform::DbError error;
    // Imported albums only: a Facebook album of the same name is another album.
    // The name is looked up as it is stored, whole: a name with a dot inside
    // ("Photos from Mr. Smith") must find its own row, never a shorter one.
    const qint32 existing = importedAlbumNamed(sFilePath, &error);
    if (error.isError()) {
        showErrorBox(procedure, error);
        return 0;
    }
    if (existing != 0)
        return existing;

    const bool grouped = objConnection->beginTransaction();
    const bool added = objConnection->execute(
        QStringLiteral("INSERT INTO tblAlbums (AlbumID, AlbumOwner, AlbumName, AlbumCreated, AlbumCover, "
                       "Albummodified, object_id, AlbumPhoto_Count, AlbumLink, IsUserCreated, IsImported) "
                       "VALUES ('', ?, ?, 0, ?, ?, '', ?, '', ?, ?)"),
        {m_strFBUserID.isNull() ? QStringLiteral("") : m_strFBUserID,
            sFilePath.isNull() ? QStringLiteral("") : sFilePath,
            sCoverURL.isNull() ? QStringLiteral("") : sCoverURL,
            double(localSecondsSince1970(QDateTime::currentDateTime())), lPhotoCount, false, true},
        &error);
    const qint64 id = objConnection->lastInsertId();
    const bool numbered = added
        && objConnection->execute(QStringLiteral("UPDATE tblAlbums SET AlbumID = ? WHERE lngAlbumID = ?"),
            {QString::number(id), id}, &error);
    if (!numbered) {
        if (grouped)
            objConnection->rollback();
        showErrorBox(procedure, error);
        return 0;
    }
    if (grouped && !objConnection->commit()) {
        objConnection->rollback();
        showErrorBox(procedure, -2147467259, QStringLiteral("The new album could not be stored."));
        return 0;
    }
    return qint32(id);
}

qint32 clsFacebook::GetIDofImportFileWithName(const QString &sImportFileName)
{
    const QString procedure = QStringLiteral("GetIDofImportFileWithName");
    if (!objConnection) {
        showErrorBox(procedure, platform::DbError::connectionClosed());
        return 0;
    }
    platform::DbError error;
    const qint32 id = importedAlbumNamed(sImportFileName, &error);
    if (error.isError()) {
        showErrorBox(procedure, error);
        return 0;
    }
    return id;
}

bool clsFacebook::ContainsBannedKeyword(const QString &sSearchText, platform::DbError *error)
{
    if (!objConnection) {
        if (error)
            *error = platform::DbError::connectionClosed();
        return false;
    }
    const platform::RecordSet keywords = objConnection->query(
        QStringLiteral("SELECT sKeywordText FROM tblBanKeyword ORDER BY KeywordID"), {}, error);
    if (!keywords.isOpen())
        return false;
    QList<QRegularExpression> patterns;
    patterns.reserve(keywords.recordCount());
    for (const QVector<QVariant> &row : keywords.rows())
        patterns << keywordPattern(row.value(0).toString());

    const QStringList words = sSearchText.split(QLatin1Char(' '));
    for (const QString &word : words) {
        for (const QRegularExpression &pattern : patterns) {
            if (pattern.match(word).hasMatch())
                return true;
        }
    }
    return false;
}
