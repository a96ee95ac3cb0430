/*
 * Answers an FQL query, a small SQL-like language, from the generated data set and writes the
 * result or the error as XML. answer() passes the text through tokenize(), Parser, run() and
 * renderRows() in that order, and the first FqlError on the way ends the work and becomes the
 * error document. run() finds its rows through an indexed column named in the WHERE clause, then
 * filters, orders, cuts the page and picks the columns. It calls itself for sub-queries, whose
 * values replace them before the outer lookup starts. Rows are plain lists of text whose meaning
 * rests on the column order of their table, so column lists and row builders have to change
 * together.
 */
#include "support/fake_services/FacebookFql.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include "support/fake_services/FacebookData.h"

namespace testsupport {

namespace {

// Values that are no text: an empty list column and a column without a value.
const QString ListValue = QStringLiteral("\x01list");
// Both markers travel through filtering and sorting as ordinary text and get their meaning in
// renderRows(), which compares whole values. The control character in front keeps them apart from
// normal names and captions.
const QString NilValue = QStringLiteral("\x01nil");

// A row's values in the order of its table's columns.
using Row = QStringList;
using NamedRow = QHash<QString, QString>;

// Passed up as an optional by each step: an empty optional means success, a filled one stops the
// query and reaches the client with this code and message.
struct FqlError {
    int code;
    QString message;
};

// ---- Reading the query -------------------------------------------------

struct Token {
    // End is the default type below, so a freshly made Token is already an end marker.
    enum Type { Identifier, Number, String, Symbol, End };
    Type type = End;
    QString text;
    // Zero-based offset of the token's first character in the query, used in the parser's error
    // messages.
    int position = 0;
};

// Splits the query into tokens and closes the list with an End token, which Parser needs so that
// it can look ahead without running off the list. After an error the list holds the tokens read so
// far and has no End, so it must not be parsed.
std::optional<FqlError> tokenize(const QString &query, QList<Token> *tokens)
{
    int i = 0;
    const int n = int(query.size());
    while (i < n) {
        const QChar c = query.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token token;
        token.position = i;
        // Keywords, column names and function names all come out as Identifier here; the parser
        // tells them apart by where they stand.
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (query.at(j).isLetterOrNumber() || query.at(j) == QLatin1Char('_')))
                ++j;
            token.type = Token::Identifier;
            token.text = query.mid(i, j - i);
            i = j;
        } else if (c.isDigit()
            || (c == QLatin1Char('-') && i + 1 < n && query.at(i + 1).isDigit() && !tokens->isEmpty()
                && tokens->last().type == Token::Symbol && tokens->last().text != QLatin1String(")"))) {
            // A minus sign belongs to the number when a symbol other than ")" comes before it. In
            // "x = -5" the token before is "=", so one Number "-5" results; in "LIMIT -5" it is an
            // identifier, so the minus falls through to the last branch and is refused.
            int j = i + 1;
            while (j < n && (query.at(j).isDigit() || query.at(j) == QLatin1Char('.')))
                ++j;
            token.type = Token::Number;
            token.text = query.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString value;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                const QChar d = query.at(j);
                // The character after a backslash is taken as it stands, so \' gives a quote that
                // does not end the string, and \n gives the letter n, not a line break.
                if (d == QLatin1Char('\\') && j + 1 < n) {
                    value += query.at(j + 1);
                    j += 2;
                    continue;
                }
                // The string ends at the same kind of quote that opened it, so "it's" in double
                // quotes needs no escape.
                if (d == c) {
                    closed = true;
                    ++j;
                    break;
                }
                value += d;
                ++j;
            }
            // The position reported is that of the opening quote, since the place where the
            // closing one belongs is unknown.
            if (!closed)
                return FqlError {
                    601, QStringLiteral("Parser error: unterminated string at position %1.").arg(i)};
            token.type = Token::String;
            token.text = value;
            i = j;
        } else {
            static const QStringList twoChar {
                QStringLiteral("!="), QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
            // Two characters are tried before one, or "<=" would come out as "<" and "=". On the
            // last character mid() returns a single character, which matches none of the pairs.
            const QString two = query.mid(i, 2);
            token.type = Token::Symbol;
            if (twoChar.contains(two)) {
                token.text = two;
                i += 2;
            } else if (QStringLiteral("(),=<>*").contains(c)) {
                token.text = c;
                ++i;
            } else {
                return FqlError {
                    601, QStringLiteral("Parser error: unexpected '%1' at position %2.").arg(c).arg(i)};
            }
        }
        tokens->append(token);
    }
    // Placed at the query's length, one past its last character.
    Token end;
    end.position = n;
    tokens->append(end);
    return std::nullopt;
}

// Declared ahead because a Condition can point to a sub-query while a Query holds a Condition; the
// shared pointer accepts the type before it is complete.
struct Query;

// One side of a comparison. Calls such as me() are replaced by their value while parsing, so an
// operand is either a column or fixed text.
struct Operand {
    bool column = false;
    QString text; // a column name (lower case) or a value
    // Set by bindColumns(). valueOf() reads the row at this place, so a column operand must be
    // bound before matches() runs.
    int index = -1; // the column's place in its table's rows, once bound
};

// A node of the WHERE tree; kind decides which fields count. And and Or have two or more children,
// Not has exactly one, Compare uses left, op and right, and In uses left with either list or
// subquery.
struct Condition {
    enum Kind { And, Or, Not, Compare, In };
    Kind kind = Compare;
    QList<Condition> children;
    Operand left;
    Operand right;
    QString op;
    // The values in their written spelling. findIndex() hands these to the table lookup, while
    // matches() tests against listSet.
    QStringList list;
    QSet<QString> listSet; // the list's values in canonical form, for quick IN tests
    // Shared, so copying a Query does not copy the parsed sub-query. resolveSubqueries() works on
    // such a copy and clears its own pointer, which leaves the original tree intact.
    std::shared_ptr<Query> subquery;
    bool negated = false; // NOT IN
};

// One parsed SELECT, used for the outer query and for sub-queries alike. Table and column names
// are in lower case, as in the table definitions they are compared with.
struct Query {
    QStringList columns;
    QString table;
    std::optional<Condition> where;
    QString orderBy; // empty: none
    bool orderRandom = false;
    bool descending = false;
    // Without a value the answer runs to the last row, which differs from a limit of 0, which
    // answers no rows.
    std::optional<qint64> limit;
    qint64 offset = 0;
};

// A recursive descent parser. parseOr() calls parseAnd(), that calls parseNot(), and that calls
// parseAtom(), so OR binds weakest and NOT strongest: "a = 1 OR b = 2 AND c = 3" becomes Or of a
// and And of b and c. Each parse method returns the first error and leaves its output half filled
// then.
class Parser {
public:
    Parser(const QList<Token> &tokens, const QString &me) : m_tokens(tokens), m_me(me) { }

