#include "core/numbers/NumberFilter.h"

#include <algorithm>

#include "core/draws/DrawStore.h"
#include "core/numbers/BetLine.h"
#include "core/numbers/NumberList.h"
#include "core/numbers/NumberStats.h"

namespace numbers {

namespace {

constexpr int RANGE_DRAWS = 5;
constexpr int RANGE_MARGIN = 5;

/// What a piece of a red part brings to its line: its sum, its numbers and whether they can be a red set.
struct PieceFacts
{
    qint64 sum = 0;
    quint64 mask = 0;
    int numbers = 0;   ///< numbers as readRedPiece counts them
    bool valid = true; ///< every one a red, none twice
};

/// The number a piece reads as: plain digits are read here (the common case, and the hot path of the filter),
/// anything else as QStringView::toInt reads it.
int pieceValue(QStringView part, bool& ok)
{
    if (part.size() >= 1 && part.size() <= 9) {
        int v = 0;
        bool digits = true;
        for (const QChar c : part) {
            const char16_t u = c.unicode();
            if (u < u'0' || u > u'9') {
                digits = false;
                break;
            }
            v = v * 10 + (u - u'0');
        }
        if (digits) {
            ok = true;
            return v;
        }
    }
    return part.toInt(&ok);
}

PieceFacts factsOf(QStringView text)
{
    PieceFacts f;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = text.indexOf(u' ', start);
        const QStringView part = text.sliced(start, (end < 0 ? text.size() : end) - start);
        bool ok = false;
        const int v = pieceValue(part, ok);
        if (ok)
            f.sum += v;
        if (end < 0)
            break;
        start = end + 1;
    }
    // The red set is read as every bet line is read.
    const RedPiece reds = readRedPiece(text);
    f.mask = reds.mask;
    f.numbers = reds.count;
    f.valid = reds.valid;
    return f;
}

std::vector<QStringView> splitLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf(u"\r\n", start);
        if (end < 0) {
            lines.push_back(text.mid(start));
            break;
        }
        lines.push_back(text.mid(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace

NumberFilter::NumberFilter(std::vector<quint64> drawnRedMasks, SumRange range)
    : m_drawn(std::move(drawnRedMasks)), m_range(range)
{
    std::sort(m_drawn.begin(), m_drawn.end());
}

NumberFilter NumberFilter::fromDraws(const app::AppPaths& paths, std::optional<common::Error>* storeError)
{
    draws::DrawStore store(paths);
    const auto loaded = store.loadHistory(RANGE_DRAWS, true);
    auto masks = store.drawnRedMasks();
    if (storeError) {
        // An empty table is no failure here: the filter then has no draw to go by.
        if (!loaded && loaded.error().code != QStringLiteral("empty-table"))
            *storeError = loaded.error();
        else if (!masks)
            *storeError = masks.error();
        else
            storeError->reset();
    }
    return NumberFilter(masks ? std::move(*masks) : std::vector<quint64>{}, computeSumRange(store.history()));
}

bool NumberFilter::hasBets(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c != u' '; });
}

qint64 NumberFilter::sumOfLine(QStringView text)
{
    return factsOf(text).sum;
}

SumRange NumberFilter::computeSumRange(const QList<draws::DrawRecord>& newestFirst)
{
    qint64 low = 0;
    qint64 high = 0;
    for (qsizetype i = 0; i < newestFirst.size() && i < RANGE_DRAWS; ++i) {
        const QString sumText = NumberStats::sumOfSix(splitReds(newestFirst[i].hong));
        const qint64 s = sumText.toLongLong();
        if (low == 0 || s < low)
            low = s;
        if (high < s)
            high = s;
    }
    return {low - RANGE_MARGIN, high + RANGE_MARGIN};
}

QString NumberFilter::resultLabel(quint64 count)
{
    return u"经强化过滤后还有：" + QString::number(count) + u"注，需：￥" + QString::number(count * BET_PRICE) +
           u".OO元";
}

QStringView NumberFilter::redPart(QStringView line)
{
    const qsizetype bar = line.indexOf(u'|');
    return bar < 0 ? line : line.left(bar);
}

bool NumberFilter::isDrawnMask(quint64 mask) const
{
    return std::binary_search(m_drawn.begin(), m_drawn.end(), mask);
}

bool NumberFilter::isDrawn(QStringView line) const
{
    const auto reds = readReds(redPart(line));
    return reds && isDrawnMask(reds->mask);
}

std::string_view NumberFilter::redPart(std::string_view line)
{
    const std::size_t bar = line.find('|');
    return bar == std::string_view::npos ? line : line.substr(0, bar);
}

bool NumberFilter::isDrawn(std::string_view line) const
{
    const auto reds = readReds(redPart(line));
    return reds && isDrawnMask(reds->mask);
}

qint64 NumberFilter::sumOfLine(std::string_view text)
{
    if (const auto reds = readReds(text))
        return reds->sum();
    return sumOfLine(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QString NumberFilter::filterBets(const QString& text, quint64* keptCount, const common::TaskControl& control) const
{
    const std::vector<QStringView> lines = splitLines(text);
    const quint64 total = lines.size();
    std::vector<QStringView> firstPass;
    firstPass.reserve(lines.size());
    quint64 seen = 0;
    for (const QStringView line : lines) {
        if (!isDrawn(line))
            firstPass.push_back(line);
        if ((++seen & 0xFFFF) == 0 && control.stopRequested())
            break;
    }
    // The first pass's result is cut at its final CR LF and split again, which loses an empty last line.
    if (!firstPass.empty() && firstPass.back().isEmpty())
        firstPass.pop_back();

    QString kept;
    quint64 n = 0;
    quint64 done = 0;
    for (const QStringView line : firstPass) {
        if (m_range.contains(sumOfLine(redPart(line)))) {
            kept += line;
            kept += u"\r\n";
            ++n;
        }
        if ((++done & 0xFFFF) == 0) {
            control.report(done, total);
            if (control.stopRequested())
                break;
        }
    }
    if (keptCount)
        *keptCount = n;
    return kept;
}

BetList NumberFilter::filterBets(const BetList& bets, const common::TaskControl& control) const
{
    const BetList::Combined* c = bets.combined();
    if (!c) {
        if (!bets.textForm())
            return bets;
        return BetList::fromText(filterBets(bets.text(), nullptr, control));
    }

    std::vector<PieceFacts> facts;
    facts.reserve(c->reds.size());
    for (const auto& r : c->redTexts)
        facts.push_back(factsOf(r));

    auto out = std::make_shared<BetList::Combined>(*c);
    out->keepsAll = false;
    out->kept.clear();
    out->keptRedBytes = 0;
    std::vector<quint32> kept;
    kept.reserve(static_cast<std::size_t>(c->keptChoices()));

    // Prefix figures over the six positions: sum, mask, count of numbers, validity and bytes.
    qint64 sums[7] = {};
    quint64 masks[7] = {};
    int counts[7] = {};
    bool valid[7] = {true, true, true, true, true, true, true};
    quint64 bytes[7] = {};
    const quint32* oldIt = c->kept.data();
    const quint32* const oldEnd = oldIt + c->kept.size();
    quint32 rank = 0;
    const quint64 total = c->redChoices;
    forEachSixOf(c->n, [&](const int* idx, int from) {
        for (int q = from; q < 6; ++q) {
            const PieceFacts& f = facts[static_cast<std::size_t>(idx[q])];
            sums[q + 1] = sums[q] + f.sum;
            masks[q + 1] = masks[q] | f.mask;
            counts[q + 1] = counts[q] + f.numbers;
            valid[q + 1] = valid[q] && f.valid && (masks[q] & f.mask) == 0;
            bytes[q + 1] = bytes[q] + static_cast<quint64>(c->reds[static_cast<std::size_t>(idx[q])].size());
        }
        if (rank >= total)
            return false; // past the last choice holding every banker
        const quint32 r = rank++;
        if (!c->keepsAll) {
            if (oldIt == oldEnd)
                return false;
            if (r != *oldIt)
                return true;
            ++oldIt;
        }
        const bool drawn = valid[6] && counts[6] == 6 && isDrawnMask(masks[6]);
        if (!drawn && m_range.contains(sums[6])) {
            kept.push_back(r);
            out->keptRedBytes += bytes[6] + 5;
        }
        if ((r & 0xFFFF) == 0) {
            control.report(r, total);
            return !control.stopRequested();
        }
        return true;
    });
    out->kept = std::move(kept);
    out->kept.shrink_to_fit();
    return BetList::fromCombined(std::move(out));
}

} // namespace numbers
