#pragma once

#include <QString>
#include <QStringView>

namespace hexagram {

/// The ten heavenly stems in order, 甲 = 1 ... 癸 = 10.
inline constexpr char16_t STEMS[] = u"甲乙丙丁戊己庚辛壬癸";
/// The twelve earthly branches in order, 子 = 1 ... 亥 = 12.
inline constexpr char16_t BRANCHES[] = u"子丑寅卯辰巳午未申酉戌亥";
/// The branches in the order of the solar-term months, 寅 = 1 ... 丑 = 12.
inline constexpr char16_t MONTH_BRANCHES[] = u"寅卯辰巳午未申酉戌亥子丑";

/// The two-character pillar text of a sexagenary number (甲子 = 1 ... 癸亥 = 60); empty outside 1..60.
QString sexagenaryText(int number);

/// Number of a stem character, 甲 = 1 ... 癸 = 10; 0 for any text that does not occur in the stem list.
int stemNumber(QStringView stem);

/// Number of a branch character, 子 = 1 ... 亥 = 12; 0 for any text that does not occur in the branch list.
int branchNumber(QStringView branch);

/// Solar-term month of a branch character, 寅 = 1 ... 丑 = 12; 0 for any other text.
int monthNumberOfBranch(QStringView branch);

/// The two void branches of a day from its sexagenary number: its decade decides ("戌亥" up to 10,
/// "申酉" 11-20, ... "子丑" above 50). A day number of 0 (a moment outside the calendar) gives "戌亥".
QString voidBranchesOfDay(int dayNumber);

} // namespace hexagram