    // The check for End is made here and not in parseQuery(), because a sub-query is rightly
    // followed by its closing bracket. Without it, extra words after a complete query would be
    // ignored.
    std::optional<FqlError> parse(Query *query)
    {
        if (auto error = parseQuery(query))
            return error;
        if (peek().type != Token::End)
            return unexpected();
        return std::nullopt;
    }

private:
    const Token &peek(int ahead = 0) const
    {
        // Held at the last token, so looking beyond the end gives End again. This needs a list
        // that is not empty, which the End token of tokenize() ensures.
        return m_tokens.at(std::min<int>(m_at + ahead, m_tokens.size() - 1));
    }
    // Returns the current token and moves on. m_at may pass the end of the list; the clamp here
    // and in peek() keeps the reads inside it.
    const Token &next() { return m_tokens.at(std::min<int>(m_at++, m_tokens.size() - 1)); }
    // Keywords match in any letter case. A quoted 'from' is a String token and so never counts as
    // a keyword.
    bool isKeyword(const char *word, int ahead = 0) const
    {
        const Token &token = peek(ahead);
        return token.type == Token::Identifier
            && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *symbol) const
    {
        return peek().type == Token::Symbol && peek().text == QLatin1String(symbol);
    }
    // Describes the current token without consuming it, so a caller has to report before it moves
    // past the offending word.
    FqlError unexpected() const
    {
        const Token &token = peek();
        if (token.type == Token::End)
            return {601, QStringLiteral("Parser error: unexpected end of query.")};
        return {601,
            QStringLiteral("Parser error: unexpected '%1' at position %2.")
                .arg(token.text)
                .arg(token.position)};
    }
    // Moves past the word when it is there; on an error the position stays, so that the message
    // names the word that was found instead.
    std::optional<FqlError> expectKeyword(const char *word)
    {
        if (!isKeyword(word))
            return unexpected();
        ++m_at;
        return std::nullopt;
    }
    std::optional<FqlError> expectSymbol(const char *symbol)
    {
        if (!isSymbol(symbol))
            return unexpected();
        ++m_at;
        return std::nullopt;
    }

    // Reads the clauses in a fixed order: SELECT, FROM, WHERE, ORDER BY, LIMIT, OFFSET. The last
    // four may be left out here, though run() later refuses a query without WHERE. A clause out of
    // order is left unread and is reported by whoever checks the next token.
    std::optional<FqlError> parseQuery(Query *query)
    {
        if (auto error = expectKeyword("select"))
            return error;
        // Tested ahead of the column loop, which would otherwise report the star as a mere
        // unexpected symbol.
        if (isSymbol("*"))
            return FqlError {601,
                QStringLiteral(
                    "Parser error: SELECT * is not supported.  Please manually list the columns you are "
                    "interested in.")};
        for (;;) {
            // "from" cannot be a column name, so an empty column list or a comma left before FROM
            // is reported at that word and not swallowed as a column.
            if (peek().type != Token::Identifier || isKeyword("from"))
                return unexpected();
            query->columns.append(next().text.toLower());
            if (!isSymbol(","))
                break;
            ++m_at;
        }
        if (auto error = expectKeyword("from"))
            return error;
        if (peek().type != Token::Identifier)
            return unexpected();
        query->table = next().text.toLower();
        if (isKeyword("where")) {
            ++m_at;
            Condition condition;
            if (auto error = parseOr(&condition))
                return error;
            query->where = condition;
        }
        if (isKeyword("order")) {
            ++m_at;
            if (auto error = expectKeyword("by"))
                return error;
            if (peek().type != Token::Identifier)
                return unexpected();
            // The bracket makes it a random order; without one, "rand" is read as a column name
            // and has to exist in the table. A DESC after rand() is accepted but has no effect,
            // because run() looks at descending when it sorts by a column.
            if (isKeyword("rand") && peek(1).type == Token::Symbol && peek(1).text == QLatin1String("(")) {
                m_at += 1;
                if (auto error = expectSymbol("("))
                    return error;
                if (auto error = expectSymbol(")"))
                    return error;
                query->orderRandom = true;
            } else {
                query->orderBy = next().text.toLower();
            }
            if (isKeyword("desc")) {
                query->descending = true;
                ++m_at;
            } else if (isKeyword("asc")) {
                ++m_at;
            }
        }
        if (isKeyword("limit")) {
            ++m_at;
            if (peek().type != Token::Number)
                return unexpected();
            // With two numbers the first one is the offset: "LIMIT 20, 10" skips 20 rows and
            // answers up to 10, the same as "LIMIT 10 OFFSET 20".
            qint64 first = next().text.toLongLong();
            if (isSymbol(",")) {
                ++m_at;
                if (peek().type != Token::Number)
                    return unexpected();
                query->offset = first;
                first = next().text.toLongLong();
            }
            query->limit = first;
        }
        if (isKeyword("offset")) {
            ++m_at;
            if (peek().type != Token::Number)
                return unexpected();
            // Overwrites an offset given by the two-number form of LIMIT.
            query->offset = next().text.toLongLong();
        }
        return std::nullopt;
    }

    // A single term is handed on without an Or node around it. findIndex() depends on this, since
    // it looks for an And or a bare condition at the top. Several terms share one node: "a = 1 OR
    // b = 2 OR c = 3" gives an Or with three children.
    std::optional<FqlError> parseOr(Condition *out)
    {
        Condition first;
        if (auto error = parseAnd(&first))
            return error;
        if (!isKeyword("or")) {
            *out = first;
            return std::nullopt;
        }
        out->kind = Condition::Or;
        out->children.append(first);
        while (isKeyword("or")) {
            ++m_at;
            Condition more;
            if (auto error = parseAnd(&more))
                return error;
            out->children.append(more);
        }
        return std::nullopt;
    }

    // Works like parseOr() one level down. Terms joined without brackets become children of one
    // flat And, which is the level findIndex() searches; an And inside brackets stays a nested
    // child.
    std::optional<FqlError> parseAnd(Condition *out)
    {
        Condition first;
        if (auto error = parseNot(&first))
            return error;
        if (!isKeyword("and")) {
            *out = first;
            return std::nullopt;
        }
        out->kind = Condition::And;
        out->children.append(first);
        while (isKeyword("and")) {
            ++m_at;
            Condition more;
            if (auto error = parseNot(&more))
                return error;
            out->children.append(more);
        }
        return std::nullopt;
    }

    // NOT takes the next atom alone, so "NOT a = 1 AND b = 2" negates just the first comparison.
    // It calls itself for repeated NOTs, and brackets are needed to negate a longer expression.
    std::optional<FqlError> parseNot(Condition *out)
    {
        if (isKeyword("not")) {
            ++m_at;
            Condition inner;
            if (auto error = parseNot(&inner))
                return error;
            out->kind = Condition::Not;
            out->children.append(inner);
            return std::nullopt;
        }
        return parseAtom(out);
    }

    std::optional<FqlError> parseOperand(Operand *out)
    {
        const Token &token = peek();
        if (token.type == Token::Number || token.type == Token::String) {
            out->column = false;
            out->text = next().text;
            return std::nullopt;
        }
        if (token.type != Token::Identifier)
            return unexpected();
        // A name followed by "(" is a function call. The closing bracket has to come next, so
        // arguments are refused.
        if (peek(1).type == Token::Symbol && peek(1).text == QLatin1String("(")) {
            const QString function = next().text.toLower();
            ++m_at;
            if (auto error = expectSymbol(")"))
                return error;
            out->column = false;
            // The signed-in user's id goes in as plain text, so me() also works inside an IN list
            // and as the value of an index lookup.
            if (function == QLatin1String("me"))
                out->text = m_me;
            else if (function == QLatin1String("now"))
                out->text = QString::number(QDateTime::currentSecsSinceEpoch());
            else
                return FqlError {601, QStringLiteral("Parser error: unknown function %1().").arg(function)};
            return std::nullopt;
        }
        // The name is not checked here, because the table may not be known yet; run() checks it
        // against the table's columns.
        out->column = true;
        out->text = next().text.toLower();
        return std::nullopt;
    }

