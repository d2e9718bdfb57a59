#include "core/prize/Backtest.h"

#include <bit>
#include <optional>

#include "core/numbers/BetLine.h"
#include "core/numbers/BetList.h"
#include "core/prize/PrizeChecker.h"

namespace prize {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RED_MAX = 33;
constexpr int BLUE_MAX = 16;

struct DrawMasks
{
    quint64 reds = 0;
    int blue = 0;
};

std::optional<DrawMasks> drawOf(const draws::DrawRecord& d)
{
    const auto reds = numbers::readReds(QStringView(d.hong));
    const QString lan = d.lan.trimmed();
    bool ok = false;
    const int blue = lan.size() <= 2 ? lan.toInt(&ok) : 0;
    if (!reds || !ok || blue < 1 || blue > BLUE_MAX)
        return std::nullopt;
    return DrawMasks{reds->mask, blue};
}

} // namespace

int tierOf(int redHits, bool blueHit)
{
    static constexpr int tiers[7][2] = {{0, 6}, {0, 6}, {0, 6}, {0, 5}, {5, 4}, {4, 3}, {2, 1}};
    if (redHits < 0 || redHits > 6)
        return 0;
    return tiers[redHits][blueHit ? 1 : 0];
}

quint64 tierWays(int tier)
{
    quint64 ways = 0;
    for (int k = 0; k <= 6; ++k) {
        const quint64 redSets = numbers::binomial(6, k) * numbers::binomial(RED_MAX - 6, 6 - k);
        if (tierOf(k, true) == tier)
            ways += redSets;
        if (tierOf(k, false) == tier)
            ways += redSets * (BLUE_MAX - 1);
    }
    return tier >= 1 && tier <= 6 ? ways : 0;
}

quint64 fixedPrizeYuan(int tier)
{
    switch (tier) {
    case 3:
        return 3000;
    case 4:
        return 200;
    case 5:
        return 10;
    case 6:
        return 5;
    default:
        return 0;
    }
}

QString oddsText(int tier)
{
    const quint64 ways = tierWays(tier);
    if (ways == 0)
        return {};
    const QString fraction = QString::number(ways) + u'/' + QString::number(ALL_OUTCOMES);
    if (ways == 1)
        return fraction;
    return fraction + u" ≈ 1/" + QString::number(static_cast<double>(ALL_OUTCOMES) / static_cast<double>(ways), 'f', 1);
}

void BacktestBets::addLine(std::string_view line)
{
    // The program's one reading of a bet line; the blue counts when it is written as two digits 01..16,
    // as the prize check compares it with the drawn blue exactly as written.
    const auto bet = numbers::BetLine::read(line);
    if (!bet)
        return;
    const std::string_view blue = bet->blue;
    const bool twoDigits = blue.size() == 2 && blue[0] >= '0' && blue[0] <= '9' && blue[1] >= '0' && blue[1] <= '9';
    const int b = twoDigits ? (blue[0] - '0') * 10 + (blue[1] - '0') : 0;
    if (b < 1 || b > BLUE_MAX) {
        ++unusableLines;
        return;
    }
    reds.push_back(bet->reds.mask);
    blues.push_back(static_cast<quint8>(b));
}

void BacktestBets::addText(std::string_view utf8)
{
    while (!utf8.empty()) {
        const auto lf = utf8.find('\n');
        std::string_view line = utf8.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        addLine(line);
        if (lf == std::string_view::npos)
            break;
        utf8.remove_prefix(lf + 1);
    }
}

void BacktestBets::feed(std::string_view piece)
{
    const auto lastLf = piece.rfind('\n');
    if (lastLf == std::string_view::npos) {
        m_pending.append(piece.data(), static_cast<qsizetype>(piece.size()));
        return;
    }
    if (!m_pending.isEmpty()) {
        const auto firstLf = piece.find('\n');
        m_pending.append(piece.data(), static_cast<qsizetype>(firstLf + 1));
        addText(std::string_view(m_pending.constData(), static_cast<std::size_t>(m_pending.size())));
        m_pending.clear();
        piece.remove_prefix(firstLf + 1);
        if (piece.empty())
            return;
    }
    const auto end = piece.rfind('\n') + 1;
    addText(piece.substr(0, end));
    m_pending.append(piece.data() + end, static_cast<qsizetype>(piece.size() - end));
}

void BacktestBets::finish()
{
    addText(std::string_view(m_pending.constData(), static_cast<std::size_t>(m_pending.size())));
    m_pending.clear();
}

BacktestBets BacktestBets::fromText(const QString& text)
{
    BacktestBets bets;
    const QByteArray utf8 = text.toUtf8();
    bets.addText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return bets;
}

quint64 BacktestSummary::fixedPrizesYuan() const
{
    quint64 sum = 0;
    for (int t = 3; t <= 6; ++t)
        sum += wins[static_cast<std::size_t>(t)] * fixedPrizeYuan(t);
    return sum;
}

