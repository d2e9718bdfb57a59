#include <gtest/gtest.h>

#include <QFile>

#include "CliRunner.h"
#include "support/TestEnv.h"

using namespace testsupport;

namespace {

CliRun calendarAt(const QString& moment)
{
    return runCli({QStringLiteral("calendar"), moment});
}

TEST(CalendarCommand, WorkedExampleMoment)
{
    const auto run = calendarAt(QStringLiteral("2014-03-20 10:00:00"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, golden(QStringLiteral("calendar-2014-03-20-10h.txt")));
}

TEST(CalendarCommand, AgreesWithThePublishedAnchors)
{
    QFile anchors(testDataDir() + QStringLiteral("/calendar-anchors.csv"));
    ASSERT_TRUE(anchors.open(QIODevice::ReadOnly));
    anchors.readLine();
    int checked = 0;
    while (!anchors.atEnd()) {
        const QStringList f = QString::fromUtf8(anchors.readLine()).trimmed().split(u',');
        if (f.size() != 10)
            continue;
        SCOPED_TRACE(f[0].toStdString());
        const auto run = calendarAt(f[0]);
        ASSERT_EQ(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
        ASSERT_EQ(lines.size(), 7); // six lines and the final line end
        EXPECT_EQ(lines[0], QStringLiteral("year: %1 %2").arg(f[1], f[5]));
        EXPECT_EQ(lines[1], QStringLiteral("month: %1 %2").arg(f[2], f[6]));
        EXPECT_EQ(lines[2], QStringLiteral("day: %1 %2").arg(f[3], f[7]));
        EXPECT_EQ(lines[3], QStringLiteral("hour: %1 %2").arg(f[4], f[8]));
        EXPECT_EQ(lines[4], QStringLiteral("lunar-day: ") + f[9]);
        ++checked;
    }
    EXPECT_GE(checked, 39);
}

TEST(CalendarCommand, OutsideTheRangePillarsAreDashes)
{
    const auto run = calendarAt(QStringLiteral("1901-02-18 12:00:00"));
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QByteArray("year: - 0\nmonth: - 0\nday: - 0\nhour: - 0\nlunar-day: 0\nvoid: "
                                  "\xe6\x88\x8c\xe4\xba\xa5\n")); // 戌亥: day number 0
}

TEST(CalendarCommand, RefusesMalformedMoments)
{
    for (const char* text : {"2014-3-20 10:00:00", "2014-02-30 10:00:00", "2014-03-20", "2014-03-20 24:00:00",
                             "2014-03-20T10:00:00", "yesterday", ""}) {
        SCOPED_TRACE(text);
        const auto run = calendarAt(QString::fromUtf8(text));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.errText().startsWith(QStringLiteral("日期时间不正确"))) << run.err.toStdString();
    }
    EXPECT_EQ(runCli({QStringLiteral("calendar")}).exitCode, 2);
}

TEST(CalendarCommand, MomentsAreChinaStandardTimeWhateverTheMachinesZone)
{
    // Wall-clock moments that fall into a daylight-saving gap of the machine's zone (China itself kept
    // daylight saving from 1986 to 1991) are still real moments of China Standard Time.
    struct ZoneCase
    {
        const char* zone;
        const char* moment;
    };
    const ZoneCase cases[] = {
        {"Asia/Shanghai", "1990-04-15 02:30:00"},
        {"America/New_York", "2014-03-09 02:30:00"},
        {"Europe/Berlin", "2014-03-30 02:30:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const QString moment = QString::fromUtf8(c.moment);
        const auto inZone = runCli({QStringLiteral("calendar"), moment}, {}, QString::fromUtf8(c.zone));
        const auto inUtc = runCli({QStringLiteral("calendar"), moment}, {}, QStringLiteral("UTC"));
        ASSERT_EQ(inZone.exitCode, 0) << inZone.err.toStdString();
        EXPECT_EQ(inZone.out, inUtc.out);
        EXPECT_TRUE(inZone.out.contains("hour: ")) << inZone.out.toStdString();
    }
}

} // namespace
