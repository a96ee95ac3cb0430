#include "album_browser/AlbumPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <QHash>
#include <QRegularExpression>

#include <pugixml.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/Escape.h"
#include "foundation/modMain.h"

namespace AlbumPage {

namespace {

const QString Hidden1Write = QStringLiteral("javascript:document.getElementById('Hidden1').value='");
constexpr int CellsPerRow = 7;
constexpr int CellsPerAnswer = 50;

// The replacements of one kind of escape, by character, as a table the
// writer applies in one pass. Each is built from the escaping module's own
// table for that kind, so the page says what its values become in one place
// with every other writer.
struct Escapes {
    Escapes()
    {
        for (char16_t u = 0; u < 128; ++u)
            written[u] = {{u}, 1};
        for (int i = 0; i < 2; ++i)
            lineWritten[i] = {{char16_t(0x2028 + i)}, 1};
    }

    // The module's table for a kind of escape.
    static Escapes of(Escape::Kind kind)
    {
        const Escape::Table &table = Escape::table(kind);
        Escapes e;
        for (char16_t u = 0; u < 128; ++u) {
            if (!table.ascii[u].empty())
                e.setWritten(u, table.ascii[u]);
        }
        if (table.wide != 0) {
            e.wide = table.wide;
            e.wideWritten = padded(table.wideText);
            e.longest = std::max(e.longest, e.wideWritten.size);
        }
        for (size_t i = 0; i < 2; ++i) {
            if (table.lineBreaks[i].empty())
                continue;
            e.lineBreaks = true;
            e.lineWritten[i] = padded(table.lineBreaks[i]);
            e.longest = std::max(e.longest, e.lineWritten[i].size);
        }
        return e;
    }

    // What each ASCII character becomes, padded to eight characters so that
    // one fixed-size copy writes it (the text escaped most is dense with
    // replacements, and a branch per character cost more than the copy).
    struct Written {
        char16_t text[8];
        qsizetype size;
    };
    std::array<Written, 128> written {};
    Written wideWritten {};
    // Whether U+2028 and U+2029 are replaced (by lineWritten): always when
    // the markup this escape writes travels on inside a single-quoted script
    // string.
    bool lineBreaks = false;
    Written lineWritten[2] {};
    char16_t wide = 0; // one character above 127 with a replacement (0: none)
    qsizetype longest = 1;

    // This escape followed by the script string's own, as one table.
    Escapes carriedInScript() const
    {
        Escapes e;
        e.lineBreaks = true;
        for (char16_t u = 0; u < 128; ++u) {
            const Written with = inScript(written[u].text, written[u].size);
            if (with.size == 1 && with.text[0] == u)
                continue;
            Q_ASSERT(isCandidate(u, 0));
            e.written[u] = with;
            e.longest = std::max(e.longest, with.size);
        }
        if (wide) {
            e.wide = wide;
            e.wideWritten = inScript(wideWritten.text, wideWritten.size);
            e.longest = std::max(e.longest, e.wideWritten.size);
        }
        for (int i = 0; i < 2; ++i) {
            e.lineWritten[i] = inScript(lineWritten[i].text, lineWritten[i].size);
            e.longest = std::max(e.longest, e.lineWritten[i].size);
        }
        return e;
    }

    // Whether the scan stops at a character: at every character any escape
    // here replaces (control characters, the space, both quotes, '&', '<',
    // '>', the backslash, DEL, U+2028, U+2029 and the escape's one wide
    // character), tested as a few ranges that also take in '!', '#', '$'
    // and '%', which are then copied as they are.
    static bool isCandidate(char16_t u, char16_t wide)
    {
        return u <= 0x27 || (u | 2) == 0x3E || u == 0x5C || u == 0x7F || (u & 0xFFFE) == 0x2028
            || (wide != 0 && u == wide);
    }

private:
    void setWritten(char16_t u, const std::string &with)
    {
        Q_ASSERT(isCandidate(u, 0));
        written[u] = padded(with);
        longest = std::max(longest, written[u].size);
    }
    // A replacement escaped as the text of a single-quoted script string
    // the engine runs: the module's table for that.
    static Written inScript(const char16_t *text, qsizetype size)
    {
        const Escape::Table &script = Escape::table(Escape::Kind::EngineScript);
        Written out {};
        const auto put = [&](const std::string &with) {
            for (const char c : with) {
                Q_ASSERT(out.size < 8);
                out.text[out.size++] = char16_t(uchar(c));
            }
        };
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t u = text[i];
            if (u < 128 && !script.ascii[u].empty()) {
                put(script.ascii[u]);
            } else if ((u & 0xFFFE) == 0x2028 && !script.lineBreaks[u & 1].empty()) {
                put(script.lineBreaks[u & 1]);
            } else {
                Q_ASSERT(out.size < 8);
                out.text[out.size++] = u;
            }
        }
        return out;
    }
    static Written padded(const std::string &with)
    {
        Q_ASSERT(with.size() <= 8);
        Written out {};
        for (size_t i = 0; i < with.size(); ++i)
            out.text[i] = char16_t(uchar(with[i]));
        out.size = qsizetype(with.size());
        return out;
    }
};

const Escapes &attributeEscapes()
{
    static const Escapes escapes = Escapes::of(Escape::Kind::Attribute);
    return escapes;
}

// The album cells' values as the page's script receives them: escaped for
// their place in the markup, then for the script string carrying it.
const Escapes &textInScript()
{
    static const Escapes escapes = Escapes::of(Escape::Kind::MarkupText).carriedInScript();
    return escapes;
}

const Escapes &attributeInScript()
{
    static const Escapes escapes = attributeEscapes().carriedInScript();
    return escapes;
}

// HtmlEncode's replacements, made in one pass.
const Escapes &htmlEncodeInScript()
{
    static const Escapes escapes = Escapes::of(Escape::Kind::Entities).carriedInScript();
    return escapes;
}

// A value as a single-quoted script string standing in a double-quoted
// attribute, then carried in the script string of the cell.
const Escapes &scriptInAttributeInScript()
{
    static const Escapes escapes = Escapes::of(Escape::Kind::ScriptInAttribute).carriedInScript();
    return escapes;
}

// What a single-quoted script string must escape: the quote, a backslash,
// a control character, U+2028 and U+2029. The module's EngineScript table,
// tested eight characters at a time in scriptBody: the markup of every cell
// passes through there, too much for a table lookup per character.
inline bool isScriptSpecial(char16_t u)
{
    return u < 0x20 || u == '\'' || u == '\\' || (u & 0xFFFE) == 0x2028;
}

// Whether scriptBody writes exactly what the module's EngineScript table
// says (checked once in debug builds).
[[maybe_unused]] bool scriptBodyFollowsModule()
{
    const Escape::Table &script = Escape::table(Escape::Kind::EngineScript);
    const auto written = [](char16_t u) -> std::string {
        if (u == '\'' || u == '\\')
            return {'\\', char(u)};
        char text[8];
        std::snprintf(text, sizeof text, "\\u%04x", unsigned(u));
        return text;
    };
    for (char16_t u = 0; u < 128; ++u) {
        if (isScriptSpecial(u) != !script.ascii[u].empty()
            || (isScriptSpecial(u) && script.ascii[u] != written(u)))
            return false;
    }
    return script.lineBreaks[0] == written(0x2028) && script.lineBreaks[1] == written(0x2029);
}

#if defined(__SSE2__)
inline __m128i scriptHits(__m128i v)
{
    __m128i hit
        = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\'')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\\')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x1F)), _mm_setzero_si128()));
    return _mm_or_si128(
        hit, _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFFFE))), _mm_set1_epi16(0x2028)));
}
#endif

