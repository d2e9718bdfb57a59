#include "core/numbers/TrendTable.h"

#include <algorithm>

#include "core/draws/DrawStore.h"
#include "core/numbers/RedFeatures.h"

namespace numbers {

QStringList TrendTable::summaryLabels()
{
    return {QStringLiteral("出现次数"), QStringLiteral("平均遗漏"), QStringLiteral("最大遗漏"),
            QStringLiteral("最大连出")};
}

QString TrendTable::ballHeading(int column)
{
    const bool red = column < RED_COLUMNS;
    const int number = red ? column + 1 : column - RED_COLUMNS + 1;
    return (red ? u'r' : u'b') + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

TrendTable TrendTable::compute(const QList<draws::DrawRecord>& oldestFirst, int count)
{
    TrendTable t;
    t.storedDraws = static_cast<int>(oldestFirst.size());
    const int shown = count < 1 ? t.storedDraws : std::min(count, t.storedDraws);
    const int first = t.storedDraws - shown;
    t.rows.reserve(shown);

    std::array<int, BALL_COLUMNS> omission{};
    std::array<int, BALL_COLUMNS> run{};
    auto& s = t.summary;
    for (int d = 0; d < t.storedDraws; ++d) {
        const draws::DrawRecord& draw = oldestFirst[d];
        TrendRow row;
        row.reds = draws::redMaskOf(draw.hong);
        bool ok = false;
        const int blue = draw.lan.trimmed().toInt(&ok);
        row.blue = ok && blue >= 1 && blue <= 16 ? blue : 0;
        for (int c = 0; c < BALL_COLUMNS; ++c) {
            const bool drawn = c < RED_COLUMNS ? (row.reds >> (c + 1)) & 1 : row.blue == c - RED_COLUMNS + 1;
            omission[c] = drawn ? 0 : omission[c] + 1;
        }
        if (d < first)
            continue;
        row.issue = draw.qihao;
        row.riqi = draw.riqi;
        row.cells = omission;
        row.sum = reds::sum(row.reds);
        row.span = reds::span(row.reds);
        row.odd = reds::oddCount(row.reds);
        row.ac = reds::acValue(row.reds);
        for (int c = 0; c < BALL_COLUMNS; ++c) {
            if (omission[c] == 0) {
                ++s[Hits][c];
                s[LongestRun][c] = std::max(s[LongestRun][c], ++run[c]);
            } else {
                run[c] = 0;
                s[LongestOmission][c] = std::max(s[LongestOmission][c], omission[c]);
            }
        }
        t.rows.append(std::move(row));
    }
    for (int c = 0; c < BALL_COLUMNS; ++c)
        s[AverageOmission][c] = (shown - s[Hits][c]) / (s[Hits][c] + 1);
    return t;
}

QString TrendTable::tabSeparated() const
{
    QString out = QStringLiteral("issue");
    for (int c = 0; c < BALL_COLUMNS; ++c)
        out += u'\t' + ballHeading(c);
    out += QStringLiteral("\tsum\tspan\todd\tac\n");
    for (const TrendRow& row : rows) {
        out += row.issue;
        for (const int cell : row.cells)
            out += u'\t' + QString::number(cell);
        out += u'\t' + QString::number(row.sum) + u'\t' + QString::number(row.span) + u'\t' + QString::number(row.odd) +
               u'\t' + QString::number(row.ac) + u'\n';
    }
    const QStringList labels = summaryLabels();
    for (int r = 0; r < SUMMARY_ROWS; ++r) {
        out += labels[r];
        for (const int value : summary[r])
            out += u'\t' + QString::number(value);
        out += QStringLiteral("\t\t\t\t\n");
    }
    return out;
}

} // namespace numbers