    std::optional<FqlError> parseAtom(Condition *out)
    {
        // A bracket starts again at the weakest level, so any expression can stand inside. It
        // fills the same output node and leaves no trace of the bracket in the tree.
        if (isSymbol("(")) {
            ++m_at;
            if (auto error = parseOr(out))
                return error;
            return expectSymbol(")");
        }
        if (auto error = parseOperand(&out->left))
            return error;
        bool negated = false;
        // Looks two tokens ahead, so that NOT is skipped only when IN follows. Otherwise it stays
        // current and the operator check below reports it.
        if (isKeyword("not") && isKeyword("in", 1)) {
            negated = true;
            ++m_at;
        }
        if (isKeyword("in")) {
            ++m_at;
            out->kind = Condition::In;
            out->negated = negated;
            if (auto error = expectSymbol("("))
                return error;
            // The sub-query is only parsed here. resolveSubqueries() runs it later, when the data
            // set is at hand, and also checks that it selects one column.
            if (isKeyword("select")) {
                auto subquery = std::make_shared<Query>();
                if (auto error = parseQuery(subquery.get()))
                    return error;
                out->subquery = subquery;
            } else {
                for (;;) {
                    Operand value;
                    if (auto error = parseOperand(&value))
                        return error;
                    // The list is turned into a fixed set before any row is read, so a value that
                    // changes from row to row has no place in it.
                    if (value.column)
                        return FqlError {601,
                            QStringLiteral("Parser error: a list holds values, not the column %1.")
                                .arg(value.text)};
                    out->list.append(value.text);
                    if (!isSymbol(","))
                        break;
                    ++m_at;
                }
            }
            return expectSymbol(")");
        }
        // Brackets, commas and the star are Symbol tokens too, so the type alone does not prove a
        // comparison. matches() counts on these seven operators being the complete choice.
        if (peek().type != Token::Symbol
            || !QStringList {"=", "!=", "<>", "<", ">", "<=", ">="}.contains(peek().text))
            return unexpected();
        out->kind = Condition::Compare;
        out->op = next().text;
        return parseOperand(&out->right);
    }

    // A reference, not a copy: the token list must outlive the parser.
    const QList<Token> &m_tokens;
    QString m_me;
    int m_at = 0;
};

// ---- The tables ----------------------------------------------------------

struct Table {
    QString element;
    // A column's position here is its position in each Row, which is how run() turns names into
    // places.
    QStringList columns;
    // The columns the lookup can search by. The lookup functions test for some of these names and
    // treat the rest as the last case, so a column added here needs its own branch there.
    QStringList indexed;
    // The rows whose `column` (one of `indexed`) holds one of `values`.
    std::function<QList<Row>(
        const QString &column, const QStringList &values, std::optional<FqlError> *error)>
        rows;
    // The same for the small tables, whose rows are easier written by name.
    std::function<QList<NamedRow>(
        const QString &column, const QStringList &values, std::optional<FqlError> *error)>
        namedRows;
};

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The order is shared with albumRow(), value for value. A column added or moved here must be added
// or moved there, or each later column shows its neighbour's value.
const QStringList &albumColumns()
{
    static const QStringList columns {QStringLiteral("aid"), QStringLiteral("object_id"),
        QStringLiteral("owner"), QStringLiteral("cover_pid"), QStringLiteral("cover_object_id"),
        QStringLiteral("name"), QStringLiteral("created"), QStringLiteral("modified"),
        QStringLiteral("modified_major"), QStringLiteral("description"), QStringLiteral("location"),
        QStringLiteral("size"), QStringLiteral("photo_count"), QStringLiteral("video_count"),
        QStringLiteral("link"), QStringLiteral("edit_link"), QStringLiteral("visible"),
        QStringLiteral("type"), QStringLiteral("can_upload")};
    return columns;
}

// In the order of albumColumns().
Row albumRow(const FacebookAlbum &album)
{
    // The photo count fills both size and photo_count, and the change time fills both modified and
    // modified_major. The edit link stays empty unless the album accepts uploads.
    const QString count = QString::number(album.photoCount);
    const QString modified = QString::number(album.modified);
    return {album.aid, album.objectId, album.owner, album.coverPid, album.coverObjectId, album.name,
        QString::number(album.created), modified, modified, album.description, album.location, count, count,
        QStringLiteral("0"), album.link, album.canUpload ? album.link + QStringLiteral("&edit=1") : QString(),
        album.type == QLatin1String("normal") ? QStringLiteral("friends") : QStringLiteral("everyone"),
        album.type, flag(album.canUpload)};
}

// The album's row, made once for each state of the data set: paging through
// thousands of albums asks for the same rows again and again.
Row albumRowOf(const FacebookDataSet &data, const FacebookAlbum &album)
{
    // Each thread keeps its own rows, so the cache needs no lock. It remembers one data set at a
    // time; switching between two of them empties it at each switch.
    thread_local struct {
        quint64 serial = 0;
        quint64 revision = 0;
        QList<Row> rows;
    } made;
    // Either number changing makes the kept rows stale: a new serial means another data set, a new
    // revision means that albums or photos were added.
    if (made.serial != data.serial() || made.revision != data.revision()) {
        made.serial = data.serial();
        made.revision = data.revision();
        made.rows.clear();
    }
    // Grown to the full number of albums at once, so the places are stable for this state. It
    // needs album.index to be the album's position in albums(), as the index picks the slot.
    if (album.index >= made.rows.size())
        made.rows.resize(data.albums().size());
    Row &row = made.rows[album.index];
    // An empty row marks a slot not filled yet, which is clear because albumRow() gives a value
    // for each column. Returning the row by value is cheap, as Qt shares the list until somebody
    // changes it.
    if (row.isEmpty())
        row = albumRow(album);
    return row;
}

// Must stay in step with photoRow(), in the same way as albumColumns() with albumRow().
const QStringList &photoColumns()
{
    static const QStringList columns {QStringLiteral("pid"), QStringLiteral("aid"), QStringLiteral("owner"),
        QStringLiteral("src_small"), QStringLiteral("src_small_width"), QStringLiteral("src_small_height"),
        QStringLiteral("src_big"), QStringLiteral("src_big_width"), QStringLiteral("src_big_height"),
        QStringLiteral("src"), QStringLiteral("src_width"), QStringLiteral("src_height"),
        QStringLiteral("link"), QStringLiteral("caption"), QStringLiteral("created"),
        QStringLiteral("modified"), QStringLiteral("object_id"), QStringLiteral("album_object_id"),
        QStringLiteral("position")};
    return columns;
}