#if defined(__SSE2__)
// Escapes::isCandidate for eight characters at once.
inline unsigned candidates(__m128i v, __m128i wide)
{
    const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x27)), _mm_setzero_si128());
    const __m128i angle = _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(2)), _mm_set1_epi16(0x3E));
    const __m128i backslashOrDel
        = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(0x5C)), _mm_cmpeq_epi16(v, _mm_set1_epi16(0x7F)));
    const __m128i line
        = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFFFE))), _mm_set1_epi16(0x2028));
    const __m128i any = _mm_or_si128(
        _mm_or_si128(low, angle), _mm_or_si128(_mm_or_si128(backslashOrDel, line), _mm_cmpeq_epi16(v, wide)));
    return unsigned(_mm_movemask_epi8(any));
}
#endif

// Copies characters from c to out up to the first one `special` picks (or
// end), eight at a time where the processor allows: the cells' markup
// passes through here. Writes up to eight characters past what it copies.
template <typename Hits, typename Special>
inline void copyPlain(const char16_t *&c, const char16_t *end, char16_t *&out, Hits hits, Special special)
{
#if defined(__SSE2__)
    while (end - c >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), v);
        const int mask = _mm_movemask_epi8(hits(v));
        if (mask != 0) {
            const int k = __builtin_ctz(unsigned(mask)) >> 1;
            c += k;
            out += k;
            return;
        }
        c += 8;
        out += 8;
    }
#else
    Q_UNUSED(hits);
#endif
    while (c != end && !special(*c))
        *out++ = *c++;
}

// Writes into the end of a string through a plain pointer: the album page
// of thousands of cells is written character by character, and QString's
// own appends (a size check and often a Latin-1 conversion each) were most
// of its cost. Room is made for the longest a piece can become; the string
// is cut to what was written when the writer ends.
class Writer {
public:
    explicit Writer(QString &target) : m_target(target)
    {
        // The room reserved beforehand is written into directly.
        const qsizetype used = m_target.size();
        m_target.resize(std::max(m_target.capacity(), used));
        m_begin = reinterpret_cast<char16_t *>(m_target.data());
        m_at = m_begin + used;
        m_end = m_begin + m_target.size();
    }
    ~Writer()
    {
        if (!m_finished)
            finish();
    }
    // Cuts the string to what was written; nothing is written after.
    void finish()
    {
        m_target.resize(m_at - m_begin);
        m_finished = true;
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void room(qsizetype count)
    {
        if (Q_LIKELY(m_end - m_at >= count))
            return;
        grow(count);
    }
    Q_NEVER_INLINE void grow(qsizetype count)
    {
        const qsizetype used = m_at - m_begin;
        const qsizetype want = std::max<qsizetype>(used + count, 2 * (m_end - m_begin));
        m_target.resize(want);
        m_begin = reinterpret_cast<char16_t *>(m_target.data());
        m_at = m_begin + used;
        m_end = m_begin + want;
    }
    void latin1(const char *text, qsizetype size)
    {
        room(size);
        for (qsizetype i = 0; i < size; ++i)
            m_at[i] = char16_t(uchar(text[i]));
        m_at += size;
    }
    template <std::size_t N> void operator<<(const char (&text)[N]) { latin1(text, qsizetype(N - 1)); }
    void operator<<(QLatin1String text) { latin1(text.data(), text.size()); }
    void operator<<(char16_t c)
    {
        room(1);
        *m_at++ = c;
    }
    void operator<<(QStringView text)
    {
        room(text.size());
        std::memcpy(m_at, text.utf16(), size_t(text.size()) * sizeof(char16_t));
        m_at += text.size();
    }
    void escaped(QStringView text, const Escapes &escapes)
    {
        const char16_t *c = text.utf16();
        const char16_t *const end = c + text.size();
#if defined(__SSE2__)
        // With no wide character the comparison finds NUL, a candidate
        // anyway.
        const __m128i wide = _mm_set1_epi16(short(escapes.wide));
        const auto hits = [&](__m128i v) { return candidates(v, wide); };
        // The eight characters, then room to copy eight from any of them.
        alignas(16) char16_t eight[16] = {};
#endif
        // Room a short block at a time: long texts never ask for their worst
        // case, which would outgrow the room their cell was given. Each
        // character may write eight, hence the slack. The write position is
        // kept in a local: through the member it was reloaded after every
        // copy, which may write anywhere as far as the compiler knows.
        char16_t *at = m_at;
        while (c != end) {
            const char16_t *const blockEnd = c + std::min<qsizetype>(end - c, Block);
            m_at = at;
            room((blockEnd - c) * escapes.longest + 8);
            at = m_at;
#if defined(__SSE2__)
            while (blockEnd - c >= 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c));
                unsigned mask = hits(v);
                c += 8;
                if (mask == 0) {
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), v);
                    at += 8;
                    continue;
                }
                // Copy the runs between the characters to replace, and
                // each replacement, without going back to the text.
                _mm_store_si128(reinterpret_cast<__m128i *>(eight), v);
                int done = 0;
                do {
                    const int hit = __builtin_ctz(mask) >> 1;
                    std::memcpy(at, eight + done, 16);
                    at += hit - done;
                    at = putEscaped(at, eight[hit], escapes);
                    done = hit + 1;
                    mask &= ~(3u << (2 * hit));
                } while (mask != 0);
                std::memcpy(at, eight + done, 16);
                at += 8 - done;
            }
