#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace hexagram {

/// The six spirits of a casting day, named by the day's stem, joined by "," from the bottom line up:
/// 甲/乙 start with 青龙, 丙/丁 朱雀, 戊 勾陈, 己 螣蛇, 庚/辛 白虎, any other text (壬, 癸, empty) 玄武.
QString sixSpiritSequence(QStringView dayStem);

/// Header mark of a palace generation 1..8: "【游魂】" for 7, "【归魂】" for 8, else empty.
QString soulMark(int generation);

/// The ten-byte moving mark of line `position` (1 = bottom): ten spaces when the line does not move,
/// else six spaces and "○→" for a yang line text, "×→" for a yin one.
QString movingMark(int position, QStringView lineText, const QList<int>& movingLines);

} // namespace hexagram
