// The OAuth 1.0 signer against the RFC's own worked example and its encoding rule.
#include <gtest/gtest.h>

#include "sharing/OAuthSignature.h"

// The expected texts are fixed outside the program, so an error shared by the signer and a fake
// service would still show here.
TEST(OAuthSignature, ReproducesTheRfcExample)
{
    // The pairs are out of name order: "size" stands second here but last in the expected base
    // string, so baseString must sort them before joining.
    const OAuthSignature::Parameters parameters {
        {"file", "vacation.jpg"},
        {"size", "original"},
        {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
        {"oauth_token", "nnpp935s01sl7vtp"},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp", "137131202"},
        {"oauth_nonce", "chapoH"},
    };
    const QString base = OAuthSignature::baseString("GET", "http://photos.example.net/photos", parameters);
    EXPECT_EQ(base,
        "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03"
        "%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202"
        "%26oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal");
    // The consumer secret goes before the token secret. Both form the HMAC-SHA1 key, so swapping
    // them gives another signature.
    EXPECT_EQ(OAuthSignature::sign(base, "kd94hf93k423kf44", "pfsferu6ol9j7j98"), "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
}

TEST(OAuthSignature, EncodesTheRfcWay)
{
    // Encoding works on UTF-8 bytes: "€" becomes three triplets, and the emoji, two UTF-16 units
    // in a QString, becomes four. A space is %20, never "+".
    const struct {
        QString plain;
        QString encoded;
    } cases[] = {
        {"a b", "a%20b"},
        {"#%~", "%23%25~"},
        {"-._", "-._"},
        {"/=&+", "%2F%3D%26%2B"},
        {QString::fromUtf8("é€"), "%C3%A9%E2%82%AC"},
        {QString::fromUtf8("😀"), "%F0%9F%98%80"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OAuthSignature::encode(c.plain), c.encoded) << c.plain.toStdString();
}
