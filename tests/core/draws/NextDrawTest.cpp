#include <gtest/gtest.h>

#include "core/common/OleDateTime.h"
#include "core/draws/NextDraw.h"

using namespace Qt::Literals::StringLiterals;
using draws::NextDraw;

namespace {

draws::DrawRecord newest(const QString& issue, const QDate& date)
{
    draws::DrawRecord d;
    d.id = 1;
    d.qihao = issue;
    d.riqi = common::toOleDate(QDateTime(date, QTime(21, 30)));
    d.hong = u"01 02 03 04 05 06"_s;
    d.lan = u"07"_s;
    return d;
}

struct NextCase
{
    const char* name;
    const char* newestIssue;
    QDate newestDate;
    QDateTime now; ///< China Standard Time
    const char* issue;
    QDate day;
    qint64 secondsToClose;
    int missing;
    const char* shortText;
};

const QDate kTue(2026, 12, 15);
const QDate kThu(2026, 12, 17);
const QDate kSun(2026, 12, 20);

const NextCase kCases[] = {
    {"Thursday a minute before the sales close", "2026145", kTue, common::chinaStandardTime(kThu, QTime(19, 59)),
     "2026146", kThu, 60, 0, "下期第2026146期 12-17（周四）21:15开奖，距停售1分"},
    {"Thursday 20:00: sales closed, the draw still to come", "2026145", kTue,
     common::chinaStandardTime(kThu, QTime(20, 0)), "2026146", kThu, 0, 0,
     "下期第2026146期 12-17（周四）21:15开奖，已停售"},
    {"Thursday 21:15: drawn, not stored yet", "2026145", kTue, common::chinaStandardTime(kThu, QTime(21, 15)),
     "2026147", kSun, 2 * 86400 + 22 * 3600 + 45 * 60, 1,
     "下期第2026147期 12-20（周日）21:15开奖，距停售2天22小时45分"},
    {"Thursday 21:15 with the draw stored", "2026146", kThu, common::chinaStandardTime(kThu, QTime(21, 15)), "2026147",
     kSun, 2 * 86400 + 22 * 3600 + 45 * 60, 0, "下期第2026147期 12-20（周日）21:15开奖，距停售2天22小时45分"},
    {"Sunday just after midnight", "2026146", kThu, common::chinaStandardTime(kSun, QTime(0, 30)), "2026147", kSun,
     19 * 3600 + 30 * 60, 0, "下期第2026147期 12-20（周日）21:15开奖，距停售19小时30分"},
    {"after the year's last draw the next is the new year's 001", "2026152", QDate(2026, 12, 31),
     common::chinaStandardTime(QDate(2027, 1, 1), QTime(10, 0)), "2027001", QDate(2027, 1, 3), 2 * 86400 + 10 * 3600, 0,
     "下期第2027001期 01-03（周日）21:15开奖，距停售2天10小时0分"},
    {"the year's last draw missed: the new year's issue still follows it", "2026151", QDate(2026, 12, 29),
     common::chinaStandardTime(QDate(2027, 1, 1), QTime(10, 0)), "2027001", QDate(2027, 1, 3), 2 * 86400 + 10 * 3600, 1,
     "下期第2027001期 01-03（周日）21:15开奖，距停售2天10小时0分"},
    {"four months behind", "2026096", QDate(2026, 8, 20), common::chinaStandardTime(QDate(2026, 12, 14), QTime(9, 0)),
     "2026146", kTue, 35 * 3600, 49, "下期第2026146期 12-15（周二）21:15开奖，距停售1天11小时0分"},
};

} // namespace

TEST(NextDraw, IssueDayCloseAndMissingAtTheEdges)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto n = NextDraw::at(newest(QString::fromLatin1(c.newestIssue), c.newestDate), c.now);
        EXPECT_EQ(n.issue, QString::fromLatin1(c.issue));
        EXPECT_EQ(n.day, c.day);
        EXPECT_EQ(std::max<qint64>(n.secondsToClose, 0), c.secondsToClose);
        EXPECT_EQ(n.missing, c.missing);
        EXPECT_EQ(n.isBehind(), c.missing > 0);
        EXPECT_EQ(n.shortText(), QString::fromUtf8(c.shortText));
    }
}

TEST(NextDraw, DataTextSaysPlainlyWhenTheHistoryIsBehind)
{
    const auto behind = NextDraw::at(newest(u"2026096"_s, QDate(2026, 8, 20)),
                                     common::chinaStandardTime(QDate(2026, 12, 14), QTime(9, 0)));
    EXPECT_EQ(behind.dataText(), u"数据截至第2026096期（2026-08-20），已落后49期，请更新开奖数据"_s);
    EXPECT_EQ(behind.endsAtText(), u"基于截至第2026096期（2026-08-20）的开奖数据，落后49期"_s);
    EXPECT_EQ(behind.nextText(), u"下期 第2026146期 12月15日（周二）21:15开奖，距20:00停售还有1天11小时0分"_s);

    const auto current = NextDraw::at(newest(u"2026146"_s, kThu), common::chinaStandardTime(kThu, QTime(22, 0)));
    EXPECT_EQ(current.dataText(), u"数据截至第2026146期（2026-12-17）"_s);

    const auto none = NextDraw::at({}, common::chinaStandardTime(kThu, QTime(22, 0)));
    EXPECT_FALSE(none.hasHistory());
    EXPECT_TRUE(none.issue.isEmpty());
    EXPECT_EQ(none.day, kSun);
    EXPECT_EQ(none.dataText(), u"还没有开奖数据"_s);
}

TEST(NextDraw, DurationText)
{
    EXPECT_EQ(NextDraw::durationText(59), u"不到1分"_s);
    EXPECT_EQ(NextDraw::durationText(60), u"1分"_s);
    EXPECT_EQ(NextDraw::durationText(3600), u"1小时0分"_s);
    EXPECT_EQ(NextDraw::durationText(86400 + 61), u"1天0小时1分"_s);
}