#endif
            for (; c != blockEnd; ++c)
                at = putEscaped(at, *c, escapes);
        }
        m_at = at;
    }
    // A text as a single-quoted script string. Markup has many double
    // quotes and few single ones: the runs between escapes are long.
    void script(QStringView text)
    {
        room(1);
        *m_at++ = '\'';
        scriptBody(text);
        room(1);
        *m_at++ = '\'';
    }
    // The text inside such a string, without its quotes.
    void scriptBody(QStringView text)
    {
        Q_ASSERT([] {
            static const bool follows = scriptBodyFollowsModule();
            return follows;
        }());
        static const char hex[] = "0123456789abcdef";
        const char16_t *c = text.utf16();
        const char16_t *const end = c + text.size();
        const char16_t *blockEnd = c;
#if defined(__SSE2__)
        const auto hits = scriptHits;
#else
        const auto hits = nullptr;
#endif
        // The write position in a local, as in escaped().
        char16_t *at = m_at;
        while (c != end) {
            if (c == blockEnd) {
                blockEnd = c + std::min<qsizetype>(end - c, Block);
                m_at = at;
                room((blockEnd - c) * 6 + 9);
                at = m_at;
            }
            copyPlain(c, blockEnd, at, hits, isScriptSpecial);
            if (c == blockEnd)
                continue;
            const char16_t u = *c++;
            *at++ = '\\';
            if (u == '\'' || u == '\\') {
                *at++ = u;
                continue;
            }
            *at++ = 'u';
            *at++ = char16_t(hex[(u >> 12) & 0xF]);
            *at++ = char16_t(hex[(u >> 8) & 0xF]);
            *at++ = char16_t(hex[(u >> 4) & 0xF]);
            *at++ = char16_t(hex[u & 0xF]);
        }
        m_at = at;
    }
    void number(qsizetype n)
    {
        char digits[24];
        char *at = std::end(digits);
        const bool negative = n < 0;
        quint64 rest = negative ? quint64(0) - quint64(n) : quint64(n);
        do {
            *--at = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative)
            *--at = '-';
        latin1(at, std::end(digits) - at);
    }
    // Copies what was written from `at` on, `count` characters, to the end.
    void repeat(qsizetype at, qsizetype count)
    {
        room(count);
        std::memcpy(m_at, m_begin + at, size_t(count) * sizeof(char16_t));
        m_at += count;
    }
    qsizetype size() const
    {
        return m_at - m_begin;
    }

private:
    // One character escaped at `at`; answers where the next goes. Writes up
    // to eight characters past the end.
    static char16_t *putEscaped(char16_t *at, char16_t u, const Escapes &escapes)
    {
        const Escapes::Written *with;
        if (u < 128)
            with = &escapes.written[u];
        else if (u == escapes.wide && escapes.wide)
            with = &escapes.wideWritten;
        else if (escapes.lineBreaks && (u & 0xFFFE) == 0x2028)
            with = &escapes.lineWritten[u & 1];
        else {
            *at = u;
            return at + 1;
        }
        std::memcpy(at, with->text, sizeof with->text);
        return at + with->size;
    }

    static constexpr qsizetype Block = 64;

    QString &m_target;
    char16_t *m_begin = nullptr;
    char16_t *m_at = nullptr;
    char16_t *m_end = nullptr;
    bool m_finished = false;
};

// Where the markup at `at` (a "<") ends, just past its closing characters:
// a comment, CDATA section or processing instruction ends at its own closer,
// a tag at its ">" outside quoted attribute values (which may hold ">").
// `selfClosing` tells a start tag written "<x/>"; -1 when nothing closes it.
qsizetype markupEnd(const QByteArray &source, qsizetype at, bool *selfClosing)
{
    *selfClosing = false;
    const auto closer = [&](const char *text, qsizetype skip) -> qsizetype {
        const qsizetype found = source.indexOf(text, at + skip);
        return found < 0 ? -1 : found + qsizetype(std::strlen(text));
    };
    const QByteArrayView rest = QByteArrayView(source).sliced(at);
    if (rest.startsWith("<!--"))
        return closer("-->", 4);
    if (rest.startsWith("<![CDATA["))
        return closer("]]>", 9);
    if (rest.startsWith("<?"))
        return closer("?>", 2);
    char quote = 0;
    for (qsizetype i = at + 1; i < source.size(); ++i) {
        const char c = source.at(i);
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            *selfClosing = source.at(i - 1) == '/';
            return i + 1;
        }
    }
    return -1;
}

// Where the element whose start tag begins at `start` ends in the answer, just
// past its end tag; -1 when it cannot be told. The answer has parsed whole, so
// a walk over its markup that skips comments, CDATA and instructions (an
// "</album>" inside them is text) and counts start and end tags finds it.
qsizetype elementEnd(const QByteArray &source, qsizetype start)
{
    int depth = 0;
    for (qsizetype at = start; at >= 0 && at < source.size();) {
        bool selfClosing = false;
        const qsizetype end = markupEnd(source, at, &selfClosing);
        if (end < 0)
            return -1;
        const char next = at + 1 < source.size() ? source.at(at + 1) : 0;
        if (next == '/')
            --depth;
        else if (next != '!' && next != '?' && !selfClosing)
            ++depth;
        if (depth == 0)
            return end;
        const char *const found = static_cast<const char *>(
            std::memchr(source.constData() + end, '<', size_t(source.size() - end)));
        at = found ? found - source.constData() : -1;
    }
    return -1;
}

// Sets the album's XML to the element's as the answer wrote it. `ascii` is
// the answer itself when it is plain ASCII (its bytes and its characters
// then stand at the same places), else null.
void setRawElement(
    AlbumEntry &entry, const QByteArray &source, const QString *ascii, const pugi::xml_node &node)
{
    const ptrdiff_t offset = node.offset_debug();
    if (offset >= 0 && offset < source.size()) {
        // offset_debug points at the name, after the "<".
        const qsizetype start = source.lastIndexOf('<', offset);
        const qsizetype end = start >= 0 ? elementEnd(source, start) : -1;
        if (start >= 0 && end > start) {
            if (ascii) {
                entry.xmlSource = *ascii;
                entry.xmlFrom = start;
                entry.xmlSize = end - start;
            } else {
                entry.xmlSource = QString::fromUtf8(source.constData() + start, end - start);
                entry.xmlSize = entry.xmlSource.size();
            }
            return;
        }
    }
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    entry.xmlSource = QString::fromStdString(out.str());
    entry.xmlSize = entry.xmlSource.size();
}

