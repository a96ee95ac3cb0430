#include "sharing/OAuthSignature.h"

#include <algorithm>

#include "foundation/hs1.h"
#include "foundation/modMain.h"

namespace OAuthSignature {

QString encode(const QString &text)
{
    // The program's OAuthUrlEncode escapes "~" and works on single bytes: fed
    // the UTF-8 bytes it writes each of them once, and only the tilde, which
    // the RFC leaves unreserved, needs taking back.
    QString encoded = OAuthUrlEncode(ToUtf8ByteString(text));
    encoded.replace(QLatin1String("%7E"), QLatin1String("~"));
    return encoded;
}

QString normalizedParameters(const Parameters &parameters)
{
    QList<QPair<QString, QString>> encoded;
    encoded.reserve(parameters.size());
    for (const auto &[name, value] : parameters)
        encoded.append({encode(name), encode(value)});
    std::sort(encoded.begin(), encoded.end());
    QStringList pairs;
    pairs.reserve(encoded.size());
    for (const auto &[name, value] : encoded)
        pairs << name + QLatin1Char('=') + value;
    return pairs.join(QLatin1Char('&'));
}

QString baseString(const QString &method, const QString &baseUrl, const Parameters &parameters)
{
    return method.toUpper() + QLatin1Char('&') + encode(baseUrl) + QLatin1Char('&')
        + encode(normalizedParameters(parameters));
}

QString sign(const QString &baseString, const QString &consumerSecret, const QString &tokenSecret)
{
    hs1 crypto;
    crypto.InitHmac(crypto.ToUTF8(encode(consumerSecret) + QLatin1Char('&') + encode(tokenSecret)));
    return crypto.Encode(crypto.HmacSha1(crypto.ToUTF8(baseString)), hs1::FormatBase64, hs1::FoldNone);
}

} // namespace OAuthSignature
