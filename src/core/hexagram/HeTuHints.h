#pragma once

#include <QString>
#include <QStringView>

namespace hexagram {

/// He Tu digit pair ("3 8") of a stem's element: 甲乙 "3 8", 丙丁 "2 7", 戊己 "5 0", 庚辛 "4 9", 壬癸 "1 6";
/// empty for a text that is not a stem.
QString stemHeTuDigits(QStringView stem);

/// He Tu digit pair of a branch's element: 亥子 "1 6", 辰戌丑未 "5 0", 寅卯 "3 8", 巳午 "2 7", 申酉 "4 9";
/// empty for a text that is not a branch.
QString branchHeTuDigits(QStringView branch);

/// The red balls (two digits, space-separated) whose last digit is the branch's He Tu digit, the earth
/// digits shared out among 丑辰未戌; empty for a text that is not a branch.
QString branchBallGroup(QStringView branch);

} // namespace hexagram
