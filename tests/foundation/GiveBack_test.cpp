/*
 * Checks that a GiveBack guard runs its function once when its scope ends, or earlier on now(),
 * and not at all after handOver(). The first test counts the calls for each way out, the second
 * records their order.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/GiveBack.h"

// Each way out of a scope gives back exactly once, or not at all once handed over.
TEST(GiveBack, GivesBackOnceWhicheverWayTheScopeEnds)
{
    struct Case {
        const char *name;
        void (*leave)(GiveBack &);
        int expected;
    };
    const Case cases[] = {
        {"scope end", [](GiveBack &) {}, 1},
        {"early, then scope end", [](GiveBack &guard) { guard.now(); }, 1},
        {"early twice", [](GiveBack &guard) { guard.now(); guard.now(); }, 1},
        {"handed over", [](GiveBack &guard) { guard.handOver(); }, 0},
        {"given back, then handed over", [](GiveBack &guard) { guard.now(); guard.handOver(); }, 1},
    };
    for (const Case &c : cases) {
        int given = 0;
        {
            // The inner scope makes the guard's destructor run before the count is compared.
            GiveBack guard([&given] { ++given; });
            c.leave(guard);
        }
        EXPECT_EQ(given, c.expected) << c.name;
    }
}

TEST(GiveBack, EarlyGiveBackComesBeforeWhatFollows)
{
    QStringList order;
    {
        GiveBack guard([&order] { order << QStringLiteral("give back"); });
        guard.now();
        order << QStringLiteral("notice");
    }
    // One "give back" entry also shows that the scope end added no second.
    EXPECT_EQ(order, (QStringList {QStringLiteral("give back"), QStringLiteral("notice")}));
}