// In the order of photoColumns().
Row photoRow(const FacebookPhoto &photo)
{
    // One time serves both created and modified.
    const QString created = QString::number(photo.created);
    return {photo.pid, photo.aid, photo.owner, photo.srcSmall, QString::number(photo.smallWidth),
        QString::number(photo.smallHeight), photo.srcBig, QString::number(photo.bigWidth),
        QString::number(photo.bigHeight), photo.src, QString::number(photo.width),
        QString::number(photo.height), photo.link, photo.caption, created, created, photo.objectId,
        photo.albumObjectId, QString::number(photo.position)};
}

// A row of a small table, from its values by name.
Row ordered(const NamedRow &named, const QStringList &columns)
{
    // A column missing from the named row becomes empty text and is written as an empty element. A
    // name that is not in the column list is dropped without notice, so a misspelt key shows up as
    // an empty column.
    Row row;
    row.reserve(columns.size());
    for (const QString &column : columns)
        row.append(named.value(column));
    return row;
}

// Also forms the columns of the permissions table, after uid, so a name added here can be selected
// at once.
const QStringList &permissionNames()
{
    static const QStringList names {QStringLiteral("user_likes"), QStringLiteral("friends_likes"),
        QStringLiteral("user_photos"), QStringLiteral("friends_photos"), QStringLiteral("user_status"),
        QStringLiteral("friends_status"), QStringLiteral("user_videos"), QStringLiteral("friends_videos"),
        QStringLiteral("read_stream"), QStringLiteral("publish_stream"), QStringLiteral("offline_access"),
        QStringLiteral("publish_actions"), QStringLiteral("photo_upload"), QStringLiteral("status_update"),
        QStringLiteral("email"), QStringLiteral("user_birthday"), QStringLiteral("friends_birthday"),
        QStringLiteral("user_about_me"), QStringLiteral("friends_about_me"), QStringLiteral("manage_pages"),
        QStringLiteral("user_photo_video_tags"), QStringLiteral("friends_photo_video_tags"),
        QStringLiteral("bookmarked"), QStringLiteral("installed")};
    return names;
}

