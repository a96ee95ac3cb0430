#include "foundation/ShortenUrl.h"

#include <string>

#include <QUrl>

#include <pugixml.hpp>

#include "foundation/WholeAnswer.h"
#include "foundation/modMain.h"
#include "platform/HttpRequest.h"
#include "platform/Settings.h"

namespace {

int g_timeLimit = ShortenUrlTimeoutMs;

// The service's answer is a flat report a few levels deep; reading the text
// of an element recurses, so an answer nested past this is refused whole.
constexpr int MaximumDepth = 64;

class DepthCheck : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node &) override
    {
        tooDeep = depth() >= MaximumDepth;
        return !tooDeep;
    }
    bool tooDeep = false;
};

// The text of an element as the service means it: all of its text, nested
// elements and CDATA sections included.
void appendText(const pugi::xml_node &node, std::string &text)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            appendText(child, text);
    }
}

QString requestAddress(const QString &longLink)
{
    QString base = platform::Settings::value(QStringLiteral("Shortener/Base"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/shorten?version=2.0.1&longUrl=") + UrlEncode(longLink)
        + QStringLiteral("&login=") + platform::Settings::value(QStringLiteral("Shortener/Login"))
        + QStringLiteral("&apiKey=") + platform::Settings::value(QStringLiteral("Shortener/ApiKey"))
        + QStringLiteral("&format=xml");
}

} // namespace

int shortenUrlTimeLimit()
{
    return g_timeLimit;
}

void setShortenUrlTimeLimit(int milliseconds)
{
    g_timeLimit = milliseconds;
}

QString ShortenUrl(const QString &longLink)
{
    platform::HttpRequest request;
    request.open(QStringLiteral("GET"), requestAddress(longLink), false);
    request.setTimeout(g_timeLimit);
    // A failed request completes with status 0 and no body, which parses to nothing.
    if (!request.send())
        return longLink;

    const QString shortLink = ShortLinkFromAnswer(request.status(), request.responseBody());
    return shortLink.isEmpty() ? longLink : shortLink;
}

QString ShortLinkFromAnswer(int status, const QByteArray &answer)
{
    // Only a whole answer counts (a refusal's or a cut answer's body is none);
    // then only the element does: the service reports its own errors in a
    // document without one.
    const WholeAnswer::XmlAnswer xml = WholeAnswer::readXml(status, answer);
    if (!xml.whole)
        return {};
    pugi::xml_document &document = *xml.document;
    DepthCheck depth;
    document.traverse(depth);
    if (depth.tooDeep)
        return {};
    const pugi::xpath_node found = document.select_node("//shortUrl");
    if (!found)
        return {};
    std::string text;
    appendText(found.node(), text);
    // An element left empty, or holding anything but a web address, is no
    // link to post.
    const QString shortLink = QString::fromStdString(text).trimmed();
    const QUrl url(shortLink, QUrl::StrictMode);
    const bool web = url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    return web ? shortLink : QString();
}
