#include "foundation/modJSON.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include "foundation/cStringBuilder.h"

#include <array>
#include <charconv>
#include <iterator>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Nesting deeper than this fails like a value that cannot be read, instead of
// running the reader off the end of its stack on a hostile answer.
constexpr int kMaxDepth = 1024;
// Diagnostics quote the rest of the text; a cap keeps a long answer with many
// faults from making them grow with the square of its length.
constexpr qsizetype kRestExcerpt = 200;
constexpr qsizetype kNextExcerpt = 20;

const QString kTypeMismatch = QStringLiteral("Type mismatch");
const QString kOverflow = QStringLiteral("Overflow");
const QString kDuplicateKey
    = QStringLiteral("This key is already associated with an element of this collection");
const QString kTooDeep = QStringLiteral("Out of stack space");

bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

int hexDigit(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    return -1;
}

// Converts a run of "+-0123456789" to a 32-bit integer: one optional sign,
// then at least one digit.
bool toInteger(std::string_view text, qint32 &result, const QString *&failure)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        failure = &kTypeMismatch;
        return false;
    }
    std::int64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9') {
            failure = &kTypeMismatch;
            return false;
        }
        if (!overflow) {
            value = value * 10 + (ch - '0');
            overflow = value > std::int64_t(std::numeric_limits<qint32>::max()) + 1;
        }
    }
    if (negative)
        value = -value;
    if (overflow || value > std::numeric_limits<qint32>::max()
        || value < std::numeric_limits<qint32>::min()) {
        failure = &kOverflow;
        return false;
    }
    result = static_cast<qint32>(value);
    return true;
}

// Decides whether a number that does not fit a double was too large (an
// overflow) or too small (it becomes 0), from its decimal magnitude.
bool isTooLarge(std::string_view text)
{
    const size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        bool negative = false;
        if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
            negative = digits[0] == '-';
            digits.remove_prefix(1);
        }
        for (const char ch : digits) {
            if (exponent < 100000)
                exponent = exponent * 10 + (ch - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    const size_t point = mantissa.find('.');
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false;
    std::int64_t magnitude;
    if (point == std::string_view::npos || first < point)
        magnitude = std::int64_t((point == std::string_view::npos ? mantissa.size() : point) - first);
    else
        magnitude = -std::int64_t(first - point - 1);
    return magnitude + exponent > 0;
}

// Converts a run holding ".", "e" or "E" to a double, always with the full
// stop as the decimal point.
bool toDouble(std::string_view text, double &result, const QString *&failure)
{
    std::string_view body = text;
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body.empty() || body[0] == '+' || body[0] == '-') {
        failure = &kTypeMismatch;
        return false;
    }
    double value = 0;
    const auto [end, error]
        = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (end != body.data() + body.size()) {
        failure = &kTypeMismatch;
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        if (isTooLarge(body)) {
            failure = &kOverflow;
            return false;
        }
        value = 0;
    } else if (error != std::errc()) {
        failure = &kTypeMismatch;
        return false;
    }
    result = negative ? -value : value;
    return true;
}

class JsonReader {
public:
    explicit JsonReader(QStringView text) : m_text(text.utf16()), m_size(text.size()) { }

    JsonValue parse();
    QString diagnostics;

private:
    void skip();
    bool readValue(JsonValue &out);
    bool enterContainer(char16_t open, QLatin1String what, qsizetype excerptLength);
    bool atContainerEnd(char16_t close);
    std::shared_ptr<JsonDictionary> readObject();
    std::shared_ptr<JsonList> readArray();
    QString readKey();
    QString readString();
    bool readNumber(JsonValue &out);
    JsonValue readBoolean();
    JsonValue readNull();

    bool startsWith(std::u16string_view word) const
    {
        return m_size - m_pos >= qsizetype(word.size())
            && std::u16string_view(m_text + m_pos, word.size()) == word;
    }
    QString position() const { return QString::number(m_pos + 1); }
    QString excerpt(qsizetype length) const
    {
        const qsizetype from = qMin(m_pos, m_size);
        return QString(reinterpret_cast<const QChar *>(m_text + from), qMin(length, m_size - from));
    }
    void note(const QString &line) { diagnostics += line + QLatin1String("\r\n"); }
    void noteInvalid(QLatin1String what, const QString &tail)
    {
        note(QLatin1String("Invalid ") + what + QLatin1String(" at position ") + position()
            + QLatin1String(" : ") + tail);
    }
    QString sharedKey(QStringView run);

