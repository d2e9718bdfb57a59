#include <gtest/gtest.h>

#include "core/prize/PrizeChecker.h"

using namespace Qt::Literals::StringLiterals;
using prize::PrizeChecker;

namespace {

const QString kReds = u"01 05 12 20 23 31"_s;
const QString kBlue = u"07"_s;

struct LineCase
{
    const char* name;
    const char* line;
    const char16_t* expectedLabels; ///< the labels of the appended lines, in order, each followed by the line
};

const LineCase kLines[] = {
    {"six reds and the blue: every tier", "01 05 12 20 23 31|07", u"一等奖:二等奖:三等奖:四等奖:五等奖:六等奖:"},
    {"six reds, blue missed", "01 05 12 20 23 31|08", u"二等奖:"},
    {"five reds and the blue", "01 05 12 20 23 02|07", u"三等奖:"},
    {"five reds, blue missed", "01 05 12 20 23 02|08", u"四等奖:"},
    {"four reds and the blue", "01 05 12 20 02 03|07", u"四等奖:"},
    {"four reds, blue missed", "01 05 12 20 02 03|08", u"五等奖:"},
    {"three reds and the blue", "01 05 12 02 03 04|07", u"五等奖:"},
    {"three reds, blue missed", "01 05 12 02 03 04|08", u""},
    {"two reds and the blue", "01 05 02 03 04 06|07", u"六等奖:"},
    {"no red, the blue", "02 03 04 06 07 08|07", u"六等奖:"},
    {"no red, no blue", "02 03 04 06 07 08|08", u""},
    {"blue written ' 7' is not 07", "01 05 12 20 23 31| 7", u"二等奖:"},
    {"single digits found as substrings", "1 5 2 0 3 31|08", u"二等奖:"},
    {"seven found reds win nothing", "01 05 12 20 23 31 1|07", u""},
    {"reds separated by commas", "01,05,12,20,23,31+08", u"二等奖:"},
    {"not a bet line: no separator", "01 05 12 20 23 3107", u""},
    {"not a bet line: a heading", "红球 蓝球", u""},
    {"not a bet line: letters", "01 05 12 20 23 ab|07", u""},
    {"not a bet line: too short", "|07", u""},
};

/// The expected result text: each label, then the line, then CR LF.
QString expectedFor(const LineCase& c)
{
    const QString labels = QString::fromUtf16(c.expectedLabels);
    QString out;
    for (qsizetype i = 0; i < labels.size(); i += 4)
        out += labels.mid(i, 4) + QString::fromLatin1(c.line) + u"\r\n"_s;
    return out;
}

} // namespace

TEST(PrizeChecker, ListsEachBetUnderTheTiersItWins)
{
    for (const auto& c : kLines) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrizeChecker::checkBets(kReds, kBlue, QString::fromLatin1(c.line) + u"\r\n"_s), expectedFor(c));
    }
}

TEST(PrizeChecker, TierTableRowByRow)
{
    const auto tiers = [](bool blueHit, int c) {
        const auto t = prize::tiersFor(blueHit, c);
        return std::vector<int>(t.begin(), t.end());
    };
    const std::vector<int> withBlue[9] = {{6}, {6}, {6}, {5}, {4}, {3}, {1, 2, 3, 4, 5, 6}, {}, {}};
    const std::vector<int> withoutBlue[9] = {{}, {}, {}, {}, {5}, {4}, {2}, {}, {}};
    for (int c = 0; c <= 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(tiers(true, c), withBlue[c]);
        EXPECT_EQ(tiers(false, c), withoutBlue[c]);
    }
    EXPECT_EQ(prize::tierLabel(1), u"一等奖:"_s);
    EXPECT_EQ(prize::tierLabel(6), u"六等奖:"_s);
    EXPECT_TRUE(prize::tierLabel(7).isEmpty());
}

