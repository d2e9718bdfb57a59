/*
 * Derives red numbers, blue numbers and five bets from stored draws by striking drawn numbers out
 * of full lists. runRecommendation fills an advisor from the store and copies its results out.
 * Inside the advisor the steps share member state and must keep their order: the red step shortens
 * the draw history and leaves the candidates, the blue step reads that shortened history, and the
 * bet step combines the candidates with the chosen blues. Only the fifth bet involves chance.
 */
#include "core/numbers/NumberAdvisor.h"

#include <random>

#include "core/draws/DrawStore.h"
#include "core/numbers/NumberList.h"

namespace numbers {

namespace {

// Lengths count characters: n two-digit numbers with commas between them take 3n - 1, so 25
// numbers give 74, 10 give 29 and 3 give 8.
constexpr qsizetype LENGTH_25 = 74;  // a list of 25 two-digit numbers
constexpr qsizetype LENGTH_10 = 29;  // 10 numbers
constexpr qsizetype LENGTH_3 = 8;    // 3 numbers
constexpr qsizetype BET_LENGTH = 18; // six numbers, each after a space

/// Strikes numbers of `history` out of `list` in order until the list has `stopLength` characters or the
/// history ends.
QString strikeUntil(QString list, const QStringList& history, qsizetype stopLength)
{
    for (const auto& x : history) {
        // An equality test, so it relies on each strike shortening the list by one number at most;
        // a larger step could jump past stopLength.
        if (list.size() == stopLength)
            break;
        list = removeNumber(list, x);
    }
    return list;
}

QStringList elements(const QString& list)
{
    // Skipping empty parts makes an empty list give no elements instead of one empty string.
    return list.split(u',', Qt::SkipEmptyParts);
}

int wholeValue(const QString& text)
{
    // Text that is no number gives 0, which chooseFiveBets sorts into the lowest zone.
    return text.toInt();
}

void appendNumber(QString& bet, const QString& x)
{
    bet += u' ' + x;
}

} // namespace

common::Status NumberAdvisor::loadDraws(draws::DrawStore& store)
{
    auto loaded = store.loadHistory(RECOMMENDATION_HISTORY, true);
    QList<draws::DrawRecord> list;
    for (int i = 1; i <= store.historyCount(); ++i)
        list.append(store.historyAt(i));
    setDraws(std::move(list));
    return loaded;
}

void NumberAdvisor::setDraws(QList<draws::DrawRecord> newestFirst)
{
    m_draws = std::move(newestFirst);
    // Kept apart from m_draws because setAsideByMethod may remove the newest draw before
    // selectFiveBets needs its reds.
    m_latestReds = m_draws.isEmpty() ? QString() : m_draws.first().hong;
}

void NumberAdvisor::recommend(const QString& productUrl, std::optional<quint64> seed)
{
    if (m_draws.isEmpty())
        return;
    recommendReds(splitReds(m_draws.first().hong));
    recommendBlues();
    selectFiveBets(productUrl, seed);
}

// Removes draws from m_draws for good, so a second call would cut into the already shortened list.
// Methods 1, 2, 4 and 5 drop the single draw at that position; method 3 drops positions 3 to 12.
// Other values change nothing.
void NumberAdvisor::setAsideByMethod()
{
    qsizetype from = 0; // 1-based position of the first draw set aside
    qsizetype count = 1;
    switch (m_method) {
    case 1:
    case 2:
    case 4:
    case 5:
        from = m_method;
        break;
    case 3:
        from = 3;
        count = 10;
        break;
    default:
        return;
    }
    if (from > m_draws.size())
        return;
    // The count is cut to what is left: with 5 draws, method 3 removes min(10, 5 - 3 + 1) = 3.
    m_draws.remove(from - 1, qMin(count, m_draws.size() - from + 1));
}

void NumberAdvisor::recommendReds(const QStringList& latest)
{
    m_statusTexts.append(QString::fromUtf16(STATUS_ANALYSING));

    QString c0 = QString::fromUtf16(FULL_RED_LIST);
    for (const auto& x : latest)
        c0 = removeNumber(c0, x);

    setAsideByMethod();

    QStringList redHistory;
    // Starts at the second remaining draw; under methods 2 to 5 the first is still the newest one,
    // normally the `latest` already struck out above.
    for (qsizetype i = 1; i < m_draws.size(); ++i)
        redHistory += splitReds(m_draws[i].hong);

    // Passes A and B both start from c0 and walk the same history, so the cold list is what A's
    // list becomes when the striking goes on. Pass D then works on the candidates that are not
    // cold.
    m_candidateReds = strikeUntil(c0, redHistory, LENGTH_25);    // pass A
    const QString cold = strikeUntil(c0, redHistory, LENGTH_10); // pass B
    QString m = m_candidateReds;
    for (const auto& y : elements(cold))
        m = removeNumber(m, y);
    m = strikeUntil(m, redHistory, LENGTH_10); // pass D

    m_redText = m;
    m_statusTexts.append(QString::fromUtf16(STATUS_RECOMMENDED));
}

void NumberAdvisor::recommendBlues()
{
    QStringList blueHistory;
    for (const auto& d : m_draws)
        blueHistory.append(d.lan);

    const QString full = QString::fromUtf16(FULL_BLUE_LIST);
    QString cold = full;
    // Unlike the red passes this includes the first remaining draw, and it stops at three numbers
    // or fewer.
    for (qsizetype k = 0; cold.size() > LENGTH_3 && k < blueHistory.size(); ++k)
        cold = removeNumber(cold, blueHistory[k]);

    QString b = full;
    const QStringList coldList = elements(cold);
    // Taking the cold blues out first keeps them from ever being chosen.
    for (const auto& y : coldList)
        b = removeNumber(b, y);
    // The second scan starts again at the (cold count + 1)-th entry, not where the first one stopped.
    for (qsizetype k = coldList.size(); b.size() > LENGTH_3 && k < blueHistory.size(); ++k)
        b = removeNumber(b, blueHistory[k]);

    m_chosenBlues = b;
    m_blueText = b;
}

int zoneFloor(const QStringList& latestReds, int zoneLow, int zoneHigh, int zoneTop)
{
    int base = 0;
    for (const auto& x : latestReds) {
        const int v = wholeValue(x);
        if (v >= zoneLow && v < zoneHigh && v < base)
            base = v;
    }
    return base <= zoneTop ? base + 3 : base - 3;
}

QStringList chooseFiveBets(const QString& candidateReds, const QStringList& latest, std::optional<quint64> seed)
{
    const QStringList l = elements(candidateReds);
    QStringList zones[3];
    QStringList under21;
    QStringList over14;
    for (const auto& x : l) {
        const int v = wholeValue(x);
        if (v < 12)
            zones[0].append(x);
        else if (v < 23)
            zones[1].append(x);
        else if (v < 34)
            zones[2].append(x);
        // The halves overlap: 15 to 20 go into both lists, so bets 3 and 4 can compete for them
        // and bet 3 picks first.
        if (v < 21)
            under21.append(x);
        if (v > 14)
            over14.append(x);
    }

    const int floors[3] = {zoneFloor(latest, 1, 12, 6), zoneFloor(latest, 12, 23, 17), zoneFloor(latest, 23, 34, 28)};
    // Limits on the running length, at three characters per number. Bet 1 may grow while it has at
    // most 5 characters, so zone one stops at 6, or two numbers. If it yields just one, zone two
    // can add three, going 3, 6, 9, 12.
    const qsizetype bet1Limits[3] = {5, 11, 17};
    const qsizetype bet2Targets[3] = {6, 12, 18};

    QString bet1;
    for (int z = 0; z < 3; ++z) {
        for (const auto& x : zones[z]) {
            // contains() looks for a substring; two-digit numbers set apart by spaces cannot match
            // across a boundary.
            if (wholeValue(x) >= floors[z] && bet1.size() <= bet1Limits[z] && !bet1.contains(x))
                appendNumber(bet1, x);
        }
    }

    QString bet2;
    for (int z = 0; z < 3; ++z) {
        const QStringList& zone = zones[z];
        const qsizetype s = zone.size();
        // The length is looked at only at the top of a turn, and a turn may add two numbers.
        for (qsizetype k = 0; bet2.size() != bet2Targets[z] && k < s; ++k) {
            // Takes numbers in pairs from both ends inward: 01 03 05 07 offers 01 and 07, then 03
            // and 05. Past the middle the pairs repeat and the contains() checks drop them.
            for (const QString& x : {zone[k], zone[s - 1 - k]}) {
                if (!bet1.contains(x) && !bet2.contains(x))
                    appendNumber(bet2, x);
            }
        }
    }

    QString bet3;
    for (const auto& x : under21) {
        // Excluding the earlier bets here and in bet 4 keeps bets 1 to 4 free of shared numbers,
        // so either may end with fewer than six.
        if (!bet3.contains(x) && !bet1.contains(x) && !bet2.contains(x) && bet3.size() != BET_LENGTH)
            appendNumber(bet3, x);
    }

    QString bet4;
    for (const auto& x : over14) {
        if (!bet4.contains(x) && !bet1.contains(x) && !bet2.contains(x) && !bet3.contains(x) &&
            bet4.size() != BET_LENGTH)
            appendNumber(bet4, x);
    }

    // Bet 5: random picks among the first 25 candidates until six distinct numbers are in. A pool with
    // fewer than six distinct numbers stops once each of them is in.
    QString bet5;
    const qsizetype poolSize = qMin<qsizetype>(25, l.size());
    QStringList distinct;
    for (qsizetype i = 0; i < poolSize; ++i) {
        if (!distinct.contains(l[i]))
            distinct.append(l[i]);
    }
    std::mt19937_64 generator(seed ? *seed : (quint64(std::random_device{}()) << 32 | std::random_device{}()));
    // The lower bound of 0 keeps the range valid for an empty pool, where the loop below never
    // draws.
    std::uniform_int_distribution<qsizetype> pick(0, qMax<qsizetype>(poolSize - 1, 0));
    int taken = 0;
    // Picks can repeat, so `taken` counts just the new ones; a pool of four distinct numbers ends
    // the loop at four. The attempt limit bounds it in any case.
    for (int attempts = 0; poolSize > 0 && bet5.size() != BET_LENGTH && taken < distinct.size() && attempts < 100000;
         ++attempts) {
        const QString& x = l[pick(generator)];
        if (!bet5.contains(x)) {
            appendNumber(bet5, x);
            ++taken;
        }
    }

    return {bet1, bet2, bet3, bet4, bet5};
}

// Needs the candidates and chosen blues from the two earlier steps. Every bet line carries the
// same blues after its "+".
void NumberAdvisor::selectFiveBets(const QString& productUrl, std::optional<quint64> seed)
{
    m_betsText.clear();
    m_bets = chooseFiveBets(m_candidateReds, splitReds(m_latestReds), seed);
    for (const auto& bet : m_bets)
        m_betsText += bet + u'+' + m_chosenBlues + u"\r\n";
    m_betsText += u"本五注，前四注为精选，第五注为随机选取！！！\r\n数据由" + productUrl + u"提供，仅供参考！";
}

RecommendationOutcome runRecommendation(int castingMethod, const app::AppPaths& paths, const QString& productUrl,
                                        std::optional<quint64> seed)
{
    draws::DrawStore store(paths);
    NumberAdvisor advisor;
    advisor.setMethod(castingMethod);
    const auto loaded = advisor.loadDraws(store);
    RecommendationOutcome out;
    if (!advisor.hasDraws()) {
        // A read error is passed on only when it left no draws; with some draws read, the
        // recommendation goes ahead. An empty history without an error leaves storeError unset.
        if (!loaded)
            out.storeError = loaded.error();
        out.statusTexts.append(QString::fromUtf16(STATUS_NO_HISTORY));
        return out;
    }
    advisor.recommend(productUrl, seed);
    out.hasHistory = true;
    out.redText = advisor.redText();
    out.blueText = advisor.blueText();
    out.betsText = advisor.betsText();
    out.statusTexts = advisor.statusTexts();
    return out;
}

} // namespace numbers