const Palette &themePalette(const QString &upperTheme)
{
    static const Palette vivid = {"rgb(243,110,33)", "rgb(0,114,187)", "rgb(0,166,80)", "rgb(216,11,140)",
        "rgb(1,160,228)", "rgb(192,215,47)", "rgb(255,221,0)", "rgb(237,26,58)", "rgb(139,34,135)",
        "rgb(0,171,189)", "rgb(255,103,102)", "rgb(91,45,144)", "rgb(235,149,0)", "rgb(251,0,191)"};
    static const Palette pastel = {"rgb(181,221,194)", "rgb(252,113,136)", "rgb(171,225,251)",
        "rgb(203,198,160)", "rgb(222,185,218)", "rgb(142,156,169)", "rgb(251,190,169)", "rgb(255,228,185)",
        "rgb(102,206,195)", "rgb(248,194,217)", "rgb(254,197,108)", "rgb(174,205,236)", "rgb(230,239,194)",
        "rgb(181,157,231)"};
    static const Palette earth
        = {"rgb(87,147,139)", "rgb(184,105,111)", "rgb(141,129,151)", "rgb(201,142,162)", "rgb(185,169,136)",
            "rgb(134,159,181)", "rgb(106,95,137)", "rgb(227,180,100)", "rgb(218,208,95)", "rgb(155,174,142)",
            "rgb(97,180,186)", "rgb(228,132,55)", "rgb(162,187,228)", "rgb(218,89,94)"};
    if (upperTheme == QLatin1String("VIVID"))
        return vivid;
    if (upperTheme == QLatin1String("PASTEL"))
        return pastel;
    return earth;
}

bool isColourTheme(const QString &theme)
{
    // Asked for every cell: a plain ASCII name is compared without a copy.
    bool ascii = true;
    for (const QChar c : theme)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        return theme.compare(QLatin1String("VIVID"), Qt::CaseInsensitive) == 0
            || theme.compare(QLatin1String("PASTEL"), Qt::CaseInsensitive) == 0
            || theme.compare(QLatin1String("EARTH"), Qt::CaseInsensitive) == 0;
    }
    const QString upper = theme.toUpper();
    return upper == QLatin1String("VIVID") || upper == QLatin1String("PASTEL")
        || upper == QLatin1String("EARTH");
}

QString colouredOpening(const QString &tableStyle, const QString &colour, const QString &fontColour)
{
    return QStringLiteral("<table style=\"") + tableStyle + QStringLiteral("\"")
        + QStringLiteral(" bgcolor=\"") + Escape::colourAttribute(colour)
        + QStringLiteral("\"><tr><td style=\"text-align: center;\"> <font color=\"")
        + Escape::attribute(fontColour) + QStringLiteral("\">");
}

QString command(const QString &verb, const QString &first, const QString &second)
{
    return Hidden1Write + verb + Escape::scriptInAttribute(first) + QStringLiteral("||")
        + Escape::scriptInAttribute(second);
}

Cell messageCell(const QString &html)
{
    Cell cell;
    cell.className = QStringLiteral("ClearAlbumPhoto");
    cell.padding = true;
    cell.fill = true;
    cell.html = html;
    return cell;
}

// The values of an album cell, in the order a cell holds them.
enum Value : int {
    ColourValue, // bgcolor
    CountAttributeValue,
    PluralValue, // "s" unless the count is 1
    LinkCommandValue, // the link inside the cell's commands
    AidCommandValue,
    CoverValue,
    NameValue,
    CountTextValue,
    OwnerNameValue,
    AidAttributeValue,
    AlbumXmlValue,
    OwnerIdValue,
    ValueCount
};

struct AlbumValues {
    bool coloured; // the look's

    const QString &colour;
    const AlbumEntry &album;
    const QString &ownerName;
    const QString &coverAddress;
};

// One value of an album cell, escaped for the place it goes and then for
// the script string that carries the cell's markup to the page.
void writeValue(Writer &w, Value value, const AlbumValues &v)
{
    switch (value) {
    case ColourValue:
        if (v.coloured)
            w.scriptBody(Escape::colourAttribute(v.colour));
        return;
    case CountAttributeValue:
        return w.escaped(v.album.photoCount, attributeInScript());
    case PluralValue:
        if (leadingNumber(v.album.photoCount) != 1)
            w << u's';
        return;
    case LinkCommandValue:
        return w.escaped(v.album.link, scriptInAttributeInScript());
    case AidCommandValue:
        return w.escaped(v.album.aid, scriptInAttributeInScript());
    case CoverValue:
        return w.escaped(v.coverAddress, attributeInScript());
    case NameValue:
        return w.escaped(v.album.name, textInScript());
    case CountTextValue:
        return w.escaped(v.album.photoCount, textInScript());
    case OwnerNameValue:
        return w.escaped(v.ownerName, textInScript());
    case AidAttributeValue:
        return w.escaped(v.album.aid, attributeInScript());
    case AlbumXmlValue:
        return w.escaped(v.album.xml(), htmlEncodeInScript());
    case OwnerIdValue:
        return w.escaped(v.album.owner, textInScript());
    case ValueCount:
        return;
    }
}

// The one description of an album cell's markup: `put` writes a value in
// its place, or marks the gap when the markup becomes a form.
template <typename Put> void appendAlbumCell(Writer &w, const CellLook &look, Put put)
{
    const Escapes &attribute = attributeEscapes();
    const auto command = [&](const char(&verb)[5]) {
        w << "javascript:document.getElementById('Hidden1').value='";
        w << verb;
        put(LinkCommandValue);
        w << "||";
        put(AidCommandValue);
    };
    const auto hiddenSpan = [&](const char *prefix, qsizetype prefixSize, Value inner) {
        w << "<span id = \"";
        w.latin1(prefix, prefixSize);
        put(AidAttributeValue);
        w << "\" style=\"display:none\">";
        put(inner);
        w << "</span>";
    };
    const bool classic = look.classicClosing();

    if (look.coloured()) {
        w << "<table style=\"height:100%; width:100%;\"  bgcolor=\"";
        put(ColourValue);
        w << "\"><tr><td style=\"text-align: center;\"> <font color=\"";
        w.escaped(look.fontColour, attribute);
        w << "\"><img ";
    } else {
        w << "<table style=\"height:100%; width:100%;\" ><tr><td style=\"text-align: center;\"><img ";
    }
    w << "alt=\"";
    put(CountAttributeValue);
    w << " Photo";
    put(PluralValue);
    w << "\" onclick=\"";
    command("actn");
    w << "'\" oncontextmenu=\"";
    command("actn");
    w << "'\" src=\"";
    put(CoverValue);
    w << "\" /><br/>";
    put(NameValue);
    w << " (";
    put(CountTextValue);
    w << ") by ";
    put(OwnerNameValue);
    hiddenSpan("Ownerid", 7, OwnerNameValue);
    w << " <span id = \"aid";
    put(AidAttributeValue);
    w << "\" style=\"display:none\">";
    put(AlbumXmlValue);
    w << "</span>";
    hiddenSpan("xmlowner", 8, OwnerNameValue);
    hiddenSpan("xmlalbumname", 12, NameValue);
    hiddenSpan("xmlownerid", 10, OwnerIdValue);
    if (!classic)
        w << "</font> ";
    w << "</td></tr> <tr><td style=\"text-align: right; vertical-align:bottom;\">"
         "<img title=\"Order Prints On Orvanto\" style=\"cursor:hand;\" onclick=\"";
    command("prnt");
    w << "'\" src=\"";
    w.escaped(look.resourcePath, attribute);
    if (classic)
        w << "print.png\"/></td></tr> ";
    else
        w << "print_white.png\"/></td></tr>";
}

