#include "core/draws/DrawCheck.h"

#include <algorithm>
#include <cmath>

#include <QSet>

namespace draws {

namespace {

/// The value of a two-digit ball text, or 0 when it is not exactly two ASCII digits.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int twoDigitValue(QStringView text)
{
    if (text.size() != 2 || !isAsciiDigit(text[0]) || !isAsciiDigit(text[1]))
        return 0;
    return (text[0].unicode() - '0') * 10 + (text[1].unicode() - '0');
}

} // namespace

bool isWellFormedIssue(QStringView text)
{
    if (text.size() != 7)
        return false;
    return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

bool isWellFormedReds(QStringView text)
{
    // "NN NN NN NN NN NN": 17 characters, spaces at every third place.
    if (text.size() != 17)
        return false;
    quint64 seen = 0;
    for (int i = 0; i < 6; ++i) {
        if (i > 0 && text[i * 3 - 1] != u' ')
            return false;
        const int n = twoDigitValue(text.mid(i * 3, 2));
        if (n < 1 || n > 33 || (seen & (quint64(1) << n)))
            return false;
        seen |= quint64(1) << n;
    }
    return true;
}

bool isWellFormedBlue(QStringView text)
{
    const int n = twoDigitValue(text);
    return n >= 1 && n <= 16;
}

QString drawRecordProblem(const DrawRecord& record)
{
    if (!isWellFormedIssue(record.qihao))
        return QStringLiteral("期号格式错误：") + record.qihao;
    if (!isWellFormedReds(record.hong))
        return QStringLiteral("红球格式错误：") + record.hong;
    if (!isWellFormedBlue(record.lan))
        return QStringLiteral("蓝球格式错误：") + record.lan;
    // Access keeps dates from year 100 to 9999: -657434 .. 2958465 days from 1899-12-30.
    if (!std::isfinite(record.riqi) || record.riqi < -657434.0 || record.riqi >= 2958466.0)
        return QStringLiteral("开奖日期无效");
    return {};
}

common::Result<ImportSummary> checkDraws(const QList<DrawRecord>& rows)
{
    if (rows.isEmpty())
        return common::makeError(QStringLiteral("empty-table"), QStringLiteral("开奖数据表中没有任何记录"));
    QSet<QString> issues;
    QSet<int> ids;
    issues.reserve(rows.size());
    ids.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const DrawRecord& r = rows[i];
        const auto rowLabel = [i] { return QStringLiteral("第 %1 条记录").arg(i + 1); };
        const QString problem = drawRecordProblem(r);
        if (!problem.isEmpty())
            return common::makeError(QStringLiteral("bad-row"), rowLabel() + QStringLiteral("：") + problem);
        if (r.id <= 0 || ids.contains(r.id))
            return common::makeError(QStringLiteral("bad-row"),
                                     rowLabel() + QStringLiteral("：编号无效或重复：") + QString::number(r.id));
        if (issues.contains(r.qihao))
            return common::makeError(QStringLiteral("duplicate-issue"),
                                     rowLabel() + QStringLiteral("：期号重复：") + r.qihao);
        issues.insert(r.qihao);
        ids.insert(r.id);
    }
    return ImportSummary{static_cast<int>(rows.size()), rows.first().qihao, rows.last().qihao};
}

} // namespace draws
