/*
 * Converts bytes to and from text layouts and computes HMAC-SHA1 and MD5 digests. Encode() and
 * Decode() pick a layout by format code and leave the work to the helpers above them; the
 * hexadecimal writer and reader must agree on their spacing, because the reader finds the ASCII
 * column by its gap. Failures go through fail() and return an empty result. The HMAC key is the
 * only state: InitHmac() must precede each HmacSha1().
 */
#include "foundation/hs1.h"

#include <cerrno>

#include <QByteArrayList>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace {

// Codes with the top bit set become negative: 0x8004D302 turns into -2147167486. Test for failure
// with "not 0", as Hs1Error::isError() does, not with "greater than 0".
constexpr qint32 errorNumber(quint32 code)
{
    return static_cast<qint32>(code);
}

void fail(Hs1Error *error, quint32 code, const char *source, const QString &description)
{
    // Success leaves *error untouched, so a caller that reuses an Hs1Error must reset it before
    // the next call.
    if (error)
        *error = Hs1Error {errorNumber(code), QString::fromLatin1(source), description};
}

// The failures that the system's conversion reports end with its error number;
// bad input is the one such failure left here.
QString withSystemError(const char *description)
{
    return QString::fromLatin1(description) + QString::number(EINVAL);
}

const char *lineEnd(int folding)
{
    switch (folding) {
    case hs1::FoldLf:
        return "\n";
    case hs1::FoldNone:
        return "";
    default:
        return "\r\n";
    }
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

QByteArray withoutBlanks(const QByteArray &text)
{
    QByteArray result;
    result.reserve(text.size());
    for (const char ch : text) {
        if (!isBlank(ch))
            result.append(ch);
    }
    return result;
}

QString foldedBase64(const QByteArray &bytes, int folding)
{
    const QByteArray encoded = bytes.toBase64();
    const char *eol = lineEnd(folding);
    if (*eol == '\0')
        return QString::fromLatin1(encoded);
    QByteArray folded;
    // A two-character line end per 64 characters is 1/32 of the length, and the extra 2 cover a
    // shorter last line: 100 characters need 4 and get 3 + 2.
    folded.reserve(encoded.size() + encoded.size() / 32 + 2);
    // 48 bytes fill one line of 64 characters; 49 bytes encode to 68 and give lines of 64 and 4.
    // Empty input yields no line and no line end.
    for (qsizetype at = 0; at < encoded.size(); at += 64) {
        folded.append(encoded.mid(at, 64));
        folded.append(eol);
    }
    return QString::fromLatin1(folded);
}

// A hex dump: 16 bytes to a line (all of them on one line when no line
// break is wanted), an extra blank after the eighth byte, optionally an
// offset in front and an ASCII column three blanks after the widest line.
QString hexLayout(const QByteArray &bytes, bool withAscii, bool withOffsets, int folding)
{
    const char *eol = lineEnd(folding);
    // The minimum of 1 keeps the loop step above zero for empty input.
    const qsizetype perLine = *eol == '\0' ? qMax<qsizetype>(bytes.size(), 1) : 16;
    // Two digits and a blank per byte, less the last blank, plus one extra blank at each group of
    // eight: 16 * 3 - 1 + 15 / 8 = 48.
    const qsizetype fullWidth = perLine * 3 - 1 + (perLine - 1) / 8;
    QByteArray out;
    for (qsizetype offset = 0; offset < bytes.size(); offset += perLine) {
        const qsizetype count = qMin(perLine, bytes.size() - offset);
        QByteArray line;
        if (withOffsets)
            line += QByteArray::number(offset, 16).rightJustified(4, '0') + "    ";
        const qsizetype hexStart = line.size();
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                line += i % 8 == 0 ? "  " : " ";
            line += QByteArray(1, bytes[offset + i]).toHex();
        }
        if (withAscii) {
            // Pads a short line to the full width so the ASCII columns align: 3 bytes take 8
            // characters and get 40 blanks. Measuring from hexStart leaves the offset out of the
            // count.
            line += QByteArray(fullWidth - (line.size() - hexStart), ' ');
            line += "   ";
            for (qsizetype i = 0; i < count; ++i) {
                const char ch = bytes[offset + i];
                line += ch >= 0x20 && ch <= 0x7E ? ch : '.';
            }
        }
        out += line;
        out += eol;
    }
    return QString::fromLatin1(out);
}

bool readHexPair(const QByteArray &text, qsizetype at, char &byte)
{
    if (at + 1 >= text.size())
        return false;
    const auto hexValue = [](char ch) {
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        if (ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
        return -1;
    };
    const int upper = hexValue(text[at]);
    const int lower = hexValue(text[at + 1]);
    if (upper < 0 || lower < 0)
        return false;
    byte = char(upper * 16 + lower);
    return true;
}

bool decodeHexLayout(const QByteArray &text, bool withAscii, bool withOffsets, QByteArray &result)
{
    // Splitting at LF alone is enough for CR LF text too, since isBlank() accepts the CR left at
    // the end of a line.
    for (QByteArray line : text.split('\n')) {
        qsizetype at = 0;
        const auto skipBlanks = [&] {
            const qsizetype from = at;
            while (at < line.size() && isBlank(line[at]))
                ++at;
            return at - from;
        };
        skipBlanks();
        if (withOffsets) {
            // The offset is passed over as one word; its digits are not checked.
            while (at < line.size() && !isBlank(line[at]))
                ++at;
            skipBlanks();
        }
        while (at < line.size()) {
            char byte;
            // Each pair must be followed by a blank or the end of the line, so "41 42" is read and
            // "4142" fails. Bytes already appended stay in result, and Decode() discards them.
            if (!readHexPair(line, at, byte) || (at + 2 < line.size() && !isBlank(line[at + 2])))
                return false;
            result.append(byte);
            at += 2;
            // Three blanks or more part the bytes from the ASCII column.
            if (skipBlanks() >= 3 && withAscii)
                break;
        }
    }
    return true;
}

} // namespace