TEST(PrizeChecker, CountsEveryElementFoundAnywhere)
{
    EXPECT_EQ(prize::countMatches(kReds, {u"1"_s}), 1);
    EXPECT_EQ(prize::countMatches(kReds, {u"05"_s, u"05"_s}), 2); // each element on its own
    EXPECT_EQ(prize::countMatches(kReds, {u"02"_s, u"13"_s, u"21"_s}), 0);
    EXPECT_EQ(prize::countMatches(kReds, {u"0"_s, u"3"_s, u"2 2"_s, u"4"_s}), 3); // "2 2" lies across "12 20"
    EXPECT_EQ(prize::countMatches(kReds, {}), 0);
}

TEST(PrizeChecker, ChecksAWholeTextInItsOrder)
{
    // Two heading lines, comma bets, a note, bare LF line ends and a last line without any.
    const QString text = u"模拟选号方案\r\n红球,蓝球\r\n01,05,12,20,23,31+07\r\n\r\n02,03,04,06,07,08|07\n"
                         u"01 05 12 20 02 03|08\r\n注：仅供参考\r\n01 05 12 20 23 02|07"_s;
    EXPECT_EQ(PrizeChecker::checkBets(kReds, kBlue, text),
              u"一等奖:01,05,12,20,23,31+07\r\n二等奖:01,05,12,20,23,31+07\r\n三等奖:01,05,12,20,23,31+07\r\n"
              u"四等奖:01,05,12,20,23,31+07\r\n五等奖:01,05,12,20,23,31+07\r\n六等奖:01,05,12,20,23,31+07\r\n"
              u"六等奖:02,03,04,06,07,08|07\r\n五等奖:01 05 12 20 02 03|08\r\n三等奖:01 05 12 20 23 02|07\r\n"_s);
    EXPECT_TRUE(PrizeChecker::checkBets(kReds, kBlue, u""_s).isEmpty());
}

TEST(PrizeChecker, PiecesOfAnySizeGiveTheSameResult)
{
    QString text;
    for (int i = 1; i <= 33; ++i)
        text += u"01 05 12 20 %1 31|%2\r\n"_s.arg(i, 2, 10, QLatin1Char('0')).arg(i % 16 + 1, 2, 10, QLatin1Char('0'));
    text += u"01 05 12 20 23 31|07"_s; // no line end
    const QByteArray utf8 = text.toUtf8();
    const QString whole = PrizeChecker::checkBets(kReds, kBlue, text);
    ASSERT_FALSE(whole.isEmpty());
    for (qsizetype piece = 1; piece <= 45; ++piece) {
        SCOPED_TRACE(piece);
        PrizeChecker checker(kReds, kBlue);
        for (qsizetype pos = 0; pos < utf8.size(); pos += piece)
            checker.feed({utf8.constData() + pos, static_cast<std::size_t>(std::min(piece, utf8.size() - pos))});
        checker.finish();
        EXPECT_EQ(QString::fromUtf8(checker.results()), whole);
        EXPECT_EQ(checker.betLines(), 34u);
    }
}

TEST(PrizeChecker, KeepsAtMostTheLimitAndCountsTheRest)
{
    // One bet with six reds and the blue (six lines), then four that win once each.
    const QString text = u"01 05 12 20 23 31|07\r\n02 03 04 06 07 08|07\r\n02 03 04 06 07 09|07\r\n"
                         u"02 03 04 06 07 10|07\r\n02 03 04 06 07 11|07\r\n"_s;
    PrizeChecker checker(kReds, kBlue);
    checker.setResultLineLimit(7);
    checker.checkText(text);
    EXPECT_EQ(checker.winningBets(), 5u);
    EXPECT_EQ(checker.resultLines(), 10u);
    EXPECT_EQ(checker.omittedLines(), 3u);
    const QString all = PrizeChecker::checkBets(kReds, kBlue, text);
    const QString firstSeven = all.section(u"\r\n"_s, 0, 6) + u"\r\n"_s;
    EXPECT_EQ(checker.resultText(), firstSeven + u"……本次对奖共 5 注中奖、10 行结果，以上只列出前 7 行。\r\n"_s);

    PrizeChecker exact(kReds, kBlue);
    exact.setResultLineLimit(10);
    exact.checkText(text);
    EXPECT_EQ(exact.resultText(), all); // nothing left out: no note
}