    const char16_t *m_text;
    qsizetype m_size;
    qsizetype m_pos = 0;
    int m_depth = 0;
    const QString *m_failure = nullptr; // why the last value could not be read
    cStringBuilder m_builder;
    std::string m_number;
    // Keys met lately: an answer repeats the same few keys in every object,
    // and a shared copy costs no allocation.
    std::array<QString, 512> m_keys;
    std::vector<JsonDictionary::Entry> m_members;
    std::vector<JsonValue> m_items;
};

QString JsonReader::sharedKey(QStringView run)
{
    // A small direct-mapped table: cheap to probe, and a key that misses
    // simply takes the slot over.
    std::uint32_t hash = 2166136261u;
    for (const QChar ch : run)
        hash = (hash ^ ch.unicode()) * 16777619u;
    QString &slot = m_keys[(hash ^ (hash >> 15)) % m_keys.size()];
    if (slot.size() != run.size() || QStringView(slot) != run)
        slot = run.toString();
    return slot;
}

JsonValue JsonReader::parse()
{
    skip();
    if (m_pos < m_size) {
        m_depth = 1;
        if (m_text[m_pos] == u'{')
            return readObject();
        if (m_text[m_pos] == u'[')
            return readArray();
    }
    diagnostics = QStringLiteral("Invalid JSON");
    return {};
}

// Passes over blanks, parentheses and comments. S: a "/" or "*" was just
// seen; C: inside a comment; L: inside a block comment. The flags only ever
// change as listed here, which decides the odd cases: a lone "/" ends a line
// comment, and "**" inside a block comment starts it afresh.
void JsonReader::skip()
{
    bool s = false;
    bool c = false;
    bool l = false;
    while (m_pos < m_size) {
        switch (m_text[m_pos]) {
        case u'\r':
        case u'\n':
            if (!l) {
                s = false;
                c = false;
            }
            break;
        case u'\t':
        case u' ':
        case u'(':
        case u')':
            break;
        case u'/':
            if (l) {
                if (s) {
                    s = false;
                    c = false;
                    l = false;
                }
            } else if (s) {
                s = false;
                c = true;
            } else {
                s = true;
                c = false;
            }
            break;
        case u'*':
            if (s) {
                s = false;
                c = true;
                l = true;
            } else {
                s = true;
            }
            break;
        default:
            if (!c)
                return;
            break;
        }
        ++m_pos;
    }
}

bool JsonReader::readValue(JsonValue &out)
{
    skip();
    if (m_pos >= m_size) {
        out = JsonValue();
        return true;
    }
    switch (m_text[m_pos]) {
    case u'{':
    case u'[': {
        if (m_depth >= kMaxDepth) {
            m_failure = &kTooDeep;
            return false;
        }
        ++m_depth;
        if (m_text[m_pos] == u'{')
            out = readObject();
        else
            out = readArray();
        --m_depth;
        return true;
    }
    case u'"':
    case u'\'':
        out = readString();
        return true;
    case u't':
    case u'f':
        out = readBoolean();
        return true;
    case u'n':
        out = readNull();
        return true;
    default:
        return readNumber(out);
    }
}

// Steps into an object or array past its opening bracket; false, with the
// fault noted, where the bracket is missing.
bool JsonReader::enterContainer(char16_t open, QLatin1String what, qsizetype excerptLength)
{
    skip();
    if (m_pos < m_size && m_text[m_pos] == open) {
        ++m_pos;
        return true;
    }
    noteInvalid(what, excerpt(excerptLength));
    return false;
}

// Steps to an object's next member or an array's next element, over a
// separating comma; true at the container's end instead: past its closing
// bracket, or at the end of the text.
bool JsonReader::atContainerEnd(char16_t close)
{
    skip();
    if (m_pos >= m_size)
        return true;
    if (m_text[m_pos] == close) {
        ++m_pos;
        return true;
    }
    if (m_text[m_pos] == u',') {
        ++m_pos;
        skip();
    }
    return false;
}

