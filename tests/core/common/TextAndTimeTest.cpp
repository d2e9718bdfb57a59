#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/common/GbkText.h"
#include "core/common/OleDateTime.h"
#include "core/common/Settings.h"

using namespace common;

TEST(GbkText, WidthCountsWideCharactersTwice)
{
    EXPECT_EQ(gbkWidth(u"abc"), 3);
    EXPECT_EQ(gbkWidth(u"乾为天"), 6);
    EXPECT_EQ(gbkWidth(u"▄▄  ▄▄"), 10);
    EXPECT_EQ(gbkWidth(u""), 0);
}

TEST(GbkText, SlicesByBytesWithoutSplittingWideCharacters)
{
    const QString line = QStringLiteral("▄▄▄▄▄ 己巳火父母  ");
    EXPECT_EQ(gbkMid(line, 1, 10), QStringLiteral("▄▄▄▄▄"));
    EXPECT_EQ(gbkMid(line, 12, 10), QStringLiteral("己巳火父母"));
    // A wide character cut in half is left out.
    EXPECT_EQ(gbkMid(line, 13, 4), QStringLiteral("巳"));
    EXPECT_EQ(gbkLeft(u"乾为天", 5), QStringLiteral("乾为"));
    EXPECT_EQ(gbkPadRight(u"乾", 5), QStringLiteral("乾   "));
    EXPECT_EQ(gbkPadRight(u"乾为天", 4), QStringLiteral("乾为天"));
}