// Builds the table's description and lookup anew for each query. The lookups keep a reference to
// the data set, so a Table must not outlive it. An unknown name gives nullopt, and names are
// expected in lower case, as the parser delivers them.
std::optional<Table> tableNamed(const QString &name, const FacebookFqlContext &context)
{
    const FacebookDataSet &data = *context.data;
    Table table;
    table.element = name;
    if (name == QLatin1String("album")) {
        table.columns = albumColumns();
        table.indexed = {QStringLiteral("aid"), QStringLiteral("object_id"), QStringLiteral("owner")};
        table.rows = [&data](const QString &column, const QStringList &values, std::optional<FqlError> *) {
            QList<Row> rows;
            // Rows come grouped by value, in the order the values were given. A value that finds
            // nothing adds no row and is no error; a value given twice would add its rows twice,
            // which run() prevents.
            for (const QString &value : values) {
                if (column == QLatin1String("owner")) {
                    for (const FacebookAlbum *album : data.albumsOf(value))
                        rows.append(albumRowOf(data, *album));
                } else {
                    // What is left after owner is aid or object_id, since run() passes a column
                    // from the indexed list.
                    const FacebookAlbum *album = column == QLatin1String("aid") ? data.albumByAid(value)
                                                                                : data.albumByObjectId(value);
                    if (album)
                        rows.append(albumRowOf(data, *album));
                }
            }
            return rows;
        };
    } else if (name == QLatin1String("photo")) {
        table.columns = photoColumns();
        table.indexed = {QStringLiteral("pid"), QStringLiteral("aid"), QStringLiteral("object_id"),
            QStringLiteral("album_object_id"), QStringLiteral("owner")};
        table.rows = [&data](const QString &column, const QStringList &values, std::optional<FqlError> *) {
            QList<Row> rows;
            // Takes a null pointer, so the callers below can pass the result of an album search
            // straight on.
            auto addAlbum = [&](const FacebookAlbum *album) {
                if (!album)
                    return;
                for (const FacebookPhoto &photo : data.photosOf(*album))
                    rows.append(photoRow(photo));
            };
            for (const QString &value : values) {
                if (column == QLatin1String("aid")) {
                    addAlbum(data.albumByAid(value));
                } else if (column == QLatin1String("album_object_id")) {
                    addAlbum(data.albumByObjectId(value));
                } else if (column == QLatin1String("owner")) {
                    // Makes the photos of each album the owner has, even when the query asks for a
                    // short page, because the page is cut afterwards in run().
                    for (const FacebookAlbum *album : data.albumsOf(value))
                        addAlbum(album);
                } else {
                    const std::optional<FacebookPhoto> photo = column == QLatin1String("pid")
                        ? data.photoByPid(value)
                        : data.photoByObjectId(value);
                    if (photo)
                        rows.append(photoRow(*photo));
                }
            }
            return rows;
        };
    } else if (name == QLatin1String("photo_tag")) {
        table.columns = {QStringLiteral("pid"), QStringLiteral("subject"), QStringLiteral("object_id"),
            QStringLiteral("text"), QStringLiteral("xcoord"), QStringLiteral("ycoord"),
            QStringLiteral("created")};
        table.indexed = {QStringLiteral("pid"), QStringLiteral("subject")};
        table.namedRows
            = [&data](const QString &column, const QStringList &values, std::optional<FqlError> *) {
                  QList<NamedRow> rows;
                  auto add = [&](const FacebookPhoto &photo, const QString &subject) {
                      const FacebookProfile *person = data.profile(subject);
                      // The last two digits of the object id place the tag, so a photo's tags stay
                      // at the same spot from query to query. For an id ending in 25, x is 10 +
                      // 175 % 80 = 25 and y is 10 + 325 % 80 = 15; both lie between 10 and 89.
                      // People tagged in the same photo share that spot.
                      const int spot = int(photo.objectId.right(2).toInt());
                      rows.append({{QStringLiteral("pid"), photo.pid}, {QStringLiteral("subject"), subject},
                          {QStringLiteral("object_id"), photo.objectId},
                          {QStringLiteral("text"), person ? person->name : QString()},
                          {QStringLiteral("xcoord"), QString::number(10 + (spot * 7) % 80)},
                          {QStringLiteral("ycoord"), QString::number(10 + (spot * 13) % 80)},
                          {QStringLiteral("created"), QString::number(photo.created + 60)}});
                  };
                  // A subject leads to the photos of that person, a pid to the people in that
                  // photo. Both ways end in add(), so a tag has the same values whichever way it
                  // is found.
                  for (const QString &value : values) {
                      if (column == QLatin1String("subject")) {
                          for (const FacebookPhoto &photo : data.taggedPhotos(value))
                              add(photo, value);
                      } else if (const std::optional<FacebookPhoto> photo = data.photoByPid(value)) {
                          for (const QString &subject : data.tagsOf(value))
                              add(*photo, subject);
                      }
                  }
                  return rows;
              };
    } else if (name == QLatin1String("user") || name == QLatin1String("page")) {
        // People and pages share one lookup, and this flag chooses the columns, the list searched
        // and the fields filled in.
        const bool pages = name == QLatin1String("page");
        if (pages) {
            table.columns = {QStringLiteral("page_id"), QStringLiteral("name"), QStringLiteral("username"),
                QStringLiteral("pic_small"), QStringLiteral("pic_big"), QStringLiteral("pic_square"),
                QStringLiteral("pic"), QStringLiteral("pic_large"), QStringLiteral("page_url"),
                QStringLiteral("type"), QStringLiteral("website"), QStringLiteral("fan_count"),
                QStringLiteral("about"), QStringLiteral("description")};
            table.indexed = {QStringLiteral("page_id"), QStringLiteral("username")};
        } else {
            table.columns = {QStringLiteral("uid"), QStringLiteral("username"), QStringLiteral("first_name"),
                QStringLiteral("middle_name"), QStringLiteral("last_name"), QStringLiteral("name"),
                QStringLiteral("pic_small"), QStringLiteral("pic_big"), QStringLiteral("pic_square"),
                QStringLiteral("pic"), QStringLiteral("affiliations"), QStringLiteral("profile_update_time"),
                QStringLiteral("timezone"), QStringLiteral("religion"), QStringLiteral("birthday"),
                QStringLiteral("birthday_date"), QStringLiteral("sex"), QStringLiteral("hometown_location"),
                QStringLiteral("meeting_sex"), QStringLiteral("meeting_for"),
                QStringLiteral("relationship_status"), QStringLiteral("significant_other_id"),
                QStringLiteral("political"), QStringLiteral("current_location"), QStringLiteral("activities"),
                QStringLiteral("interests"), QStringLiteral("is_app_user"), QStringLiteral("music"),
                QStringLiteral("tv"), QStringLiteral("movies"), QStringLiteral("books"),
                QStringLiteral("quotes"), QStringLiteral("about_me"), QStringLiteral("hs_info"),
                QStringLiteral("education_history"), QStringLiteral("work_history"),
                QStringLiteral("notes_count"), QStringLiteral("wall_count"), QStringLiteral("status"),
                QStringLiteral("online_presence"), QStringLiteral("locale"), QStringLiteral("profile_url"),
                QStringLiteral("website"), QStringLiteral("email"), QStringLiteral("family")};
            table.indexed = {QStringLiteral("uid"), QStringLiteral("username")};
        }
        const bool pictures = context.profilePictures;
        table.namedRows = [&data, pages, pictures](
                              const QString &column, const QStringList &values, std::optional<FqlError> *) {
            QList<NamedRow> rows;
            for (const QString &value : values) {
                const FacebookProfile *profile = nullptr;
                // Names have no index, so the lists are walked from start to end and a later match
                // replaces an earlier one. Friends and pages without a username are passed over,
                // or an empty search text would match them.
                if (column == QLatin1String("username")) {
                    if (data.me().username == value)
                        profile = &data.me();
                    for (const FacebookProfile &other : pages ? data.pages() : data.friends()) {
                        if (!other.username.isEmpty() && other.username == value)
                            profile = &other;
                    }
                } else {
                    profile = data.profile(value);
                }
                // profile() knows people and pages alike, so this test keeps a page's id from
                // answering in the user table and a person's id from answering in the page table.
                if (!profile || profile->isPage != pages)
                    continue;
                const QString &host = data.baseUrl();
                // With profile pictures turned off, the signed-in user alone gets empty addresses.
                // The user is recognised by address, here and for the personal fields below, so
                // the profile found must be the very object that me() returns.
                auto picture = [&](const char *suffix) {
                    return pictures || profile != &data.me()
                        ? host + QStringLiteral("/fbcdn/hprofile/") + profile->id + QLatin1String(suffix)
                        : QString();
                };
                NamedRow row {{QStringLiteral("name"), profile->name},
                    {QStringLiteral("username"), profile->username},
                    {QStringLiteral("pic_small"), picture("_t.jpg")},
                    {QStringLiteral("pic_big"), picture("_n.jpg")},
                    {QStringLiteral("pic_square"), picture("_q.jpg")},
                    {QStringLiteral("pic"), picture("_s.jpg")}};
                if (pages) {
                    row.insert(QStringLiteral("page_id"), profile->id);
                    row.insert(QStringLiteral("pic_large"), picture("_n.jpg"));
                    row.insert(QStringLiteral("page_url"), host + QStringLiteral("/pages/") + profile->id);
                    row.insert(QStringLiteral("type"), profile->category.toUpper());
                    row.insert(QStringLiteral("website"), QString());
                    row.insert(QStringLiteral("fan_count"), QString::number(profile->fans));
                    row.insert(QStringLiteral("about"), profile->name);
                    row.insert(QStringLiteral("description"), QString());
                } else {
                    // Decides who gets personal details: the signed-in user has values in the
                    // fields below, while other people get a nil or an empty text there.
                    const bool me = profile == &data.me();
                    row.insert(QStringLiteral("uid"), profile->id);
                    row.insert(QStringLiteral("first_name"), profile->firstName);
                    row.insert(QStringLiteral("middle_name"), QString());
                    row.insert(QStringLiteral("last_name"), profile->lastName);
                    row.insert(QStringLiteral("sex"), profile->sex);
                    row.insert(QStringLiteral("locale"), QStringLiteral("en_US"));
                    row.insert(QStringLiteral("profile_url"),
                        host + QStringLiteral("/profile.php?id=") + profile->id);
                    row.insert(QStringLiteral("is_app_user"), flag(me));
                    row.insert(QStringLiteral("timezone"), me ? QStringLiteral("2") : NilValue);
                    row.insert(QStringLiteral("birthday_date"), me ? QStringLiteral("06/11/1985") : NilValue);
                    row.insert(QStringLiteral("birthday"), me ? QStringLiteral("June 11, 1985") : NilValue);
                    row.insert(
                        QStringLiteral("email"), me ? QStringLiteral("renee.oconnor@example.com") : NilValue);
                    row.insert(QStringLiteral("about_me"),
                        me ? QStringLiteral("Photos & \"stories\" <3") : QString());
                    row.insert(
                        QStringLiteral("quotes"), me ? QStringLiteral("L'art, c'est moi.") : QString());
                    row.insert(
                        QStringLiteral("relationship_status"), me ? QStringLiteral("Married") : NilValue);
                    // Three kinds of "nothing" follow, and renderRows() writes each differently:
                    // an empty list as list="true", a nil as xsi:nil="true", and empty text as a
                    // bare element. Moving a name from one loop to another changes the XML that
                    // clients read.
                    for (const char *list : {"affiliations", "education_history", "work_history", "family"})
                        row.insert(QLatin1String(list), ListValue);
                    for (const char *nil : {"hometown_location", "current_location", "hs_info",
                             "significant_other_id", "status", "meeting_sex", "meeting_for", "religion",
                             "political", "online_presence", "website"})
                        row.insert(QLatin1String(nil), NilValue);
                    for (const char *empty : {"activities", "interests", "music", "tv", "movies", "books"})
                        row.insert(QLatin1String(empty), QString());
                    row.insert(QStringLiteral("profile_update_time"), QStringLiteral("1338000000"));
                    row.insert(QStringLiteral("notes_count"), QStringLiteral("0"));
                    row.insert(QStringLiteral("wall_count"), QStringLiteral("0"));
                }
                rows.append(row);
            }
            return rows;
        };
    } else if (name == QLatin1String("connection")) {
        table.columns = {QStringLiteral("source_id"), QStringLiteral("target_id"),
            QStringLiteral("target_type"), QStringLiteral("is_following"), QStringLiteral("updated_time")};
        table.indexed = {QStringLiteral("source_id")};
        // Rows in column order: every friend list and page list asks for all of them.
        table.rows = [&data](const QString &, const QStringList &values, std::optional<FqlError> *error) {
            QList<Row> rows;
            for (const QString &value : values) {
                // A single foreign id fails the whole lookup and throws away rows already
                // gathered. The permissions table treats the same case differently and leaves the
                // foreign id out.
                if (value != data.me().id) {
                    *error = FqlError {604,
                        QStringLiteral(
                            "Can't lookup all friends of %1. Can only lookup for the logged in user "
                            "(%2), or friends of the logged in user with the appropriate permission")
                            .arg(value, data.me().id)};
                    return QList<Row>();
                }
                const QString user = QStringLiteral("user");
                const QString page = QStringLiteral("page");
                const QString following = QStringLiteral("1");
                const QString updated = QStringLiteral("1330000000");
                // Friends come first, then pages, in the data set's order. A condition such as
                // target_type = 'user' is applied afterwards by run().
                rows.reserve(rows.size() + data.friends().size() + data.pages().size());
                for (const FacebookProfile &person : data.friends())
                    rows.append(Row {value, person.id, user, following, updated});
                for (const FacebookProfile &liked : data.pages())
                    rows.append(Row {value, liked.id, page, following, updated});
            }
            return rows;
        };
    } else if (name == QLatin1String("permissions")) {
        table.columns = QStringList {QStringLiteral("uid")} + permissionNames();
        table.indexed = {QStringLiteral("uid")};
        // Copied into the lookup, which then does not depend on the context's set staying alive.
        const QSet<QString> granted = context.grantedRights;
        table.namedRows
            = [&data, granted](const QString &, const QStringList &values, std::optional<FqlError> *) {
                  QList<NamedRow> rows;
                  for (const QString &value : values) {
                      // Another person's id answers no row instead of an error.
                      if (value != data.me().id)
                          continue;
                      NamedRow row {{QStringLiteral("uid"), value}};
                      // Each known permission gets a "1" or "0", so a missing right reads as "0"
                      // and not as an absent value.
                      for (const QString &permission : permissionNames())
                          row.insert(permission, flag(granted.contains(permission)));
                      rows.append(row);
                  }
                  return rows;
              };
    } else {
        return std::nullopt;
    }
    // Wraps the lookup by name in one that gives rows in column order, so that run() has a single
    // function to call. Both parts are captured by copy, because the local table is gone once it
    // has been returned.
    if (table.namedRows) {
        table.rows = [named = table.namedRows, columns = table.columns](
                         const QString &column, const QStringList &values, std::optional<FqlError> *error) {
            QList<Row> rows;
            for (const NamedRow &row : named(column, values, error))
                rows.append(ordered(row, columns));
            return rows;
        };
    }
    return table;
}