// Members and elements are gathered on the reader's own stacks and moved
// into a container of the right size once it is complete: no container grows
// step by step, which keeps a large answer from churning the allocator.
std::shared_ptr<JsonDictionary> JsonReader::readObject()
{
    const size_t base = m_members.size();
    std::unique_ptr<QHash<QStringView, qsizetype>> seen; // for large objects only
    const auto finish = [&] {
        std::vector<JsonDictionary::Entry> entries(
            std::make_move_iterator(m_members.begin() + base), std::make_move_iterator(m_members.end()));
        m_members.resize(base);
        return std::make_shared<JsonDictionary>(std::move(entries));
    };
    const auto isDuplicate = [&](const QString &key) {
        const size_t count = m_members.size() - base;
        if (!seen && count < size_t(JsonDictionary::IndexedFrom)) {
            for (size_t i = base; i < m_members.size(); ++i) {
                if (m_members[i].key.size() == key.size() && m_members[i].key == key)
                    return true;
            }
            return false;
        }
        if (!seen) {
            seen = std::make_unique<QHash<QStringView, qsizetype>>();
            for (size_t i = base; i < m_members.size(); ++i)
                seen->insert(QStringView(m_members[i].key), 0);
        }
        return seen->contains(QStringView(key));
    };

    if (!enterContainer(u'{', QLatin1String("Object"), kRestExcerpt))
        return finish();
    while (!atContainerEnd(u'}')) {
        QString key = readKey();
        JsonValue value;
        if (!readValue(value)) {
            note(*m_failure + QLatin1String(": ") + key);
            return finish();
        }
        if (isDuplicate(key)) {
            note(kDuplicateKey + QLatin1String(": ") + key);
            return finish();
        }
        m_members.push_back(JsonDictionary::Entry {std::move(key), std::move(value)});
        if (seen)
            seen->insert(QStringView(m_members.back().key), 0);
    }
    return finish();
}

std::shared_ptr<JsonList> JsonReader::readArray()
{
    const size_t base = m_items.size();
    const auto finish = [&] {
        std::vector<JsonValue> items(
            std::make_move_iterator(m_items.begin() + base), std::make_move_iterator(m_items.end()));
        m_items.resize(base);
        return std::make_shared<JsonList>(std::move(items));
    };

    if (!enterContainer(u'[', QLatin1String("Array"), kNextExcerpt))
        return finish();
    while (!atContainerEnd(u']')) {
        const qsizetype start = m_pos;
        JsonValue value;
        if (!readValue(value)) {
            note(*m_failure + QLatin1String(": ") + excerpt(kNextExcerpt));
            return finish();
        }
        m_items.push_back(std::move(value));
        // A bad true, false or null is read without moving on; reading it
        // again would add the same element for ever.
        if (m_pos == start)
            return finish();
    }
    return finish();
}

QString JsonReader::readKey()
{
    skip();
    QString key;
    bool doubleQuoted = false;
    bool singleQuoted = false;
    while (m_pos < m_size) {
        const char16_t ch = m_text[m_pos];
        switch (ch) {
        case u'"':
        case u'\'': {
            bool &flag = ch == u'"' ? doubleQuoted : singleQuoted;
            flag = !flag;
            ++m_pos;
            if (!flag) {
                skip();
                if (m_pos >= m_size || m_text[m_pos] != u':') {
                    noteInvalid(QLatin1String("Key"), key);
                    return key;
                }
            }
            break;
        }
        case u':':
            ++m_pos;
            if (!doubleQuoted && !singleQuoted)
                return key;
            key += QChar(u':');
            break;
        case u'\r':
        case u'\n':
        case u'\t':
        case u' ':
            ++m_pos;
            break;
        default: {
            const qsizetype start = m_pos;
            ++m_pos;
            while (m_pos < m_size) {
                const char16_t next = m_text[m_pos];
                if (next == u'"' || next == u'\'' || next == u':' || next == u'\r' || next == u'\n'
                    || next == u'\t' || next == u' ')
                    break;
                ++m_pos;
            }
            const QStringView run(m_text + start, m_pos - start);
            if (key.isEmpty())
                key = sharedKey(run);
            else
                key.append(run);
            break;
        }
        }
    }
    return key;
}

