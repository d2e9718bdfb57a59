#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "core/draws/DrawRecord.h"

namespace prize {

/// Every outcome of a draw a single bet can meet: C(33, 6) red sets x 16 blues.
inline constexpr quint64 ALL_OUTCOMES = 17'721'088;
/// Price of a single bet in yuan.
inline constexpr quint64 BACKTEST_BET_YUAN = 2;

/// The one tier a single bet wins with `redHits` reds (0..6) and the blue hit or missed: 1..6, 0 for none.
/// 6+1: 1; 6+0: 2; 5+1: 3; 5+0 or 4+1: 4; 4+0 or 3+1: 5; 2+1, 1+1, 0+1: 6.
int tierOf(int redHits, bool blueHit);
/// How many of the ALL_OUTCOMES draws make a single bet win `tier` (1..6) exactly; 0 for any other tier.
/// Counted from the red sets with k of the bet's six reds, C(6, k) x C(27, 6 - k), and 1 hitting blue or
/// 15 missing ones: 1, 15, 162, 7,695, 137,475, 1,043,640.
quint64 tierWays(int tier);
/// The fixed prize of tiers 3..6 in yuan (3,000 / 200 / 10 / 5); 0 for tiers 1 and 2, whose amounts float.
quint64 fixedPrizeYuan(int tier);
/// "1/17721088" for tier 1, else "15/17721088 ≈ 1/1181405.9" (odds of a single bet, one decimal).
QString oddsText(int tier);

/// The bets of a backtest as bit masks: bit n of `reds` for red n, and the blue number.
struct BacktestBets
{
    std::vector<quint64> reds;
    std::vector<quint8> blues;
    quint64 unusableLines = 0; ///< bet lines whose blue is not written as 01..16

    quint64 count() const { return reds.size(); }
    /// Takes one line (without its line end) as numbers::BetLine reads it; lines that are not bet lines
    /// (headings, notes, empty lines, reds that are not six distinct numbers 1..33) are passed over.
    void addLine(std::string_view line);
    /// Every line of a text whose lines end at LF (a CR before it is dropped).
    void addText(std::string_view utf8);
    /// The next piece of a text read in pieces (a stored plan); a line cut at the end of a piece waits.
    void feed(std::string_view piece);
    /// Takes a last line that has no line end.
    void finish();
    static BacktestBets fromText(const QString& text);

private:
    QByteArray m_pending;
};

/// What a plan would have won over a run of draws.
struct BacktestSummary
{
    quint64 bets = 0;
    int draws = 0;
    QString firstIssue;            ///< oldest draw checked
    QString lastIssue;             ///< newest draw checked
    std::array<quint64, 7> wins{}; ///< wins[t]: bet-draw pairs that won tier t (1..6)
    bool cancelled = false;

    quint64 costYuan() const { return bets * static_cast<quint64>(draws) * BACKTEST_BET_YUAN; }
    /// Tiers 3..6 at their fixed prizes; tiers 1 and 2 are only counted.
    quint64 fixedPrizesYuan() const;
    /// fixedPrizesYuan / costYuan in percent; 0 when nothing was spent.
    double returnPercent() const;
    /// Wins of `tier` one would expect by chance: bets x draws x tierWays / ALL_OUTCOMES.
    double expectedWins(int tier) const;
    /// "回测范围:第2026001期至第2026002期,共2期;每期投注3注。" and a line end (another line without draws).
    QString rangeText() const;
    /// The heads of the tier table: tier, wins, odds of a single bet, wins expected by chance, prize.
    static QStringList tableHeadings();
    /// The cells of tier 1..6 under those heads.
    QStringList tierRow(int tier) const;
    /// Spent, fixed prizes of tiers 3..6 and the return, a line each (and a note when cancelled).
    QString totalsText() const;
    /// rangeText, the table tab-separated (heads, then tiers 1..6), then totalsText.
    QString text() const;
};

/// The newest `count` draws of `oldestFirst` (all of them when there are fewer).
QList<draws::DrawRecord> newestDraws(const QList<draws::DrawRecord>& oldestFirst, int count);
/// The draws whose issue lies from `from` to `to`, both included; an empty bound is open.
QList<draws::DrawRecord> drawsBetween(const QList<draws::DrawRecord>& oldestFirst, const QString& from,
                                      const QString& to);

/// Called now and then with draws done and in all; false cancels.
using BacktestProgress = std::function<bool(int done, int total)>;

/// Checks every bet against every draw. A draw whose numbers are not six distinct reds 1..33 and a blue
/// 1..16 is passed over and not counted.
BacktestSummary runBacktest(const BacktestBets& bets, const QList<draws::DrawRecord>& draws,
                            const BacktestProgress& progress = {});

} // namespace prize
