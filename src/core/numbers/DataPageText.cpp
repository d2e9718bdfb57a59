/*
 * Builds one text from draw records: a heading with their count, a dashed line, then what a single
 * NumberStats object yields after describing each draw in turn.
 */
#include "core/numbers/DataPageText.h"

#include "core/numbers/NumberStats.h"

namespace numbers {

QString dataPageText(const QList<draws::DrawRecord>& newestFirst)
{
    QString text = QStringLiteral("分析当前开奖数据中最新") + QString::number(newestFirst.size()) +
                   QStringLiteral("条记录，以供参考号码的基本走势范围：\r\n") + QString(80, u'-') +
                   QStringLiteral("\r\n");
    NumberStats stats;
    for (const auto& draw : newestFirst) {
        stats.describeDraw(draw);
        text += stats.text();
    }
    return text;
}

} // namespace numbers
