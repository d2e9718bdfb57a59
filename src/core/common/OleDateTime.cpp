#include "core/common/OleDateTime.h"

#include <cmath>

#include <QList>
#include <QTimeZone>

namespace common {

namespace {

const QDate kOleEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

} // namespace

double toOleDate(const QDateTime& dateTime)
{
    const qint64 days = kOleEpoch.daysTo(dateTime.date());
    const int ms = dateTime.time().msecsSinceStartOfDay();
    // Before the epoch the fraction still counts forward from midnight (the OLE convention).
    if (days >= 0)
        return static_cast<double>(days) + ms / kMsPerDay;
    return static_cast<double>(days) - ms / kMsPerDay;
}

bool isOleDateInRange(double days)
{
    return std::isfinite(days) && std::fabs(days) <= OLE_DATE_LIMIT_DAYS;
}

QDateTime fromOleDate(double days)
{
    // Past the limit the casts below would overflow: a stored value is never trusted that far.
    if (!isOleDateInRange(days))
        return {};
    double whole = std::trunc(days);
    double fraction = std::fabs(days - whole);
    qint64 ms = std::llround(fraction * kMsPerDay);
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        ms -= static_cast<qint64>(kMsPerDay);
        whole += days >= 0 ? 1 : -1;
    }
    const QDate date = kOleEpoch.addDays(static_cast<qint64>(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QDateTime chinaStandardTime(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, QTimeZone(CHINA_STANDARD_OFFSET_SECONDS));
}

QDateTime chinaStandardNow()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(CHINA_STANDARD_OFFSET_SECONDS));
}

QDateTime zeroDateTime()
{
    return QDateTime(kOleEpoch, QTime(0, 0, 0));
}

QString fullDateTimeText(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    QString text =
        QString::number(d.year()) + u'年' + QString::number(d.month()) + u'月' + QString::number(d.day()) + u'日';
    if (t.second() != 0)
        text += QString::number(t.hour()) + u'时' + QString::number(t.minute()) + u'分' + QString::number(t.second()) +
                u'秒';
    else if (t.minute() != 0)
        text += QString::number(t.hour()) + u'时' + QString::number(t.minute()) + u'分';
    else if (t.hour() != 0)
        text += QString::number(t.hour()) + u'时';
    return text;
}

QString drawTimeText(const QDateTime& dateTime)
{
    QString text = fullDateTimeText(dateTime);
    text.replace(u'年', u'-');
    text.replace(u'月', u'-');
    text.replace(u'日', u' ');
    text.replace(u'时', u':');
    text.replace(u'分', u':');
    text.remove(u'秒');
    return text;
}

QString formatStoreTime(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    return QString::number(d.year()) + u'-' + QString::number(d.month()) + u'-' + QString::number(d.day()) + u'-' +
           QString::number(t.hour()) + u':' + QString::number(t.minute()) + u':' + QString::number(t.second());
}

std::optional<QDateTime> parseDateTimeText(QStringView text)
{
    QList<int> parts;
    qsizetype i = 0;
    while (i < text.size() && parts.size() < 7) {
        if (!text[i].isDigit() || text[i].unicode() > 0x7f) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() <= 0x7f && j - i < 9)
            ++j;
        parts.append(text.mid(i, j - i).toInt());
        i = j;
    }
    if (parts.size() < 3 || parts.size() > 6)
        return std::nullopt;
    while (parts.size() < 6)
        parts.append(0);
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace common
