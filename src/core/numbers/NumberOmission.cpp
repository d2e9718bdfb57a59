#include "core/numbers/NumberOmission.h"

#include <algorithm>

namespace numbers {

namespace {

/// Walks the history once for one kind of ball.
template <std::size_t N> void fill(std::array<BallOmission, N>& balls, const std::vector<quint64>& masks, int window)
{
    const int total = static_cast<int>(masks.size());
    for (std::size_t i = 0; i < N; ++i) {
        BallOmission& b = balls[i];
        b = BallOmission{static_cast<int>(i) + 1, 0, 0, 0};
        const quint64 bit = quint64(1) << (i + 1);
        int run = 0;
        for (int d = 0; d < total; ++d) {
            if (masks[static_cast<std::size_t>(d)] & bit) {
                run = 0;
                if (d >= total - window)
                    ++b.hits;
            } else {
                b.longest = std::max(b.longest, ++run);
            }
        }
        b.current = run;
    }
}

quint64 maskOf(const QString& text, int max)
{
    quint64 mask = 0;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (ok && n >= 1 && n <= max)
            mask |= quint64(1) << n;
    }
    return mask;
}

} // namespace

OmissionTable OmissionTable::compute(const QList<draws::DrawRecord>& oldestFirst, int window)
{
    OmissionTable t;
    t.draws = static_cast<int>(oldestFirst.size());
    t.window = window < 1 ? t.draws : std::min(window, t.draws);
    std::vector<quint64> reds;
    std::vector<quint64> blues;
    reds.reserve(oldestFirst.size());
    blues.reserve(oldestFirst.size());
    for (const auto& d : oldestFirst) {
        reds.push_back(maskOf(d.hong, 33));
        blues.push_back(maskOf(d.lan, 16));
    }
    fill(t.reds, reds, t.window);
    fill(t.blues, blues, t.window);
    return t;
}

QString OmissionTable::tabSeparated() const
{
    QString out = u"球\t号码\t当前遗漏\t最大遗漏\t近" + QString::number(window) + u"期出现次数\n";
    const auto add = [&out](const QString& kind, const BallOmission& b) {
        out += kind + u'\t' + QStringLiteral("%1").arg(b.number, 2, 10, QLatin1Char('0')) + u'\t' +
               QString::number(b.current) + u'\t' + QString::number(b.longest) + u'\t' + QString::number(b.hits) +
               u'\n';
    };
    for (const auto& b : reds)
        add(QStringLiteral("红球"), b);
    for (const auto& b : blues)
        add(QStringLiteral("蓝球"), b);
    return out;
}

} // namespace numbers
