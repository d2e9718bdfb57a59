#include <gtest/gtest.h>

#include <optional>

#include "core/casting/CastLines.h"

using namespace casting;

TEST(CastLines, TossesGiveLinesBottomFirstAndMovingPositions)
{
    // Backs per toss: 0 old yin, 1 young yang, 2 young yin, 3 old yang, 3, 2.
    const int backs[] = {0, 1, 2, 3, 3, 2};
    QString code;
    QList<int> moving;
    for (int i = 0; i < 6; ++i)
        recordToss(code, moving, i + 1, backs[i]);
    EXPECT_EQ(code, QStringLiteral("212112"));
    EXPECT_EQ(moving, QList<int>({1, 4, 5}));
}

TEST(CastLines, ManualChoicesKeepEachMovingLineOnceInTheOrderChosen)
{
    struct Step
    {
        int line;
        std::optional<int> backs;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        const char* lines; ///< castLines joined, "-" for an empty line
        QList<int> moving;
    };
    const Case cases[] = {
        {"old yang twice on line 3", {{3, 3}, {3, 3}}, "--1---", {3}},
        {"old yin, then young yin on line 3", {{3, 0}, {3, 2}}, "--2---", {}},
        {"six lines", {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 0}, {6, 2}}, "121122", {3, 5}},
        {"moving lines in the order chosen", {{5, 0}, {2, 3}, {5, 3}}, "-1--1-", {5, 2}},
        {"a cleared line leaves the moving lines", {{4, 0}, {1, 3}, {4, std::nullopt}}, "1-----", {1}},
        {"a line outside 1..6 changes nothing", {{7, 3}, {0, 0}}, "------", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines(6, QString());
        QList<int> moving;
        for (const Step& s : c.steps)
            setManualLine(lines, moving, s.line, s.backs);
        QString joined;
        for (const QString& l : lines)
            joined += l.isEmpty() ? QStringLiteral("-") : l;
        EXPECT_EQ(joined, QString::fromLatin1(c.lines));
        EXPECT_EQ(moving, c.moving);
    }
}

TEST(CastLines, RemoveMovingLineDeletesOnlyTheFirstOccurrence)
{
    QList<int> moving = {2, 5, 2};
    removeMovingLine(moving, 2);
    EXPECT_EQ(moving, QList<int>({5, 2}));
    removeMovingLine(moving, 4);
    EXPECT_EQ(moving, QList<int>({5, 2}));
    EXPECT_TRUE(hasMovingLine(moving, 5));
    EXPECT_FALSE(hasMovingLine(moving, 4));
}