QString hs1::Encode(const QByteArray &Bytes, int Format, int Folding) const
{
    switch (Format) {
    case FormatBase64:
        return foldedBase64(Bytes, Folding);
    case FormatHex:
        return hexLayout(Bytes, false, false, Folding);
    case FormatHexAscii:
        return hexLayout(Bytes, true, false, Folding);
    case FormatHexAddr:
        return hexLayout(Bytes, false, true, Folding);
    case FormatHexAsciiAddr:
        return hexLayout(Bytes, true, true, Folding);
    case FormatHexRaw:
        // Folding has no effect on this format.
        return QString::fromLatin1(Bytes.toHex().toUpper());
    default: {
        const QString eol = QString::fromLatin1(lineEnd(Folding));
        // With FoldNone the header, data and footer run together on one line; Decode() finds the
        // markers there as well.
        return QStringLiteral("-----BEGIN CERTIFICATE-----") + eol + foldedBase64(Bytes, Folding)
            + QStringLiteral("-----END CERTIFICATE-----") + eol;
    }
    }
}

QByteArray hs1::Decode(const QString &Encoded, int Format, Hs1Error *error) const
{
    QByteArray result;
    bool ok = true;
    // Characters beyond ASCII are refused before the conversion to Latin-1. Text then stays empty,
    // and each branch below carries the false ok through to the error exit.
    for (const QChar ch : Encoded) {
        if (ch.unicode() > 0x7F) {
            ok = false;
            break;
        }
    }
    const QByteArray text = ok ? Encoded.toLatin1() : QByteArray();
    switch (Format) {
    case FormatHex:
    case FormatHexAscii:
    case FormatHexAddr:
    case FormatHexAsciiAddr:
        ok = ok
            && decodeHexLayout(text, Format == FormatHexAscii || Format == FormatHexAsciiAddr,
                Format == FormatHexAddr || Format == FormatHexAsciiAddr, result);
        break;
    case FormatHexRaw: {
        const QByteArray digits = withoutBlanks(text);
        ok = ok && digits.size() % 2 == 0;
        for (qsizetype at = 0; ok && at < digits.size(); at += 2) {
            char byte;
            ok = readHexPair(digits, at, byte);
            result.append(byte);
        }
        break;
    }
    default: {
        QByteArray body = text;
        if (Format != FormatBase64) {
            // Drop the "-----BEGIN ...-----" and "-----END ...-----" markers,
            // on lines of their own or not.
            for (qsizetype open; (open = body.indexOf("-----")) >= 0;) {
                const qsizetype close = body.indexOf("-----", open + 5);
                // For "-----BEGIN CERTIFICATE-----" the closing dashes are at 22, so 22 + 5 - 0 =
                // 27 characters go. A marker without closing dashes takes the rest of the text
                // with it. Each pass removes at least five characters, so the loop ends.
                body.remove(open, close < 0 ? body.size() - open : close + 5 - open);
            }
        }
        auto decoded
            = QByteArray::fromBase64Encoding(withoutBlanks(body), QByteArray::AbortOnBase64DecodingErrors);
        ok = ok && bool(decoded);
        result = std::move(*decoded);
        break;
    }
    }
    if (!ok) {
        fail(error, 0x8004D302, "HS1.Decode",
            withSystemError("Failed to determine decoded length, system error "));
        return {};
    }
    return result;
}

QByteArray hs1::ToUTF8(const QString &Text) const
{
    return Text.toUtf8();
}

QString hs1::FromUTF8(const QByteArray &UTF8, Hs1Error *error) const
{
    // Empty input counts as a failure, so the empty result of ToUTF8() on an empty string does not
    // convert back without an error. Malformed sequences are not reported: QString::fromUtf8()
    // substitutes replacement characters.
    if (UTF8.isEmpty()) {
        fail(error, 0x8004D312, "HS1.FromUTF8", withSystemError("Failed to decode string, system error "));
        return {};
    }
    return QString::fromUtf8(UTF8);
}

void hs1::InitHmac(const QByteArray &key)
{
    m_key = key;
    // Kept apart from the key's length, so that an empty key still counts as set.
    m_hasKey = true;
}

QByteArray hs1::HmacSha1(const QByteArray &Data, Hs1Error *error)
{
    if (!m_hasKey) {
        fail(error, 0x8004D322, "HS1.HmacSha1", QStringLiteral("No key set, call InitHmac first"));
        return {};
    }
    const QByteArray digest = QMessageAuthenticationCode::hash(Data, m_key, QCryptographicHash::Sha1);
    // The key is single-use: gone whatever happens.
    m_key.fill('\0');
    m_key.clear();
    m_hasKey = false;
    return digest;
}

QByteArray hs1::MD5(const QByteArray &Data) const
{
    // Returns the 16 raw bytes; use Encode() with FormatHexRaw for the digest as text, which comes
    // out in upper case.
    return QCryptographicHash::hash(Data, QCryptographicHash::Md5);
}