TEST(GbkText, ConvertsLegacyEncodingsBothWays)
{
    // "开奖日期" in GB2312.
    const QByteArray gb("\xbf\xaa\xbd\xb1\xc8\xd5\xc6\xda", 8);
    bool ok = false;
    EXPECT_EQ(decodeText(gb, "GB2312", &ok), QStringLiteral("开奖日期"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(decodeFetchedPage(gb), QStringLiteral("开奖日期"));
    EXPECT_EQ(encodeText(u"开奖日期", "GBK"), gb);
    // Bytes that are not GB18030 fall back to the raw bytes.
    const QByteArray broken("\x81", 1);
    EXPECT_EQ(decodeFetchedPage(broken).size(), 1);
}

struct TimeTextCase
{
    const char* name;
    QDateTime moment;
    const char16_t* full;
    const char* drawText;
    const char* storeText;
};

TEST(OleDateTime, WritesTheFullDrawAndStoreTexts)
{
    const TimeTextCase cases[] = {
        {"seconds", QDateTime(QDate(2014, 1, 2), QTime(20, 30, 1)), u"2014年1月2日20时30分1秒", "2014-1-2 20:30:1",
         "2014-1-2-20:30:1"},
        {"no seconds", QDateTime(QDate(2014, 3, 7), QTime(9, 5, 0)), u"2014年3月7日9时5分",
         "2014-3-7 9:5:", "2014-3-7-9:5:0"},
        {"whole hour", QDateTime(QDate(2014, 3, 7), QTime(21, 0, 0)), u"2014年3月7日21时",
         "2014-3-7 21:", "2014-3-7-21:0:0"},
        {"midnight", QDateTime(QDate(2014, 3, 20), QTime(0, 0, 0)), u"2014年3月20日", "2014-3-20 ", "2014-3-20-0:0:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fullDateTimeText(c.moment), QString::fromUtf16(c.full));
        EXPECT_EQ(drawTimeText(c.moment), QString::fromLatin1(c.drawText));
        EXPECT_EQ(formatStoreTime(c.moment), QString::fromLatin1(c.storeText));
        // Every form reads back as the same moment.
        EXPECT_EQ(parseDateTimeText(QString::fromLatin1(c.storeText)), c.moment);
        EXPECT_EQ(parseDateTimeText(QString::fromUtf16(c.full)), c.moment);
    }
}

TEST(OleDateTime, ConvertsDayCountsBothWays)
{
    EXPECT_EQ(fromOleDate(0.0), zeroDateTime());
    EXPECT_EQ(zeroDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    const QDateTime draw(QDate(2003, 2, 23), QTime(20, 30, 1));
    EXPECT_NEAR(toOleDate(draw), 37675.854178240741, 1e-9);
    EXPECT_EQ(fromOleDate(toOleDate(draw)), draw);
    // 1900-01-01 is day 2 (the epoch sits two days before it).
    EXPECT_EQ(toOleDate(QDateTime(QDate(1900, 1, 1), QTime(0, 0))), 2.0);
}

TEST(OleDateTime, DayCountsBeyondTheYearsAreInvalidNotUndefined)
{
    // A database made by another tool may hold any real; none of these may reach the integer casts.
    for (const double days : {1e300, -1e300, OLE_DATE_LIMIT_DAYS + 1, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(days);
        EXPECT_FALSE(isOleDateInRange(days));
        EXPECT_FALSE(fromOleDate(days).isValid());
    }
    EXPECT_EQ(fromOleDate(OLE_DATE_LIMIT_DAYS).date(), QDate(9999, 12, 31));
}

TEST(ChinaStandardTime, IsUtcPlusEightAllYear)
{
    // 02:30 on these days does not exist in Shanghai's 1990 or New York's 2014 local time.
    for (const QDate day : {QDate(1990, 4, 15), QDate(2014, 3, 9), QDate(2014, 7, 1)}) {
        const QDateTime t = chinaStandardTime(day, QTime(2, 30));
        ASSERT_TRUE(t.isValid());
        EXPECT_EQ(t.offsetFromUtc(), 8 * 3600);
        EXPECT_EQ(t.time(), QTime(2, 30));
        EXPECT_EQ(t.toUTC(), QDateTime(day.addDays(-1), QTime(18, 30), Qt::UTC));
    }
    const QDateTime now = chinaStandardNow();
    EXPECT_EQ(now.offsetFromUtc(), 8 * 3600);
    EXPECT_LE(std::abs(now.secsTo(QDateTime::currentDateTimeUtc())), 5);
}

TEST(OleDateTime, RefusesTextsThatAreNoDateTime)
{
    for (const char* text : {"", "2014", "2014-2-30", "2014-1-1-25:0:0", "abc", "1-2-3-4-5-6-7"})
        EXPECT_FALSE(parseDateTimeText(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_EQ(parseDateTimeText(u"：2011年1月4日20时30分01秒"), QDateTime(QDate(2011, 1, 4), QTime(20, 30, 1)));
}

TEST(Settings, OptionsWinOverDefaultsAndJoinUrls)
{
    Settings s;
    QString error;
    const QStringList rest =
        s.takeOptions({QStringLiteral("yaolan"), QStringLiteral("--data-dir"), QStringLiteral("/tmp/x"),
                       QStringLiteral("--product-url=http://127.0.0.1:8080/"), QStringLiteral("report")},
                      &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(rest, (QStringList{QStringLiteral("yaolan"), QStringLiteral("report")}));
    EXPECT_EQ(s.dataRoot, QStringLiteral("/tmp/x"));
    EXPECT_EQ(s.productAddress(QStringLiteral("/help/")), QStringLiteral("http://127.0.0.1:8080/help/"));
    EXPECT_EQ(s.accessPassword, QStringLiteral("kqv2041mzt"));

    Settings t;
    t.takeOptions({QStringLiteral("yaolan"), QStringLiteral("--results-url")}, &error);
    EXPECT_FALSE(error.isEmpty());
}

TEST(Settings, DataRootIsTheExecutablesFolderOnlyWhenWritable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString exeDir = dir.filePath(QStringLiteral("bin"));
    const QString xdgData = dir.filePath(QStringLiteral("xdg-data"));
    ASSERT_TRUE(QDir().mkpath(exeDir));
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdgData.toLocal8Bit());

    // A portable copy keeps its data beside itself.
    EXPECT_EQ(defaultDataRoot(exeDir), exeDir);
    // An installed copy (read-only folder, or none) keeps it in the user's data folder.
    QFile::setPermissions(exeDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool readOnly = !QFileInfo(exeDir).isWritable(); // root may write anyway
    if (readOnly) {
        EXPECT_EQ(defaultDataRoot(exeDir), xdgData + QStringLiteral("/yaolan"));
    }
    EXPECT_EQ(defaultDataRoot(dir.filePath(QStringLiteral("missing"))), xdgData + QStringLiteral("/yaolan"));
    EXPECT_EQ(defaultDataRoot(QString()), xdgData + QStringLiteral("/yaolan"));
    QFile::setPermissions(exeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    if (savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedXdg);
}
