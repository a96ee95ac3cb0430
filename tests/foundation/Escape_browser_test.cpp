#include "foundation/Escape.h"
#include "platform/BrowserHost.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

// The engine reads each script string back as the very text that went in,
// whatever quotes, ends of script, backslashes or line separators it holds.
TEST(EscapeInTheEngine, ScriptStringsReadBackAsTheirText)
{
    platform::BrowserHost host;
    host.resize(200, 100);
    host.show();
    host.navigate(QUrl(QStringLiteral("about:blank")));
    ASSERT_TRUE(host.waitUntilComplete(30000));
    const QString texts[] = {QStringLiteral("O'Brien \"quoted\" </script> \\ \u2028 \u00e9"),
        QStringLiteral("&amp; <!-- --> \r\n\t"), QString()};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<QVariant> quoted = host.evaluate(QStringLiteral("'x' + ") + Escape::scriptString(text), 10000);
        ASSERT_TRUE(quoted.has_value());
        EXPECT_EQ(quoted->toString(), QStringLiteral("x") + text);
        const std::optional<QVariant> inner
            = host.evaluate(QStringLiteral("'x") + Escape::engineScriptText(text) + QLatin1Char('\''), 10000);
        ASSERT_TRUE(inner.has_value());
        EXPECT_EQ(inner->toString(), QStringLiteral("x") + text);
    }
}

} // namespace