// The album cells' form for a look: their markup with a gap for each value.
std::shared_ptr<const CellForm> makeAlbumCellForm(const CellLook &look)
{
    QString markup;
    QList<std::pair<qsizetype, int>> gaps;
    {
        Writer w(markup);
        appendAlbumCell(w, look, [&](Value value) { gaps.append({w.size(), int(value)}); });
    }
    auto form = std::make_shared<CellForm>();
    const auto addPart = [&](qsizetype from, qsizetype to) {
        QString escaped;
        Writer(escaped).scriptBody(QStringView(markup).mid(from, to - from));
        form->partsInScript.append(escaped);
    };
    qsizetype from = 0;
    for (const auto &[at, value] : gaps) {
        addPart(from, at);
        form->fills.append(value);
        from = at;
    }
    addPart(from, markup.size());
    return form;
}

// The form for a look, made once while the look stays the same: every
// answer of a listing is drawn in one look.
std::shared_ptr<const CellForm> albumCellForm(const CellLook &look)
{
    thread_local CellLook lastLook;
    thread_local std::shared_ptr<const CellForm> last;
    if (!last || look.theme != lastLook.theme || look.chessBoard != lastLook.chessBoard
        || look.fontColour != lastLook.fontColour || look.resourcePath != lastLook.resourcePath) {
        last = makeAlbumCellForm(look);
        lastLook = look;
    }
    return last;
}

// An empty text with room for `size` characters, taken from `slot`: the
// cells and the script of an answer are a few hundred kilobytes each, and
// when each answer allocated them afresh the allocator could give the
// memory back to the system and fault it in again every time, which
// doubled the time an answer took. The slot keeps the text it last handed
// out and reuses it once its takers have let it go.
QString &scratchText(QString &slot, qsizetype size)
{
    // Still held (the last answer's cells or script are kept), or far
    // larger than needed: leave it to its takers and start anew.
    if (!slot.isDetached() || slot.capacity() > std::max<qsizetype>(4 * size, qsizetype(1) << 20))
        slot = QString();
    slot.resize(0);
    slot.reserve(size);
    return slot;
}

// An album cell, its form filled with its values, into the text the cells
// of its answer share. A value that stands in several places is escaped
// once and copied to the others.
void writeAlbumCell(Writer &w, Cell &cell, const CellForm &form, const AlbumValues &v)
{
    std::array<qint32, ValueCount> first;
    std::array<qint32, ValueCount> size;
    first.fill(-1);
    cell.scriptedFrom = qint32(w.size());
    for (qsizetype i = 0; i < form.partsInScript.size(); ++i) {
        w << form.partsInScript.at(i);
        if (i == form.fills.size())
            break;
        const int value = form.fills.at(i);
        if (first[size_t(value)] >= 0) {
            w.repeat(first[size_t(value)], size[size_t(value)]);
            continue;
        }
        first[size_t(value)] = qint32(w.size());
        writeValue(w, Value(value), v);
        size[size_t(value)] = qint32(w.size()) - first[size_t(value)];
    }
    cell.scriptedTo = qint32(w.size());
}

QString cellMarkup(const Cell &cell)
{
    QString out = QStringLiteral("<td");
    if (!cell.id.isEmpty())
        out += QStringLiteral(" id=\"") + Escape::attribute(cell.id) + QLatin1Char('"');
    if (!cell.className.isEmpty())
        out += QStringLiteral(" class=\"") + Escape::attribute(cell.className) + QLatin1Char('"');
    if (cell.colSpan > 0)
        out += QStringLiteral(" colspan=\"%1\"").arg(cell.colSpan);
    QStringList style;
    if (cell.padding)
        style << QStringLiteral("padding: 2px");
    if (cell.fill)
        style << QStringLiteral("height: 100%") << QStringLiteral("width: 100%");
    if (!style.isEmpty())
        out += QStringLiteral(" style=\"") + style.join(QStringLiteral("; ")) + QStringLiteral(";\"");
    return out + QLatin1Char('>') + cell.markup() + QStringLiteral("</td>");
}

// A field's text: most are plain ASCII, which needs no decoding.
QString fieldText(const char *text)
{
    const size_t size = std::strlen(text);
    for (size_t i = 0; i < size; ++i) {
        if (uchar(text[i]) >= 0x80)
            return QString::fromUtf8(text, qsizetype(size));
    }
    return QString::fromLatin1(text, qsizetype(size));
}

// Whether a C string is exactly `text`.
template <std::size_t N> inline bool named(const char *name, const char (&text)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name[i] != text[i])
            return false;
    }
    return true;
}

constexpr int EnterField = -2;

// An album's child element by name: the field it holds (in AlbumEntry's
// order), EnterField for one that may hold an album or an error code, or -1.
int albumField(const char *name)
{
    switch (name[0]) {
    case 'a':
        return named(name, "aid") ? 0 : named(name, "album") ? EnterField : -1;
    case 'o':
        return named(name, "owner") ? 1 : named(name, "object_id") ? 3 : -1;
    case 'n':
        return named(name, "name") ? 2 : -1;
    case 'p':
        return named(name, "photo_count") ? 4 : -1;
    case 'l':
        return named(name, "link") ? 5 : -1;
    case 'e':
        return named(name, "error_code") ? EnterField : -1;
    default:
        return -1;
    }
}

} // namespace

bool isAlbumAnswerRoot(const char *root)
{
    return std::strcmp(root, "fql_query_response") == 0 || std::strcmp(root, "error_response") == 0;
}

