/*
 * Checks hs1 against published HMAC-SHA1 and MD5 vectors, then its Base64, hex and UTF-8
 * conversions in both directions. An HMAC takes two calls in a fixed order: InitHmac sets the key
 * and HmacSha1 uses it up, so each digest needs its own InitHmac. Encode takes a format and a
 * folding, while Decode takes only the format and has to cope with whatever line ends Encode
 * added. Failures are reported through an optional Hs1Error argument, and the object can be used
 * again afterwards.
 */
#include "foundation/hs1.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

namespace {

// Shared by the HMAC and MD5 tables; the MD5 rows leave the key empty because that test never
// reads it. The hex must be in lower case, since it is compared with the output of toHex().
struct DigestCase {
    QByteArray key;
    QByteArray data;
    const char *hex;
};

// The index counts from 0, so adding 1 gives the first row the name Vector1.
std::string vectorName(const ::testing::TestParamInfo<DigestCase> &info)
{
    return "Vector" + std::to_string(info.index + 1);
}

class Hs1HmacVectors : public ::testing::TestWithParam<DigestCase> { };

TEST_P(Hs1HmacVectors, MatchRfc2202)
{
    hs1 crypto;
    crypto.InitHmac(GetParam().key);
    Hs1Error error;
    const QByteArray digest = crypto.HmacSha1(GetParam().data, &error);
    EXPECT_FALSE(error.isError());
    EXPECT_EQ(digest.toHex(), QByteArray(GetParam().hex));
}

// SHA-1 works on blocks of 64 bytes, so the 80-byte keys are the ones that take the path for long
// keys. Each expected digest is 40 hex digits, that is 20 bytes.
INSTANTIATE_TEST_SUITE_P(Rfc2202, Hs1HmacVectors,
    ::testing::Values(
        DigestCase {QByteArray(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        DigestCase {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        DigestCase {
            QByteArray(20, '\xaa'), QByteArray(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        DigestCase {QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
            QByteArray(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        DigestCase {
            QByteArray(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        // Keys longer than a block are hashed first.
        DigestCase {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
            "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        DigestCase {QByteArray(80, '\xaa'),
            "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
            "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"}),
    vectorName);

class Hs1Md5Vectors : public ::testing::TestWithParam<DigestCase> { };

TEST_P(Hs1Md5Vectors, MatchRfc1321)
{
    // MD5 needs no key, so a temporary object without InitHmac is enough.
    EXPECT_EQ(hs1().MD5(GetParam().data).toHex(), QByteArray(GetParam().hex));
}

// The lengths matter: 62 characters plus one padding byte and the 8-byte length make 71, which no
// longer fits a single 64-byte block, and the 80 digits are longer than a block by themselves.
INSTANTIATE_TEST_SUITE_P(Rfc1321, Hs1Md5Vectors,
    ::testing::Values(DigestCase {{}, "", "d41d8cd98f00b204e9800998ecf8427e"},
        DigestCase {{}, "a", "0cc175b9c0f1b6a831c399e269772661"},
        DigestCase {{}, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        DigestCase {{}, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        DigestCase {{}, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        DigestCase {{}, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
            "d174ab98d277d9f5a5611c2c9f419d9f"},
        DigestCase {{}, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a"}),
    vectorName);

TEST(Hs1, KeyServesOneDigestOnly)
{
    hs1 crypto;
    crypto.InitHmac("Jefe");
    Hs1Error error;
    EXPECT_EQ(crypto.HmacSha1("what do ya want for nothing?", &error).size(), 20);
    EXPECT_FALSE(error.isError());

    // The first digest used up the key, so a second call without InitHmac must give an empty
    // result and fill in the error.
    EXPECT_TRUE(crypto.HmacSha1("again", &error).isEmpty());
    // The constant is too large for a signed 32-bit integer, so the cast turns it into the
    // negative number that has the same bits.
    EXPECT_EQ(error.number, qint32(0x8004D322));
    EXPECT_EQ(error.source, QStringLiteral("HS1.HmacSha1"));
    EXPECT_EQ(error.description, QStringLiteral("No key set, call InitHmac first"));

    // Still usable after the failure.
    crypto.InitHmac("Jefe");
    // The same key and data as in the second HMAC vector must give the same digest, so nothing of
    // the failed call may linger.
    EXPECT_EQ(crypto.HmacSha1("what do ya want for nothing?").toHex(),
        QByteArray("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"));
}

TEST(Hs1, SignsAnOAuthRequestAsTheDropboxClientDoes)
{
    // The signing example of the OAuth 1.0 protocol.
    const QString key = QStringLiteral("kd94hf93k423kf44&pfkkdhi9sl3r4s00");
    // An OAuth base string is the method, the address and the sorted parameters, each
    // percent-encoded and joined with "&". Encoding or ordering it differently changes the
    // signature.
    const QString base
        = QStringLiteral("GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_"
                         "key%3Ddpf43f3p2l4k3l03"
                         "%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%26oauth_"
                         "timestamp%3D1191242096"
                         "%26oauth_token%3Dnnch734d00sl2jdk%26oauth_version%3D1.0%26size%3Doriginal");
    hs1 crypto;
    crypto.InitHmac(crypto.ToUTF8(key));
    // FoldNone is needed because the other foldings end even a single short line with a line
    // break, which would become part of the signature.
    const QString signature
        = crypto.Encode(crypto.HmacSha1(crypto.ToUTF8(base)), hs1::FormatBase64, hs1::FoldNone);
    EXPECT_EQ(signature, QStringLiteral("tR3+Ty81lMeYAr/Fid0kMTYa/WM="));
}

// lineEnd is what the folding should put after each line, empty for none. lineLengths counts the
// characters of each line without it.
struct FoldingCase {
    int bytes;
    int folding;
    const char *lineEnd;
    QList<int> lineLengths;
};

class Hs1Base64Folding : public ::testing::TestWithParam<FoldingCase> { };

TEST_P(Hs1Base64Folding, BreaksLinesAsAsked)
{
    const FoldingCase &c = GetParam();
    QByteArray bytes(c.bytes, '\0');
    // The product passes 255 from i = 37 on and is cut to its low byte. The varied bytes make a
    // lost or swapped group visible, which a run of zeros would not.
    for (int i = 0; i < c.bytes; ++i)
        bytes[i] = char(i * 7);
    hs1 crypto;
    const QString encoded = crypto.Encode(bytes, hs1::FormatBase64, c.folding);

    const QString lineEnd = QString::fromLatin1(c.lineEnd);
    // Splitting on an empty separator would cut the text into single characters, so unfolded
    // output is taken as one line.
    QStringList lines = lineEnd.isEmpty() ? QStringList {encoded} : encoded.split(lineEnd);
    if (!lineEnd.isEmpty()) {
        ASSERT_TRUE(encoded.endsWith(lineEnd)) << encoded.toStdString();
        // The last line also ends with a line break, so split leaves an empty piece behind it that
        // is no line.
        lines.removeLast();
    }
    QList<int> lengths;
    for (const QString &line : lines) {
        // Catches a stray half of a line break, such as a carriage return left in output folded
        // with "\n".
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));
        lengths << int(line.size());
    }
    EXPECT_EQ(lengths, c.lineLengths);
    // Qt's own Base64 serves as an independent reference for the content once the line breaks are
    // gone.
    EXPECT_EQ(lines.join(QString()), QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(crypto.Decode(encoded, hs1::FormatBase64), bytes);
}

// Lines hold 64 characters. 48 bytes encode to exactly 64, so no second line may follow. 49 bytes
// give 17 groups of four, 68 characters, split as 64 and 4. The row with folding 7 shows that an
// unlisted value folds like FoldCrLf.
INSTANTIATE_TEST_SUITE_P(Table, Hs1Base64Folding,
    ::testing::Values(FoldingCase {20, hs1::FoldNone, "", {28}},
        FoldingCase {20, hs1::FoldCrLf, "\r\n", {28}}, FoldingCase {20, hs1::FoldLf, "\n", {28}},
        FoldingCase {20, 7, "\r\n", {28}}, FoldingCase {48, hs1::FoldCrLf, "\r\n", {64}},
        FoldingCase {49, hs1::FoldCrLf, "\r\n", {64, 4}}, FoldingCase {100, hs1::FoldLf, "\n", {64, 64, 8}},
        FoldingCase {100, hs1::FoldNone, "", {136}}),
    [](const auto &info) {
        return "Bytes" + std::to_string(info.param.bytes) + "Folding" + std::to_string(info.param.folding);
    });

TEST(Hs1, DigestInBase64IsTwentyEightCharacters)
{
    hs1 crypto;
    crypto.InitHmac("key");
    const QByteArray digest = crypto.HmacSha1("The quick brown fox jumps over the lazy dog");
    const QString unfolded = crypto.Encode(digest, hs1::FormatBase64, hs1::FoldNone);
    // 20 bytes are six groups of three and two bytes over, so they take seven groups of four
    // characters and end in one "=".
    EXPECT_EQ(unfolded, QStringLiteral("3nybhbi3iqa8ino29wqQcBydtNk="));
    EXPECT_EQ(crypto.Encode(digest, hs1::FormatBase64, hs1::FoldCrLf), unfolded + QStringLiteral("\r\n"));
}

TEST(Hs1, DecodeAcceptsBlanksAndRefusesGarbage)
{
    hs1 crypto;
    EXPECT_EQ(crypto.Decode(QStringLiteral("SGVs\r\nbG8g V29y\tbGQ=\r\n"), hs1::FormatBase64),
        QByteArray("Hello World"));
    Hs1Error error;
    // An asterisk is outside the Base64 alphabet. Unlike blanks it is not skipped, and the whole
    // decoding fails instead of returning the part before it.
    EXPECT_TRUE(crypto.Decode(QStringLiteral("SGV*bG8="), hs1::FormatBase64, &error).isEmpty());
    EXPECT_EQ(error.number, qint32(0x8004D302));
    EXPECT_EQ(error.source, QStringLiteral("HS1.Decode"));
    EXPECT_TRUE(
        error.description.startsWith(QStringLiteral("Failed to determine decoded length, system error ")));
}

TEST(Hs1, RawHexIsUpperCaseAndReadsBack)
{
    hs1 crypto;
    const QByteArray bytes = QByteArray::fromHex("00ff10abcdef7f80");
    const QString hex = crypto.Encode(bytes, hs1::FormatHexRaw, hs1::FoldCrLf);
    // FoldCrLf was asked for, yet no line break follows: raw hex comes out as digits alone.
    EXPECT_EQ(hex, QStringLiteral("00FF10ABCDEF7F80"));
    EXPECT_EQ(crypto.Decode(hex, hs1::FormatHexRaw), bytes);
    EXPECT_EQ(crypto.Decode(QStringLiteral("00ff10abcdef7f80"), hs1::FormatHexRaw), bytes);
    Hs1Error error;
    // Three digits leave half a byte over, which is refused with the same error number as bad
    // Base64.
    crypto.Decode(QStringLiteral("0F0"), hs1::FormatHexRaw, &error);
    EXPECT_EQ(error.number, qint32(0x8004D302));
}

TEST(Hs1, EveryLayoutReadsBack)
{
    hs1 crypto;
    QByteArray bytes;
    // 31 is odd, so the first 256 steps give every byte value once. This brings control characters
    // and bytes above 127 into the layouts that also print text.
    for (int i = 0; i < 300; ++i)
        bytes.append(char(i * 31 + 5));
    for (const int format : {1, 2, 3, 4, 6, 9}) {
        for (const int folding : {0, 1, 2}) {
            // Sizes 16 and 17 lie on both sides of a full 16-byte dump row, and 300 needs many
            // rows.
            for (const qsizetype size : {1, 8, 16, 17, 300}) {
                const QByteArray part = bytes.left(size);
                const QString encoded = crypto.Encode(part, format, folding);
                Hs1Error error;
                EXPECT_EQ(crypto.Decode(encoded, format, &error), part)
                    << "format " << format << " folding " << folding << " size " << size << "\n"
                    << encoded.toStdString();
                EXPECT_FALSE(error.isError());
            }
        }
    }
    // The hex column is 48 wide, three characters for each of 16 bytes. "48 69 21" fills 8 of
    // them, so 40 blanks keep the text column in place on a short row.
    EXPECT_EQ(crypto.Encode("Hi!", hs1::FormatHexAsciiAddr, hs1::FoldCrLf),
        QStringLiteral("0000    48 69 21") + QString(48 - 8, QLatin1Char(' '))
            + QStringLiteral("   Hi!\r\n"));
    EXPECT_EQ(crypto.Encode("ab", 9, hs1::FoldLf),
        QStringLiteral("-----BEGIN CERTIFICATE-----\nYWI=\n-----END CERTIFICATE-----\n"));
}

TEST(Hs1, Utf8RoundTrip)
{
    hs1 crypto;
    // The characters take 2, 3 and 4 bytes in UTF-8, and the last one is a surrogate pair in the
    // QString.
    const QString text = QStringLiteral("caf\u00e9 \u20ac \U0001F600");
    const QByteArray utf8 = crypto.ToUTF8(text);
    EXPECT_EQ(utf8, QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
    EXPECT_EQ(crypto.FromUTF8(utf8), text);

    Hs1Error error;
    // Empty input counts as an error here, so an empty result alone does not tell a caller what
    // happened.
    EXPECT_TRUE(crypto.FromUTF8({}, &error).isEmpty());
    EXPECT_EQ(error.number, qint32(0x8004D312));
    EXPECT_EQ(error.source, QStringLiteral("HS1.FromUTF8"));
}

} // namespace
