#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace casting {

/// Number of lines of a cast.
inline constexpr int CAST_LINE_COUNT = 6;

/// The line a throw of three coins gives, by the number of backs (0..3): "1" yang for 1 or 3, "2" yin for 0 or 2.
QString lineCodeOfBacks(int backs);

/// Whether a throw with `backs` backs gives a moving line: none (old yin) or all three (old yang).
bool isMovingBacks(int backs);

/// Whether position `p` is among the moving lines.
bool hasMovingLine(const QList<int>& movingLines, int p);

/// Deletes the first occurrence of `p`; nothing happens when it is absent.
void removeMovingLine(QList<int>& movingLines, int p);

/// Records a coin toss as line `position` (1..6): appends its line to `lineCode` and, for a moving line, the
/// position to `movingLines`.
void recordToss(QString& lineCode, QList<int>& movingLines, int position, int backs);

/// Sets hand-entered line `k` (1..6) of `castLines` to a throw with `backs` backs, or clears it when `backs`
/// is empty. A moving line enters `movingLines` once (in the order chosen); a still or cleared line leaves it.
void setManualLine(QStringList& castLines, QList<int>& movingLines, int k, std::optional<int> backs);

} // namespace casting