AlbumAnswer parseAlbumAnswer(const QString &xml)
{
    AlbumAnswer answer;
    pugi::xml_document doc;
    const QByteArray utf8 = xml.toUtf8();
    // A field's text is kept in its element instead of a node of its own
    // (the text a field reads is the same): half the nodes to build and walk.
    if (!doc.load_buffer(
            utf8.constData(), size_t(utf8.size()), pugi::parse_default | pugi::parse_embed_pcdata))
        return answer;
    if (!isAlbumAnswerRoot(doc.document_element().name()))
        return answer;
    answer.parsed = true;
    const bool plainAscii = utf8.size() == xml.size();
    // The albums share the answer's text for their XML; text whose storage
    // the answer does not own (raw or static data) is copied once first.
    QString shared;
    if (plainAscii)
        shared = xml.capacity() >= xml.size() ? xml : QString(xml.constData(), xml.size());
    answer.albums.reserve(64);
    // Each field from the first child of its name, as a lookup by name would
    // find it.
    static constexpr std::array<QString AlbumEntry::*, 6> fields = {&AlbumEntry::aid, &AlbumEntry::owner,
        &AlbumEntry::name, &AlbumEntry::objectId, &AlbumEntry::photoCount, &AlbumEntry::link};
    // One walk over the whole document finds error codes and albums at any
    // depth, in document order. An album's fields are read as it is met; the
    // walk goes into it only where a field holds more than text.
    for (pugi::xml_node node = doc.first_child(); node;) {
        bool inside = true;
        if (node.type() == pugi::node_element) {
            const char *name = node.name();
            if (name[0] == 'a' && std::strcmp(name, "album") == 0) {
                AlbumEntry entry;
                std::array<bool, fields.size()> seen {};
                inside = false;
                // Nodes other than elements have no name and no children:
                // they are passed over without asking their type.
                for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                    if (child.first_child())
                        inside = true;
                    const int field = albumField(child.name());
                    if (field == EnterField) {
                        inside = true;
                    } else if (field >= 0 && !seen[size_t(field)]) {
                        seen[size_t(field)] = true;
                        entry.*fields[size_t(field)] = fieldText(child.child_value());
                    }
                }
                setRawElement(entry, utf8, plainAscii ? &shared : nullptr, node);
                answer.albums.append(std::move(entry));
            } else if (name[0] == 'e' && std::strcmp(name, "error_code") == 0) {
                const char *code = node.text().get();
                if (std::strcmp(code, "18") == 0 || std::strcmp(code, "1") == 0)
                    answer.errorFlag = true;
            }
        }
        if (pugi::xml_node child = inside ? node.first_child() : pugi::xml_node()) {
            node = child;
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
    return answer;
}

QString skeleton(const QString &dataPath)
{
    QString path = dataPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("<html><head><LINK href=\"") + Escape::attribute(path)
        + QStringLiteral(
            "Resources/LiveBase.css\" rel=\"stylesheet\" type=\"text/css\"></head><body><form "
            "action=\"\"><input "
            "id=\"Hidden1\" type=\"hidden\" /><table id=\"MainTableCont\" width=\"99%\" class=\"style1\" "
            "style=\"margin-left:5px;\" cellspacing=\"5\"><tbody></tbody></table></form><br/><span "
            "id=\"ShowOlder\" "
            "style=\"text-align:center;display:none;\" class=\"ZephLinkBlue\" "
            "onmouseover=\"javascript:this.className='ZephLinkBlueHover'\" "
            "onmouseout=\"javascript:this.className='ZephLinkBlue'\" "
            "onclick=\"javascript:document.getElementById('Hidden1').value='olde'\">Show "
            "Next</span><br/><br/></body></html>");
}

Palette palette(const QString &theme, bool chessBoard, const QString &chessColour1,
    const QString &chessColour2, const Palette &previous)
{
    if (chessBoard) {
        Palette chess;
        for (int i = 0; i < 14; ++i)
            chess[size_t(i)] = i % 2 == 0 ? chessColour1 : chessColour2;
        return chess;
    }
    if (isColourTheme(theme))
        return themePalette(theme.toUpper());
    return previous;
}

bool CellLook::coloured() const
{
    return chessBoard || isColourTheme(theme);
}

bool CellLook::classicClosing() const
{
    // A theme name the program does not know is drawn as Classic.
    return !isColourTheme(theme);
}

QString taggedCellHtml(const CellLook &look, const QString &colour, const QString &ownerId,
    const QString &ownerName, const QString &ownerPicture)
{
    const QString tgac = command(QStringLiteral("tgac"), ownerId, ownerId);
    const QString image
        = QStringLiteral("<img src=\"") + Escape::attribute(ownerPicture) + QStringLiteral("\" onclick=\"");
    QString html;
    if (look.chessBoard) {
        html = colouredOpening(QStringLiteral("height:100%;"), colour, look.fontColour) + image + tgac;
    } else {
        const QString both = image + tgac + QStringLiteral("'\" oncontextmenu=\"") + tgac;
        if (look.coloured())
            html = colouredOpening(QStringLiteral("height:100%;"), colour, look.fontColour) + both;
        else
            html = QStringLiteral("<table style=\"height:100%;\"><tr><td style=\"text-align: center;\">")
                + both;
    }
    const QString name = Escape::markupText(ownerName);
    const QString id = Escape::attribute(ownerId);
    html += QStringLiteral("'\" /><br/>Tagged Photos of ") + name;
    html += QStringLiteral("<span id = \"xmlowner") + id + QStringLiteral("\" style=\"display:none\">") + name
        + QStringLiteral("</span>");
    html += QStringLiteral("<span id = \"xmlalbumname") + id
        + QStringLiteral("\" style=\"display:none\"> Tagged Photos of ") + name + QStringLiteral("</span>");
    html += QStringLiteral("<span id = \"xmlownerid") + id + QStringLiteral("\" style=\"display:none\"> ")
        + Escape::markupText(ownerId) + QStringLiteral("</span>");
    html += look.classicClosing() ? QStringLiteral(" </td></tr>") : QStringLiteral("</font> </td></tr>");
    return html;
}

QString albumCellHtml(const CellLook &look, const QString &colour, const AlbumEntry &album,
    const QString &ownerName, const QString &coverAddress)
{
    // Drawn as the page's cells are: the form filled with the values.
    Cell cell;
    cell.form = albumCellForm(look);
    {
        Writer w(cell.scripted);
        writeAlbumCell(
            w, cell, *cell.form, AlbumValues {look.coloured(), colour, album, ownerName, coverAddress});
    }
    return cell.markup();
}

QString resourceLimitMessage()
{
    return QStringLiteral(
        "<div id=\"blankmsg\" style=\"height:100%;\"><font style=\"font-size:24px;font-family: "
        "Calibri;color: "
        "#C0C0C0\"><br><br><br>The number of Albums that Ravo can display on this page exceeds the "
        "capabilities "
        "available to it from Facebook.<br>Please select a specific Friend or Page from the Filter "
        "dropdown.</font></div>");
}

QString nothingFoundMessage()
{
    return QStringLiteral(
        "<div id=\"blankmsg\" style=\"height:100%;\"><font style=\"font-size:24px;font-family: "
        "Calibri;color: #C0C0C0\"><br><br><br>No Albums Found.</font></div>");
}

qint64 leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qint64 value = 0;
    int i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed.at(i) == QLatin1Char('-') || trimmed.at(i) == QLatin1Char('+'))) {
        negative = trimmed.at(i) == QLatin1Char('-');
        ++i;
    }
    for (; i < trimmed.size() && trimmed.at(i) >= QLatin1Char('0') && trimmed.at(i) <= QLatin1Char('9');
         ++i) {
        if (value < 100000000000LL)
            value = value * 10 + (trimmed.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

namespace {

// An id or class as a markup attribute value: control characters go in as
// references so the parser keeps them as the page's own setters would.
QString attributeValue(const QString &value)
{
    QString out = Escape::attribute(value);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out.at(i).unicode();
        if (u < 0x20 && u != 0) {
            const QString reference = QStringLiteral("&#%1;").arg(int(u));
            out.replace(i, 1, reference);
            i += reference.size() - 1;
        }
    }
    return out;
}

// The markup of a list of cells as the page's script receives it: an
// array of single-quoted strings holding finished markup. Cells drawn from
// a form are filled here rather than in the page: building strings there
// leaves garbage whose collection stalled the odd append far longer than
// parsing the whole markup costs.
class Pieces {
public:
    explicit Pieces(Writer &w) : m_w(w) { m_w << u'['; }
    ~Pieces()
    {
        close();
        m_w << u']';
    }
    Pieces(const Pieces &) = delete;
    Pieces &operator=(const Pieces &) = delete;

    // Markup that holds no quote or backslash.
    template <std::size_t N> void operator<<(const char (&text)[N])
    {
        open();
        m_w << text;
    }
    void number(qsizetype n)
    {
        open();
        m_w.number(n);
    }
    // Any text.
    void script(QStringView text)
    {
        open();
        m_w.scriptBody(text);
    }
    // An id or class as an attribute value. Most need no escape at all
    // and are copied as they are.
    void attribute(const QString &value)
    {
        const auto plain = [](QChar c) {
            const char16_t u = c.unicode();
            if (u >= 128)
                return (u & 0xFFFE) != 0x2028;
            return u >= 0x20 && u != '&' && u != '<' && u != '>' && u != '"' && u != '\'' && u != '\\';
        };
        open();
        if (std::all_of(value.begin(), value.end(), plain))
            m_w << value;
        else
            m_w.scriptBody(attributeValue(value));
    }
    // A cell drawn from a form, already filled with its values, so the
    // page receives finished markup and only parses it.
    void filled(const Cell &cell)
    {
        open();
        m_w << QStringView(cell.scripted).mid(cell.scriptedFrom, cell.scriptedTo - cell.scriptedFrom);
    }

private:
    void open()
    {
        if (m_open)
            return;
        if (m_any)
            m_w << u',';
        m_w << u'\'';
        m_open = m_any = true;
    }
    void close()
    {
        if (m_open)
            m_w << u'\'';
        m_open = false;
    }

    Writer &m_w;
    bool m_open = false;
    bool m_any = false;
};

// A cell's markup, its attributes in the order the page's setters gave
// them. A cell's own markup may leave its table open (the parser closes
// it at the end of a cell's text); all cells go in by one parse, so each
// closes its table before the next cell opens.
void appendCellMarkup(Pieces &p, const Cell &cell)
{
    p << "<td";
    if (!cell.id.isEmpty()) {
        p << " id=\"";
        p.attribute(cell.id);
        p << "\"";
    }
    if (!cell.className.isEmpty()) {
        p << " class=\"";
        p.attribute(cell.className);
        p << "\"";
    }
    if (cell.padding && cell.fill)
        p << " style=\"padding: 2px; height: 100%; width: 100%;\"";
    else if (cell.padding)
        p << " style=\"padding: 2px;\"";
    else if (cell.fill)
        p << " style=\"height: 100%; width: 100%;\"";
    if (cell.colSpan > 0) {
        p << " colspan=\"";
        p.number(cell.colSpan);
        p << "\"";
    }
    p << ">";
    if (cell.form)
        p.filled(cell);
    else
        p.script(cell.html);
    p << "</table></td>";
}

} // namespace

namespace {

// A value as written for the script string, back as the markup it carries.
void appendUnscripted(QString &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == u'u' && i + 4 < text.size()) {
            out += QChar(char16_t(text.mid(i + 1, 4).toUShort(nullptr, 16)));
            i += 4;
        } else {
            out += next;
        }
    }
}

} // namespace

