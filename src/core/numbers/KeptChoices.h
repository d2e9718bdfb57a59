#pragma once

#include <QStringView>
#include <vector>

#include "core/common/TaskControl.h"
#include "core/numbers/BetList.h"

namespace numbers {

/// What a piece of a red part brings to its line: its sum, its numbers and whether they can be a red set.
struct PieceFacts
{
    qint64 sum = 0;
    quint64 mask = 0;
    int numbers = 0;   ///< numbers as readRedPiece counts them
    bool valid = true; ///< every one a red, none twice
};

/// The facts of one red piece such as "01 05" (a piece that is no number adds nothing to the sum).
PieceFacts pieceFactsOf(QStringView text);

/// Narrows `out` (a copy of `c`) to the red choices of `c` still kept for which `keep(facts)` is true (the facts of its
/// six pieces joined: `valid` when each piece is valid and no two share a red), in rank order, reporting progress to
/// `control` and stopping early when it asks. The facts of a choice are built from prefix sums over its six positions,
/// so a choice costs a few additions whatever the list's size.
template <typename Keep>
void narrowRedChoices(const BetList::Combined& c, BetList::Combined& out, const common::TaskControl& control,
                      Keep&& keep)
{
    std::vector<PieceFacts> pieces;
    pieces.reserve(static_cast<std::size_t>(c.redTexts.size()));
    for (const auto& r : c.redTexts)
        pieces.push_back(pieceFactsOf(r));

    out.keepsAll = false;
    out.kept.clear();
    out.keptRedBytes = 0;
    std::vector<quint32> kept;
    kept.reserve(static_cast<std::size_t>(c.keptChoices()));
    PieceFacts prefix[7];
    quint64 bytes[7] = {};
    const quint32* oldIt = c.kept.data();
    const quint32* const oldEnd = oldIt + c.kept.size();
    quint32 rank = 0;
    const quint64 total = c.redChoices;
    forEachSixOf(c.n, [&](const int* idx, int from) {
        for (int q = from; q < 6; ++q) {
            const auto i = static_cast<std::size_t>(idx[q]);
            const PieceFacts& p = pieces[i];
            prefix[q + 1].sum = prefix[q].sum + p.sum;
            prefix[q + 1].mask = prefix[q].mask | p.mask;
            prefix[q + 1].numbers = prefix[q].numbers + p.numbers;
            prefix[q + 1].valid = prefix[q].valid && p.valid && (prefix[q].mask & p.mask) == 0;
            bytes[q + 1] = bytes[q] + static_cast<quint64>(c.reds[i].size());
        }
        if (rank >= total)
            return false; // past the last choice holding every banker
        const quint32 r = rank++;
        if (!c.keepsAll) {
            if (oldIt == oldEnd)
                return false;
            if (r != *oldIt)
                return true;
            ++oldIt;
        }
        if (keep(static_cast<const PieceFacts&>(prefix[6]))) {
            kept.push_back(r);
            out.keptRedBytes += bytes[6] + 5;
        }
        if ((r & 0xFFFF) == 0) {
            control.report(r, total);
            return !control.stopRequested();
        }
        return true;
    });
    out.kept = std::move(kept);
    out.kept.shrink_to_fit();
}

} // namespace numbers
