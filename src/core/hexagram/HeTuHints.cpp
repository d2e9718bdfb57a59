#include "core/hexagram/HeTuHints.h"

#include <QStringList>

#include "core/hexagram/Sexagenary.h"

namespace hexagram {

QString stemHeTuDigits(QStringView stem)
{
    static const QStringList kDigits = QStringLiteral(u"3 8，3 8，2 7，2 7，5 0，5 0，4 9，4 9，1 6，1 6").split(u'，');
    const int n = stemNumber(stem);
    return n >= 1 && n <= kDigits.size() ? kDigits[n - 1] : QString();
}

QString branchHeTuDigits(QStringView branch)
{
    if (branch.isEmpty())
        return {};
    struct Group
    {
        const char16_t* branches;
        const char16_t* digits;
    };
    static constexpr Group kGroups[] = {
        {u"亥子", u"1 6"}, {u"辰戌丑未", u"5 0"}, {u"寅卯", u"3 8"}, {u"巳午", u"2 7"}, {u"申酉", u"4 9"},
    };
    for (const Group& group : kGroups) {
        if (QStringView(group.branches).contains(branch))
            return QString::fromUtf16(group.digits);
    }
    return {};
}

QString branchBallGroup(QStringView branch)
{
    static constexpr const char16_t* kGroups[12] = {
        u"01 11 21 31", u"10 20", u"03 13 23 33", u"08 18 28", u"25",    u"02 12 22 32",
        u"07 17 27",    u"30",    u"09 19 29",    u"04 14 24", u"05 15", u"06 16 26",
    };
    const int n = branchNumber(branch);
    return n >= 1 ? QString::fromUtf16(kGroups[n - 1]) : QString();
}

} // namespace hexagram