QString Cell::markup() const
{
    if (!form)
        return html;
    QString out;
    out.reserve(scriptedTo - scriptedFrom);
    appendUnscripted(out, QStringView(scripted).mid(scriptedFrom, scriptedTo - scriptedFrom));
    return out;
}

QString batchScript(const Batch &batch)
{
    // Room for the whole script, so the writer never grows it.
    qsizetype size = 4096;
    for (const Row &row : batch.rows) {
        for (const Cell &cell : row.cells)
            size += cell.html.size() + cell.id.size() + 160 + cell.scriptedTo - cell.scriptedFrom;
    }
    thread_local QString scriptText;
    QString &script = scratchText(scriptText, size + size / 16);
    {
        Writer w(script);
        w << "(function(d){var t=document.getElementById('MainTableCont');if(!t)return false;"
             "var b=t.tBodies.length?t.tBodies[0]:t;"
             "function m(a){return a.join('');}"
             "for(var i=0;i<d.e.length;i++){var o=d.e[i],r=document.getElementById(o.id);if(!r)return false;"
             "if(o.h)r.style.height='100%';r.insertAdjacentHTML('beforeend',m(o.x));}"
             "var n=m(d.n);if(n)b.insertAdjacentHTML('beforeend',n);"
             "if(d.s){var "
             "s=document.getElementById(d.s);if(s)setTimeout(function(){s.scrollIntoView(true);},0);}"
             "else if(document.body){document.body.style.borderWidth='0';}"
             "if(document.body)document.body.classList.add('AlbumPage');"
             "return true;})(";
        // Cells for rows already on the page, then the new rows whole.
        w << "{e:[";
        bool first = true;
        for (const Row &row : batch.rows) {
            if (row.isNew)
                continue;
            if (!first)
                w << u',';
            first = false;
            w << "{id:";
            w.script(row.id);
            if (row.fullHeight)
                w << ",h:1";
            w << ",x:";
            {
                Pieces p(w);
                for (const Cell &cell : row.cells)
                    appendCellMarkup(p, cell);
            }
            w << u'}';
        }
        w << "],n:";
        {
            Pieces p(w);
            for (const Row &row : batch.rows) {
                if (!row.isNew)
                    continue;
                p << "<tr id=\"";
                p.attribute(row.id);
                p << "\" class=\"MainTr\" valign=\"top\"";
                if (row.fullHeight)
                    p << " style=\"height: 100%;\"";
                p << ">";
                for (const Cell &cell : row.cells)
                    appendCellMarkup(p, cell);
                p << "</tr>";
            }
        }
        w << ",s:";
        w.script(batch.scrollRowId);
        w << "})";
    }
    return script;
}