QString JsonReader::readString()
{
    skip();
    if (m_pos >= m_size)
        return {};
    const char16_t quote = m_text[m_pos++];
    const qsizetype start = m_pos;
    while (m_pos < m_size && m_text[m_pos] != quote && m_text[m_pos] != u'\\')
        ++m_pos;
    if (m_pos >= m_size || m_text[m_pos] == quote) {
        QString plain(reinterpret_cast<const QChar *>(m_text + start), m_pos - start);
        if (m_pos < m_size)
            ++m_pos;
        return plain;
    }

    m_builder.clear();
    m_builder.Append(QStringView(m_text + start, m_pos - start));
    while (m_pos < m_size) {
        const char16_t ch = m_text[m_pos];
        if (ch == quote) {
            ++m_pos;
            break;
        }
        if (ch != u'\\') {
            const qsizetype run = m_pos;
            while (m_pos < m_size && m_text[m_pos] != quote && m_text[m_pos] != u'\\')
                ++m_pos;
            m_builder.Append(QStringView(m_text + run, m_pos - run));
            continue;
        }
        ++m_pos;
        if (m_pos >= m_size)
            break;
        switch (const char16_t escaped = m_text[m_pos]) {
        case u'"':
        case u'\'':
        case u'\\':
        case u'/':
            m_builder.Append(QChar(escaped));
            ++m_pos;
            break;
        case u'b':
            m_builder.Append(QChar(8));
            ++m_pos;
            break;
        case u'f':
            m_builder.Append(QChar(12));
            ++m_pos;
            break;
        case u'n':
            m_builder.Append(QChar(10));
            ++m_pos;
            break;
        case u'r':
            m_builder.Append(QChar(13));
            ++m_pos;
            break;
        case u't':
            m_builder.Append(QChar(9));
            ++m_pos;
            break;
        case u'u': {
            ++m_pos;
            const qsizetype end = qMin(m_pos + 4, m_size);
            char16_t code = 0;
            for (qsizetype i = m_pos; i < end; ++i) {
                const int digit = hexDigit(m_text[i]);
                if (digit < 0)
                    break;
                code = char16_t(code * 16 + digit);
            }
            m_builder.Append(QChar(code));
            m_pos = end;
            break;
        }
        default:
            // Not an escape: the character is read again as it stands.
            break;
        }
    }
    return m_builder.toString();
}

bool JsonReader::readNumber(JsonValue &out)
{
    skip();
    const qsizetype start = m_pos;
    bool isDouble = false;
    while (m_pos < m_size) {
        const char16_t ch = m_text[m_pos];
        if (isDigit(ch) || ch == u'+' || ch == u'-') {
            ++m_pos;
        } else if (ch == u'.' || ch == u'e' || ch == u'E') {
            isDouble = true;
            ++m_pos;
        } else {
            break;
        }
    }
    if (m_pos >= m_size) {
        // The text ended inside the number: no value.
        out = JsonValue();
        return true;
    }
    m_number.resize(size_t(m_pos - start));
    for (qsizetype i = start; i < m_pos; ++i)
        m_number[size_t(i - start)] = char(m_text[i]);
    if (isDouble) {
        double value;
        if (!toDouble(m_number, value, m_failure))
            return false;
        out = JsonValue(value);
    } else {
        qint32 value;
        if (!toInteger(m_number, value, m_failure))
            return false;
        out = JsonValue(value);
    }
    return true;
}

JsonValue JsonReader::readBoolean()
{
    skip();
    if (startsWith(u"true")) {
        m_pos += 4;
        return JsonValue(true);
    }
    if (startsWith(u"false")) {
        m_pos += 5;
        return JsonValue(false);
    }
    noteInvalid(QLatin1String("Boolean"), excerpt(kRestExcerpt));
    return JsonValue(false);
}

JsonValue JsonReader::readNull()
{
    skip();
    if (startsWith(u"null")) {
        m_pos += 4;
        return JsonValue::null();
    }
    noteInvalid(QLatin1String("null value"), excerpt(kRestExcerpt));
    return {};
}

} // namespace

JsonValue ParseJson(QStringView text, QString *diagnostics)
{
    JsonReader reader(text);
    JsonValue result = reader.parse();
    if (diagnostics)
        *diagnostics = std::move(reader.diagnostics);
    return result;
}

bool IsWholeJson(QStringView text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError;
}