// ---- Running the query ----------------------------------------------------

std::optional<qint64> asInteger(const QString &text)
{
    // Empty text, text with letters, decimals and numbers beyond 64 bits all fail here and count
    // as no integer.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Negative, zero or positive; numbers compare as numbers, everything else as text.
int compareValues(const QString &a, const QString &b)
{
    // Equal text needs no conversion and is the quickest answer. Different spellings can still be
    // equal below: "007" and "7" compare as the same number.
    if (a == b)
        return 0;
    const std::optional<qint64> x = asInteger(a);
    const std::optional<qint64> y = asInteger(b);
    // Integers are tried before doubles because long ids lose digits as doubles: 9007199254740993
    // would equal 9007199254740992. Comparing as numbers also puts "9" before "10", which text
    // order would reverse.
    if (x && y)
        return *x < *y ? -1 : *x > *y ? 1 : 0;
    bool okA = false;
    bool okB = false;
    const double da = a.toDouble(&okA);
    const double db = b.toDouble(&okB);
    if (okA && okB)
        return da < db ? -1 : da > db ? 1 : 0;
    // Reached when at least one side is no number. The order is by character code, so capitals
    // come before small letters.
    return a.compare(b);
}

// One spelling per number, so that IN can look values up. Most values are
// spelled so already and are handed back shared, without a new string.
QString canonical(const QString &value)
{
    // Fewer than 19 digits are sure to fit in 64 bits, and without a leading zero such text is
    // already the one spelling. Other values go through the conversion: "007" becomes "7", while
    // "abc" comes back unchanged.
    const qsizetype size = value.size();
    const bool plainDigits = size > 0 && size < 19 && (size == 1 || value.front() != QLatin1Char('0'))
        && std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (plainDigits)
        return value;
    const std::optional<qint64> number = asInteger(value);
    return number ? QString::number(*number) : value;
}

// For a column, bindColumns() must have run and the row must be complete, as the place is not
// checked here.
QString valueOf(const Operand &operand, const Row &row)
{
    return operand.column ? row.at(operand.index) : operand.text;
}

// Stores each column's place once, which spares a name search per row. An unknown name would
// silently get place 0, so run() checks the names first. Sub-queries are not visited; they are
// already resolved and had columns of their own table.
void bindColumns(Condition &condition, const QHash<QString, int> &places)
{
    for (Condition &child : condition.children)
        bindColumns(child, places);
    if (condition.left.column)
        condition.left.index = places.value(condition.left.text);
    if (condition.right.column)
        condition.right.index = places.value(condition.right.text);
}

// Tests one row against the tree. It needs bound columns and filled list sets, so
// resolveSubqueries() and bindColumns() come first.
bool matches(const Condition &condition, const Row &row)
{
    switch (condition.kind) {
    case Condition::And:
        return std::all_of(condition.children.begin(), condition.children.end(),
            [&](const Condition &child) { return matches(child, row); });
    case Condition::Or:
        return std::any_of(condition.children.begin(), condition.children.end(),
            [&](const Condition &child) { return matches(child, row); });
    case Condition::Not:
        return !matches(condition.children.first(), row);
    case Condition::In: {
        const bool found = condition.listSet.contains(canonical(valueOf(condition.left, row)));
        // Covers IN and NOT IN in one test: a value that is found passes when negated is false,
        // and a value that is missing passes when it is true.
        return found != condition.negated;
    }
    case Condition::Compare: {
        const int order = compareValues(valueOf(condition.left, row), valueOf(condition.right, row));
        const QString &op = condition.op;
        if (op == QLatin1String("="))
            return order == 0;
        if (op == QLatin1String("!=") || op == QLatin1String("<>"))
            return order != 0;
        if (op == QLatin1String("<"))
            return order < 0;
        if (op == QLatin1String(">"))
            return order > 0;
        if (op == QLatin1String("<="))
            return order <= 0;
        // The remaining operator is ">=", as the parser lets no others through.
        return order >= 0;
    }
    }
    return false;
}

// Gathers the names that run() has to check. Columns inside a sub-query are left out, because they
// belong to another table and are checked when that query runs.
void collectColumns(const Condition &condition, QStringList *columns)
{
    for (const Condition &child : condition.children)
        collectColumns(child, columns);
    if (condition.left.column)
        columns->append(condition.left.text);
    if (condition.right.column)
        columns->append(condition.right.text);
}

// The rows, each holding the selected columns in the order selected.
std::optional<FqlError> run(const Query &query, const FacebookFqlContext &context, QList<Row> *result);

// Answers each sub-query and puts its values in place of it, so that the
// condition holds plain lists from here on.
std::optional<FqlError> resolveSubqueries(Condition &condition, const FacebookFqlContext &context)
{
    // Children come first, so conditions at any depth are resolved, and the first error ends the
    // walk.
    for (Condition &child : condition.children) {
        if (auto error = resolveSubqueries(child, context))
            return error;
    }
    if (condition.kind != Condition::In)
        return std::nullopt;
    // A plain list needs only its lookup set. Both branches leave the condition in the same form,
    // so later steps need not know where the values came from.
    if (!condition.subquery) {
        for (const QString &value : std::as_const(condition.list))
            condition.listSet.insert(canonical(value));
        return std::nullopt;
    }
    if (condition.subquery->columns.size() != 1)
        return FqlError {601, QStringLiteral("Parser error: a sub-query must select exactly one column.")};
    QList<Row> rows;
    // A sub-query runs once, by itself, and cannot use columns of the outer row. Its own nested
    // sub-queries are resolved inside this call.
    if (auto error = run(*condition.subquery, context, &rows))
        return error;
    for (const Row &row : std::as_const(rows)) {
        // Stored twice for two uses: the original spelling for the index lookup, the canonical one
        // for matches(). A sub-query without rows leaves both empty, so IN then matches nothing
        // and NOT IN matches each row.
        condition.list.append(row.first());
        condition.listSet.insert(canonical(row.first()));
    }
    condition.subquery.reset();
    return std::nullopt;
}

// The first condition joined by AND at the top that names an indexed column
// with = or IN, and the values it asks for.
const Condition *findIndex(const Condition &where, const Table &table, QString *column, QStringList *values)
{
    // Only conditions that must hold for each answered row may drive the lookup. An OR at the top
    // is therefore no help: looking up one side would miss rows that satisfy just the other.
    QList<const Condition *> conjuncts;
    if (where.kind == Condition::And) {
        for (const Condition &child : where.children)
            conjuncts.append(&child);
    } else {
        conjuncts.append(&where);
    }
    for (const Condition *condition : std::as_const(conjuncts)) {
        // NOT IN is passed over because it names the values to leave out, not the ones to fetch.
        if (condition->kind == Condition::In && !condition->negated && condition->left.column
            && table.indexed.contains(condition->left.text)) {
            *column = condition->left.text;
            *values = condition->list;
            return condition;
        }
        // Accepts the value on either side, so "'5' = aid" works like "aid = '5'". Two columns or
        // two values give nothing to look up.
        if (condition->kind == Condition::Compare && condition->op == QLatin1String("=")) {
            const Operand &a = condition->left;
            const Operand &b = condition->right;
            if (a.column && !b.column && table.indexed.contains(a.text)) {
                *column = a.text;
                *values = {b.text};
                return condition;
            }
            if (b.column && !a.column && table.indexed.contains(b.text)) {
                *column = b.text;
                *values = {a.text};
                return condition;
            }
        }
    }
    // None of the conditions can drive a lookup, and run() then refuses the query.
    return nullptr;
}

std::optional<FqlError> run(const Query &constQuery, const FacebookFqlContext &context, QList<Row> *result)
{
    // Works on a copy, since resolving and binding change the condition tree while the caller
    // still holds the parsed query.
    Query query = constQuery;
    const std::optional<Table> table = tableNamed(query.table, context);
    if (!table)
        return FqlError {601, QStringLiteral("Parser error: unknown table %1.").arg(query.table)};

    // Each column named in the SELECT, WHERE or ORDER BY is checked before anything is read. Later
    // steps look places up by name without a test and would take an unknown name for the first
    // column.
    QStringList used = query.columns;
    if (query.where)
        collectColumns(*query.where, &used);
    if (!query.orderBy.isEmpty())
        used.append(query.orderBy);
    for (const QString &column : std::as_const(used)) {
        if (!table->columns.contains(column))
            return FqlError {
                602, QStringLiteral("%1 is not a member of the %2 table.").arg(column, query.table)};
    }

    if (!query.where)
        return FqlError {604,
            QStringLiteral(
                "Your statement is not indexable. The WHERE clause must contain an indexable column. Such "
                "columns are marked with * in the tables linked from "
                "http://developers.facebook.com/docs/reference/fql ")};
    // Has to come before findIndex(), which copies the list of an IN condition: an unresolved
    // sub-query would give it an empty list and so no rows.
    if (auto error = resolveSubqueries(*query.where, context))
        return error;
    QHash<QString, int> places;
    for (int i = 0; i < table->columns.size(); ++i)
        places.insert(table->columns.at(i), i);
    bindColumns(*query.where, places);
    QString indexColumn;
    QStringList indexValues;
    const Condition *index = findIndex(*query.where, *table, &indexColumn, &indexValues);
    if (!index)
        return FqlError {604,
            QStringLiteral(
                "Your statement is not indexable. The WHERE clause must contain an indexable column. Such "
                "columns are marked with * in the tables linked from "
                "http://developers.facebook.com/docs/reference/fql ")};
    // "owner IN (5, 5)", or a sub-query that returns an album once for each of its photos, would
    // otherwise bring the same rows in more than once.
    indexValues.removeDuplicates();

    std::optional<FqlError> lookupError;
    QList<Row> rows = table->rows(indexColumn, indexValues, &lookupError);
    if (lookupError)
        return lookupError;
    // The lookup answers only rows that hold one of the values exactly, so a
    // WHERE that asks nothing more needs no second look.
    if (index != &*query.where)
        rows.removeIf([&](const Row &row) { return !matches(*query.where, row); });

    // A Fisher-Yates shuffle: from the last row down, each row changes places with a random one at
    // or before it. bounded() excludes its limit, hence i + 1. Without a generator in the context
    // the rows keep the lookup's order.
    if (query.orderRandom && context.random) {
        for (qsizetype i = rows.size() - 1; i > 0; --i)
            rows.swapItemsAt(i, context.random->bounded(int(i + 1)));
    }
    // An offset past the last row is held at the row count, which makes the page empty instead of
    // reading beyond the rows.
    const qsizetype offset = std::clamp<qint64>(query.offset, 0, rows.size());
    qsizetype end = rows.size();
    // end is the place after the page's last row. With 25 rows, offset 20 and limit 10 it is the
    // smaller of 25 and 30, so five rows are answered. A negative limit, as in "LIMIT 0, -1",
    // counts as none.
    if (query.limit && *query.limit >= 0)
        end = std::min<qint64>(end, offset + *query.limit);

    // Which rows are answered, in the order answered.
    std::vector<int> order(rows.size());
    // Starts as 0, 1, 2 and so on, the lookup's order. Sorting moves these numbers and leaves the
    // rows where they are.
    std::iota(order.begin(), order.end(), 0);
    if (!(query.orderRandom && context.random) && !query.orderBy.isEmpty()) {
        // Keys read once: numbers when every value is one, else texts. Ties
        // keep the rows' order, and only the rows up to the page's end are put
        // in order: paging through thousands of rows asks for few at a time.
        const int column = places.value(query.orderBy);
        std::vector<qint64> numbers(rows.size());
        bool numeric = true;
        // Stops at the first value that is no integer; the number keys are then ignored and the
        // whole column is compared with compareValues(), so one sort never mixes the two ways.
        for (qsizetype i = 0; i < rows.size() && numeric; ++i) {
            const std::optional<qint64> number = asInteger(rows.at(i).at(column));
            numeric = number.has_value();
            numbers[i] = number.value_or(0);
        }
        const bool descending = query.descending;
        const auto before = [&](int a, int b) {
            const int comparison = numeric ? (numbers[a] < numbers[b] ? -1 : numbers[a] > numbers[b])
                                           : compareValues(rows.at(a).at(column), rows.at(b).at(column));
            if (comparison != 0)
                return descending ? comparison > 0 : comparison < 0;
            // Makes the order complete, as neither algorithm below keeps equal elements in place
            // by itself. Without it, rows with equal keys could change places between two pages
            // and be shown twice or not at all. The lower index wins in descending order too.
            return a < b;
        };
        // Brings the first `end` rows in front of the others without ordering them. With 5,000
        // rows, offset 50 and limit 25, just 75 are then sorted. When the page reaches the last
        // row there is nothing to separate.
        if (end < qsizetype(order.size()))
            std::nth_element(order.begin(), order.begin() + end, order.end(), before);
        // The sort starts at the first row and not at the offset, because the skipped rows have to
        // be the right ones too.
        std::sort(order.begin(), order.begin() + end, before);
    }

    // Places in the order selected, so the answer follows the query and not the table. A column
    // named twice is answered twice.
    QList<int> selected;
    for (const QString &column : std::as_const(query.columns))
        selected.append(places.value(column));
    result->clear();
    result->reserve(end - offset);
    for (qsizetype i = offset; i < end; ++i) {
        const Row &row = rows.at(order[i]);
        Row projected;
        projected.reserve(selected.size());
        for (const int column : std::as_const(selected))
            projected.append(row.at(column));
        result->append(projected);
    }
    return std::nullopt;
}

// ---- Writing the answer ----------------------------------------------------

void appendEscaped(QByteArray &out, const QString &value)
{
    // Meant for text between tags: quotes are left as they are, which would not do inside an
    // attribute. The text is built in UTF-16 and converted in one go, so a character made of two
    // units is not torn apart.
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '\r':
            // A bare CR would be read back as LF; the reference keeps it.
            escaped += QLatin1String("&#13;");
            break;
        default:
            if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
                break; // not allowed in XML
            escaped += c;
        }
    }
    out += escaped.toUtf8();
}