QString staticPage(const QString &skeletonText, const QList<Batch> &batches)
{
    // Rows in order, each with its cells' markup.
    QList<std::pair<QString, QStringList>> rows;
    QList<bool> fullHeight;
    for (const Batch &batch : batches) {
        for (const Row &row : batch.rows) {
            int at = -1;
            if (row.isNew) {
                rows.append({row.id, {}});
                fullHeight.append(false);
                at = int(rows.size()) - 1;
            } else {
                for (int i = 0; i < rows.size(); ++i) {
                    if (rows.at(i).first == row.id)
                        at = i;
                }
                if (at < 0)
                    continue;
            }
            if (row.fullHeight)
                fullHeight[at] = true;
            for (const Cell &cell : row.cells)
                rows[at].second.append(cellMarkup(cell));
        }
    }
    QString body;
    for (int i = 0; i < rows.size(); ++i) {
        body += QStringLiteral("\n<tr id=\"") + Escape::attribute(rows.at(i).first)
            + QStringLiteral("\" class=\"MainTr\" valign=\"top\"")
            + (fullHeight.at(i) ? QStringLiteral(" style=\"height: 100%;\"") : QString()) + QLatin1Char('>');
        for (const QString &cell : rows.at(i).second)
            body += QStringLiteral("\n") + cell;
        body += QStringLiteral("\n</tr>");
    }
    QString page = skeletonText;
    page.replace(
        QStringLiteral("<tbody></tbody>"), QStringLiteral("<tbody>") + body + QStringLiteral("\n</tbody>"));
    return page;
}

Result compose(State &state, const AlbumAnswer &answer, const Input &input)
{
    Result result;
    result.offset = input.offset;
    result.newPage = input.offset == 0;
    bool errorFlag = false;
    if (result.newPage) {
        state.lngCellCount = 0;
        errorFlag = answer.errorFlag;
    }
    const bool allListing = input.currentOwner.isEmpty() || input.currentOwner == QLatin1String("Friends")
        || input.currentOwner == QLatin1String("Pages");

    const bool coloured = input.look.coloured();
    auto nextColour = [&]() -> QString {
        if (!coloured)
            return QString();
        const QString colour = state.strPalette[size_t(state.intPaletteIndex)];
        ++state.intPaletteIndex;
        return colour;
    };

    int counter = 0;
    int n = 0;
    bool messageDrawn = false;
    Row current;
    if (state.lngCellCount == 0) {
        state.intPaletteIndex = 0;
        current.id = QStringLiteral("Row_0");
        current.isNew = true;
        if (!allListing && input.viewType != 5) {
            const QString owner = input.currentOwner;
            const QString name = input.ownerName ? input.ownerName(owner) : QString();
            Cell tagged;
            tagged.className = QStringLiteral("AlbumPhoto");
            tagged.padding = true;
            const QString colour = nextColour();
            tagged.html = taggedCellHtml(
                input.look, colour, owner, name, input.ownerPicture ? input.ownerPicture(owner) : QString());
            current.cells.append(tagged);
            result.cellValues.append(
                {owner, CellValues {owner, name, QStringLiteral(" Tagged Photos of ") + name}});
            state.lngCellCount += 1;
            counter = 1;
        }
        if (errorFlag || (answer.albums.isEmpty() && allListing)) {
            current.fullHeight = true;
            current.cells.append(messageCell(errorFlag ? resourceLimitMessage() : nothingFoundMessage()));
            ++counter;
            state.lngCellCount = 0;
            messageDrawn = true;
        }
    } else {
        n = int((state.lngCellCount + CellsPerRow - 1) / CellsPerRow) - 1;
        current.id = QStringLiteral("Row_%1").arg(n);
    }
    const QString startRow = current.id;
    std::shared_ptr<const CellForm> form;
    qint32 keyOffset = -1;
    result.cellValues.reserve(std::min<qsizetype>(answer.albums.size(), CellsPerAnswer) + 1);
    current.cells.reserve(CellsPerRow + 1);

    // The album cells, one text for the answer, with room for all of them
    // (each value is written in several places).
    thread_local QString cellsText;
    qsizetype cellsSize = 0;
    if (!answer.albums.isEmpty()) {
        form = albumCellForm(input.look);
        qsizetype formSize = 0;
        for (const QString &part : form->partsInScript)
            formSize += part.size();
        qsizetype size = 0;
        for (qsizetype i = 0; i < answer.albums.size() && i <= CellsPerAnswer; ++i) {
            const AlbumEntry &album = answer.albums.at(i);
            size += formSize + 2 * album.xmlSize + 5 * album.link.size() + 9 * album.aid.size()
                + 3 * album.name.size() + 512;
        }
        cellsSize = size;
    }
    QString &scripted = scratchText(cellsText, cellsSize);
    Writer cellWriter(scripted);

    for (const AlbumEntry &album : answer.albums) {
        if (counter >= CellsPerAnswer)
            break;
        keyOffset = result.offset;
        if (state.lngCellCount != 0 && state.lngCellCount % CellsPerRow == 0) {
            result.batch.rows.append(std::move(current));
            current = Row();
            current.cells.reserve(CellsPerRow + 1);
            ++n;
            current.id = QStringLiteral("Row_%1").arg(n);
            current.isNew = true;
        }
        if (state.intPaletteIndex > 13)
            state.intPaletteIndex = 0;
        Cell cell;
        cell.id.reserve(9 + album.aid.size());
        cell.id.append(u"AlbumCell").append(album.aid);
        cell.className = input.isFavourite && input.isFavourite(album.aid) ? QStringLiteral("AlbumPhotoFav")
                                                                           : QStringLiteral("AlbumPhoto");
        const QString owner = input.ownerName ? input.ownerName(album.owner) : QString();
        const QString colour = nextColour();
        cell.form = form;
        writeAlbumCell(cellWriter, cell, *form,
            AlbumValues {
                coloured, colour, album, owner, input.coverAddress ? input.coverAddress(album) : QString()});
        current.cells.append(std::move(cell));
        result.cellValues.append({album.aid, CellValues {album.owner, owner, album.name}});
        state.lngCellCount += 1;
        if (input.viewType != 5)
            ++result.offset;
        if (input.cancelled && input.cancelled())
            break;
        ++counter;
    }

    if (keyOffset >= 0)
        result.pageKey = QString::number(keyOffset);

    // A short page gets one empty cell to keep its few cells at their width.
    if (!errorFlag && !messageDrawn && state.lngCellCount < CellsPerRow) {
        const int inRow = int(state.lngCellCount) - n * CellsPerRow;
        if (inRow < CellsPerRow) {
            Cell filler;
            filler.colSpan = CellsPerRow - inRow;
            current.cells.append(filler);
        }
    }
    result.batch.rows.append(std::move(current));
    cellWriter.finish();
    for (Row &row : result.batch.rows) {
        for (Cell &cell : row.cells) {
            if (cell.form)
                cell.scripted = scripted;
        }
    }
    if (result.offset > 50)
        result.batch.scrollRowId = startRow;
    result.count = state.lngCellCount;
    return result;
}

} // namespace AlbumPage
