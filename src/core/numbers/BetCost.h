#pragma once

#include <QString>
#include <QStringView>

#include "core/numbers/BetList.h"

namespace numbers {

inline constexpr char16_t MESSAGE_NO_REDS[] = u"系统未提供红色号号码,至少六个,且以逗号分割!";
inline constexpr char16_t MESSAGE_NO_BLUES[] = u"系统未提供蓝号号码,至少一个,多个以逗号分割!";
/// Shown when the chosen numbers make more bets than the program lists (the label still shows the count).
inline constexpr char16_t MESSAGE_TOO_MANY_BETS[] = u"所组成的号码注数过多,无法全部列出,请减少红球或蓝球号码!";

/// Expands the red and blue number boxes into every single bet and prices them at BET_PRICE yuan a bet.
class BetCost
{
public:
    /// The message for an empty box (spaces removed): red first, then blue; empty when both hold something.
    /// How many numbers they hold is not checked here.
    static QString validateInput(QStringView redBox, QStringView blueBox);

    struct Expansion
    {
        BetList bets;     ///< every bet, blue outer, red choices in lexicographic order
        QString label;    ///< "合计组成:" + n + "注,全部投注需要资金:￥:" + 2n + ".00元"
        QString countText; ///< n in decimal (exact however large)
        bool tooMany = false; ///< more than the program lists: `bets` is empty, `label` still tells the count
    };

    /// Splits both boxes at "," (pieces as they stand, spaces included; neither sorted nor checked) and
    /// builds the bets: for each blue in order, every choice of six reds. Fewer than six reds give no bet.
    static Expansion expandAndPrice(const QString& redBox, const QString& blueBox);

    /// "合计组成:" + count + "注,全部投注需要资金:￥:" + 2 x count + ".00元".
    static QString costLabel(quint64 count);
};

} // namespace numbers