const char XmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Carries no space at either end, so the writers add their own. It declares the xsi prefix that
// the nil markers and the error's schema location use.
const char Namespaces[] = "xmlns=\"http://api.facebook.com/1.0/\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// Writes one element per row, named after the table, with a child for each selected column. Value
// i of a row belongs to column i of the query, which holds for rows that come from run().
QByteArray renderRows(const Query &query, const QString &element, const QList<Row> &rows)
{
    QByteArray out = XmlHead;
    out += "<fql_query_response ";
    out += Namespaces;
    // No rows is a valid answer and not an error: the root element closes itself but is still
    // marked as a list.
    if (rows.isEmpty()) {
        out += " list=\"true\"/>\n";
        return out;
    }
    out += " list=\"true\">\n";
    const QByteArray tag = element.toUtf8();
    for (const Row &row : rows) {
        out += "  <" + tag + ">\n";
        for (int i = 0; i < query.columns.size(); ++i) {
            // Written without escaping. The names have passed the check against the table's
            // columns in run(), so they are known words.
            const QByteArray name = query.columns.at(i).toUtf8();
            // The markers are tested on the raw value, because appendEscaped() would drop their
            // control character and show the rest as text.
            const QString &value = row.at(i);
            if (value == ListValue)
                out += "    <" + name + " list=\"true\"/>\n";
            else if (value == NilValue)
                out += "    <" + name + " xsi:nil=\"true\"/>\n";
            else if (value.isEmpty())
                out += "    <" + name + "/>\n";
            else {
                out += "    <" + name + ">";
                appendEscaped(out, value);
                out += "</" + name + ">\n";
            }
        }
        out += "  </" + tag + ">\n";
    }
    out += "</fql_query_response>\n";
    return out;
}

} // namespace

