#include "core/numbers/BetCost.h"

#include <algorithm>
#include <limits>

#include "core/numbers/NumberList.h"

namespace numbers {

namespace {

__extension__ using Wide = unsigned __int128;
constexpr Wide WIDE_MAX = ~Wide(0);

QString decimal(Wide v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString digits;
    while (v > 0) {
        digits.prepend(QChar(u'0' + static_cast<char16_t>(v % 10)));
        v /= 10;
    }
    return digits;
}

/// C(n, 6) x blues, saturating (a saturated count can only come from a box of millions of pieces).
Wide wideCount(quint64 n, quint64 blues)
{
    if (n < 6)
        return 0;
    Wide c = 1;
    for (quint64 i = 0; i < 6; ++i) {
        const Wide factor = n - i;
        if (c > WIDE_MAX / factor)
            return WIDE_MAX;
        c = c * factor / (i + 1);
    }
    if (blues != 0 && c > WIDE_MAX / blues)
        return WIDE_MAX;
    return c * blues;
}

QString labelFor(Wide n)
{
    const Wide cost = n > WIDE_MAX / BET_PRICE ? WIDE_MAX : n * BET_PRICE;
    return u"合计组成:" + decimal(n) + u"注,全部投注需要资金:￥:" + decimal(cost) + u".00元";
}

bool emptyWithoutSpaces(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

} // namespace

QString BetCost::validateInput(QStringView redBox, QStringView blueBox)
{
    if (emptyWithoutSpaces(redBox))
        return QString::fromUtf16(MESSAGE_NO_REDS);
    if (emptyWithoutSpaces(blueBox))
        return QString::fromUtf16(MESSAGE_NO_BLUES);
    return {};
}

QString BetCost::costLabel(quint64 count)
{
    return labelFor(count);
}

BetCost::Expansion BetCost::expandAndPrice(const QString& redBox, const QString& blueBox)
{
    const QStringList reds = redBox.split(u',');
    const QStringList blues = blueBox.split(u',');
    const Wide n = wideCount(static_cast<quint64>(reds.size()), static_cast<quint64>(blues.size()));
    Expansion out;
    out.label = labelFor(n);
    out.countText = decimal(n);
    if (n > (needsTextForm(reds, blues) ? MAX_TEXT_BETS : MAX_LISTED_BETS)) {
        out.tooMany = true;
        return out;
    }
    out.bets = BetList::combine(reds, blues);
    return out;
}

} // namespace numbers