double BacktestSummary::returnPercent() const
{
    const quint64 cost = costYuan();
    return cost == 0 ? 0.0 : 100.0 * static_cast<double>(fixedPrizesYuan()) / static_cast<double>(cost);
}

double BacktestSummary::expectedWins(int tier) const
{
    return static_cast<double>(bets) * draws * static_cast<double>(tierWays(tier)) / static_cast<double>(ALL_OUTCOMES);
}

QString BacktestSummary::rangeText() const
{
    if (draws == 0)
        return u"回测范围内没有开奖数据。\n"_s;
    return u"回测范围:第" + firstIssue + u"期至第" + lastIssue + u"期,共" + QString::number(draws) + u"期;每期投注" +
           QString::number(bets) + u"注。\n";
}

QStringList BacktestSummary::tableHeadings()
{
    return {u"奖级"_s, u"中奖注次"_s, u"单注中奖概率"_s, u"随机期望注次"_s, u"单注奖金"_s};
}

QStringList BacktestSummary::tierRow(int tier) const
{
    return {tierLabel(tier).chopped(1), QString::number(wins[static_cast<std::size_t>(tier)]), oddsText(tier),
            QString::number(expectedWins(tier), 'f', 2),
            fixedPrizeYuan(tier) ? QString::number(fixedPrizeYuan(tier)) + u"元" : u"浮动"_s};
}

QString BacktestSummary::totalsText() const
{
    QString out = u"投入:" + QString::number(costYuan()) + u"元(" +
                  QString::number(bets * static_cast<quint64>(draws)) + u"注次×2元)\n";
    out +=
        u"三至六等奖固定奖金合计:" + QString::number(fixedPrizesYuan()) + u"元(一、二等奖奖金浮动,只计次数,未计入)\n";
    out += u"回报率:" + QString::number(returnPercent(), 'f', 2) + u"%\n";
    if (cancelled)
        out += u"回测已取消,以上为已完成部分。\n"_s;
    return out;
}

QString BacktestSummary::text() const
{
    QString out = rangeText() + tableHeadings().join(u'\t') + u'\n';
    for (int t = 1; t <= 6; ++t)
        out += tierRow(t).join(u'\t') + u'\n';
    return out + totalsText();
}

QList<draws::DrawRecord> newestDraws(const QList<draws::DrawRecord>& oldestFirst, int count)
{
    if (count <= 0)
        return {};
    return oldestFirst.mid(std::max<qsizetype>(0, oldestFirst.size() - count));
}

QList<draws::DrawRecord> drawsBetween(const QList<draws::DrawRecord>& oldestFirst, const QString& from,
                                      const QString& to)
{
    QList<draws::DrawRecord> out;
    for (const auto& d : oldestFirst) {
        if ((from.isEmpty() || d.qihao >= from) && (to.isEmpty() || d.qihao <= to))
            out.append(d);
    }
    return out;
}

BacktestSummary runBacktest(const BacktestBets& bets, const QList<draws::DrawRecord>& draws,
                            const BacktestProgress& progress)
{
    BacktestSummary s;
    s.bets = bets.count();
    const std::size_t n = bets.reds.size();
    const quint64* const reds = bets.reds.data();
    const quint8* const blues = bets.blues.data();
    // Wins by red hits x 2 + blue hit, mapped to tiers once at the end.
    std::array<std::array<quint64, 14>, 4> tallies{};
    const int total = static_cast<int>(draws.size());
    for (int i = 0; i < total; ++i) {
        if (progress && (i & 31) == 0 && !progress(i, total)) {
            s.cancelled = true;
            break;
        }
        const auto drawn = drawOf(draws[i]);
        if (!drawn)
            continue;
        if (s.draws == 0)
            s.firstIssue = draws[i].qihao;
        s.lastIssue = draws[i].qihao;
        ++s.draws;
        const quint64 drawnReds = drawn->reds;
        const auto drawnBlue = static_cast<quint8>(drawn->blue);
        // Four tallies in turn: most bets fall in the same few cells, and one tally would make every
        // increment wait for the one before.
        std::size_t b = 0;
        for (; b + 4 <= n; b += 4) {
            for (std::size_t j = 0; j < 4; ++j)
                ++tallies[j][static_cast<std::size_t>(std::popcount(reds[b + j] & drawnReds) * 2 +
                                                      (blues[b + j] == drawnBlue ? 1 : 0))];
        }
        for (; b < n; ++b)
            ++tallies[0][static_cast<std::size_t>(std::popcount(reds[b] & drawnReds) * 2 +
                                                  (blues[b] == drawnBlue ? 1 : 0))];
    }
    if (progress && !s.cancelled)
        progress(total, total);
    for (int k = 0; k <= 6; ++k) {
        for (int hit = 0; hit <= 1; ++hit)
            for (const auto& tally : tallies)
                s.wins[static_cast<std::size_t>(tierOf(k, hit == 1))] += tally[static_cast<std::size_t>(k * 2 + hit)];
    }
    s.wins[0] = 0;
    return s;
}

} // namespace prize
