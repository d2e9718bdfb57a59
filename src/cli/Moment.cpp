#include "cli/Moment.h"

#include "core/common/OleDateTime.h"

namespace cli {

std::optional<QDateTime> parseMoment(const QString& text)
{
    // The length pins the exact layout (fromString also takes one-digit fields in some forms). Date and
    // time are read apart: read together they would be the machine's local time, where a daylight-saving
    // gap makes some wall-clock moments invalid.
    if (text.size() != 19 || text[10] != u' ')
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), u"yyyy-MM-dd");
    const QTime time = QTime::fromString(text.mid(11), u"HH:mm:ss");
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return common::chinaStandardTime(date, time);
}

QString badMomentMessage(const QString& text)
{
    return QStringLiteral("日期时间不正确，应为 YYYY-MM-DD HH:MM:SS 格式：") + text;
}

} // namespace cli
