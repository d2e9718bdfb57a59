#include "cli/Moment.h"

namespace cli {

std::optional<QDateTime> parseMoment(const QString& text)
{
    const QDateTime moment = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss");
    // fromString also takes one-digit fields in some forms; the length pins the exact layout.
    if (!moment.isValid() || text.size() != 19)
        return std::nullopt;
    return moment;
}

QString badMomentMessage(const QString& text)
{
    return QStringLiteral("日期时间不正确，应为 YYYY-MM-DD HH:MM:SS 格式：") + text;
}

} // namespace cli