// Texts for general errors, looked up by code; an unknown code gets the same text as code 1.
// Errors in the query itself, 601, 602 and 604, bring their own message and do not come through
// here.
QString FacebookFql::errorMessage(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("An unknown error occurred");
    case 2:
        return QStringLiteral("Service temporarily unavailable");
    case 4:
        return QStringLiteral("Application request limit reached");
    case 18:
        return QStringLiteral("This API call could not be completed due to resource limits");
    case 102:
        return QStringLiteral("Requires user session");
    case 190:
        return QStringLiteral("Invalid OAuth 2.0 Access Token");
    default:
        return QStringLiteral("An unknown error occurred");
    }
}

// Repeats the query among the request arguments. Message and query are both escaped, since a
// message can quote pieces of the query and either may hold "<" or "&".
QByteArray FacebookFql::errorXml(int code, const QString &message, const QString &query)
{
    QByteArray out = XmlHead;
    out += "<error_response ";
    out += Namespaces;
    out += " xsi:schemaLocation=\"http://api.facebook.com/1.0/ http://api.facebook.com/1.0/facebook.xsd\">\n";
    out += "  <error_code>" + QByteArray::number(code) + "</error_code>\n";
    out += "  <error_msg>";
    appendEscaped(out, message);
    out += "</error_msg>\n";
    out += "  <request_args list=\"true\">\n";
    out += "    <arg>\n      <key>method</key>\n      <value>fql.query</value>\n    </arg>\n";
    out += "    <arg>\n      <key>query</key>\n      <value>";
    appendEscaped(out, query);
    out += "</value>\n    </arg>\n";
    out += "  </request_args>\n";
    out += "</error_response>\n";
    return out;
}

// Leads one query through the steps and returns a complete XML document in each case, so the
// caller can send it without looking at the error code.
FacebookFqlAnswer FacebookFql::answer(const QString &text, const FacebookFqlContext &context)
{
    FacebookFqlAnswer answer;
    // Fills in the error fields and the XML together, so that they agree, and returns a copy of
    // the answer for the early exits below.
    auto fail = [&](const FqlError &error) {
        answer.errorCode = error.code;
        answer.errorMessage = error.message;
        answer.xml = errorXml(error.code, error.message, text);
        return answer;
    };
    // Comes first because the parser needs the signed-in user's id from the data set.
    if (!context.data)
        return fail({1, errorMessage(1)});
    if (text.trimmed().isEmpty())
        return fail({601, QStringLiteral("Parser error: unexpected end of query.")});
    // Declared here so that it outlives the parser, which keeps a reference to it.
    QList<Token> tokens;
    if (auto error = tokenize(text, &tokens))
        return fail(*error);
    Query query;
    Parser parser(tokens, context.data->me().id);
    if (auto error = parser.parse(&query))
        return fail(*error);
    QList<Row> rows;
    if (auto error = run(query, context, &rows))
        return fail(*error);
    // Counts the rows after offset and limit, so it is the size of this page and not the number of
    // matches.
    answer.rows = int(rows.size());
    answer.xml = renderRows(query, query.table, rows);
    return answer;
}

} // namespace testsupport
