#pragma once

#include <QByteArray>
#include <QString>

// A failure of an hs1 member: the numbered error that the member raises,
// with its source ("HS1.HmacSha1", ...) and description.
struct Hs1Error {
    qint32 number = 0;
    QString source;
    QString description;

    bool isError() const { return number != 0; }
};

// Hashing and encoding for request signing: UTF-8 conversion, HMAC-SHA1
// (RFC 2104) with a single-use key, MD5 (RFC 1321), and bytes to and from
// Base64 (RFC 4648, standard alphabet with "=" padding) and hexadecimal
// layouts. A member that fails returns an empty result and, when asked,
// fills *error; the object stays usable.
class hs1 {
public:
    // Format codes of Encode and Decode; any other code is Base64 between
    // certificate header and footer lines.
    enum : int {
        FormatBase64 = 0,
        FormatHex = 1, // bytes as "xx" separated by spaces, 16 to a line
        FormatHexAscii = 2, // the same with an ASCII column
        FormatHexAddr = 3, // the bytes of each line after its offset
        FormatHexAsciiAddr = 4, // offsets, bytes and an ASCII column
        FormatHexRaw = 5, // two upper-case digits per byte, no separators
    };
    // Folding codes of Encode; any other code behaves as FoldCrLf.
    enum : int {
        FoldCrLf = 0, // CR LF after every 64 characters and at the end
        FoldLf = 1, // the same with LF alone
        FoldNone = 2, // no line break at all
    };

    // Never fails: every format can encode any bytes.
    QString Encode(const QByteArray &Bytes, int Format, int Folding) const;
    // Reads text written in the given format; line breaks and blanks
    // between the encoded characters are allowed.
    QByteArray Decode(const QString &Encoded, int Format, Hs1Error *error = nullptr) const;
    QByteArray ToUTF8(const QString &Text) const;
    QString FromUTF8(const QByteArray &UTF8, Hs1Error *error = nullptr) const;
    // Takes the key (any length) for the next HmacSha1 only.
    void InitHmac(const QByteArray &key);
    // The 20-byte digest under the key of the last InitHmac; the key is gone
    // afterwards, so a second digest needs a second InitHmac.
    QByteArray HmacSha1(const QByteArray &Data, Hs1Error *error = nullptr);
    QByteArray MD5(const QByteArray &Data) const;

private:
    QByteArray m_key;
    bool m_hasKey = false;
};
