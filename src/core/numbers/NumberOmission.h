#pragma once

#include <QList>
#include <QString>
#include <array>

#include "core/draws/DrawRecord.h"

namespace numbers {

/// How one ball has come in the draw history.
struct BallOmission
{
    int number = 0;  ///< 1..33 for a red, 1..16 for a blue
    int current = 0; ///< draws since it last came: 0 when it is in the newest draw; every draw when never
    int longest = 0; ///< the longest run of draws without it, the current run included
    int hits = 0;    ///< how often it came in the newest `window` draws
};

/// Omission and frequency of every red 1..33 and blue 1..16 over a draw history.
struct OmissionTable
{
    int draws = 0;  ///< draws looked at
    int window = 0; ///< newest draws counted in `hits`: the asked count, at most `draws`
    std::array<BallOmission, 33> reds{};
    std::array<BallOmission, 16> blues{};

    /// Hits one would expect by chance in the window: window x 6/33 for a red, window/16 for a blue.
    double expectedRedHits() const { return window * 6.0 / 33.0; }
    double expectedBlueHits() const { return window / 16.0; }

    /// Tab-separated: a heading line, then one line per red and per blue:
    /// "红球\t01\t3\t27\t18" (kind, number, current omission, longest omission, hits in the window).
    QString tabSeparated() const;

    /// Reads `oldestFirst` (ascending id, as DrawStore::allDraws gives). A draw's reds are the numbers of
    /// its "hong" between spaces, its blue the number in "lan"; a part that is not a number 1..33 (1..16)
    /// is passed over, the draw still counts. `window` below 1 counts every draw.
    static OmissionTable compute(const QList<draws::DrawRecord>& oldestFirst, int window);
};

} // namespace numbers
