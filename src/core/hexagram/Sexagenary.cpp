#include "core/hexagram/Sexagenary.h"

namespace hexagram {

namespace {

/// 1-based place of `text` in `list`, 0 when absent. The lists hold only wide characters, so the
/// place equals (byte position + 1) / 2 of a byte search; an empty argument is never found.
int ordinalIn(QStringView list, QStringView text)
{
    if (text.isEmpty())
        return 0;
    return static_cast<int>(list.indexOf(text)) + 1;
}

} // namespace

QString sexagenaryText(int number)
{
    if (number < 1 || number > 60)
        return {};
    const QStringView stems(STEMS);
    const QStringView branches(BRANCHES);
    return stems.mid((number - 1) % 10, 1).toString() + branches.mid((number - 1) % 12, 1);
}

int stemNumber(QStringView stem)
{
    return ordinalIn(QStringView(STEMS), stem);
}

int branchNumber(QStringView branch)
{
    return ordinalIn(QStringView(BRANCHES), branch);
}

int monthNumberOfBranch(QStringView branch)
{
    return ordinalIn(QStringView(MONTH_BRANCHES), branch);
}

QString voidBranchesOfDay(int dayNumber)
{
    if (dayNumber <= 10)
        return QStringLiteral(u"戌亥");
    if (dayNumber <= 20)
        return QStringLiteral(u"申酉");
    if (dayNumber <= 30)
        return QStringLiteral(u"午未");
    if (dayNumber <= 40)
        return QStringLiteral(u"辰巳");
    if (dayNumber <= 50)
        return QStringLiteral(u"寅卯");
    return QStringLiteral(u"子丑");
}

} // namespace hexagram
