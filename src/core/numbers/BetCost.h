#pragma once

#include <QString>
#include <QStringView>

#include "core/common/Result.h"
#include "core/numbers/BetList.h"

namespace numbers {

inline constexpr char16_t MESSAGE_NO_REDS[] = u"系统未提供红色号号码,至少六个,且以逗号分割!";
inline constexpr char16_t MESSAGE_NO_BLUES[] = u"系统未提供蓝号号码,至少一个,多个以逗号分割!";
/// Shown when the chosen numbers make more bets than the program lists (the label still shows the count).
inline constexpr char16_t MESSAGE_TOO_MANY_BETS[] = u"所组成的号码注数过多,无法全部列出,请减少红球或蓝球号码!";

/// The highest red and blue ball numbers.
inline constexpr int RED_MAX = 33;
inline constexpr int BLUE_MAX = 16;
/// Banker bets: the most bankers a bet may hold (a sixth would leave nothing to drag).
inline constexpr int MAX_BANKERS = 5;
inline constexpr char16_t MESSAGE_NO_BANKERS[] = u"请至少选择一个胆码,多个以逗号分割!";
inline constexpr char16_t MESSAGE_TOO_MANY_BANKERS[] = u"胆码最多只能选择五个!";

/// Expands the red and blue number boxes into every single bet and prices them at BET_PRICE yuan a bet.
class BetCost
{
public:
    /// The message for an empty box (spaces removed): red first, then blue; empty when both hold something.
    /// How many numbers they hold is not checked here.
    static QString validateInput(QStringView redBox, QStringView blueBox);

    /// The box as the expansion reads it: a full-width comma "，" (as a Chinese input method types it) is a
    /// comma.
    static QString normaliseSeparators(const QString& box);

    /// The message for the first piece that is not a red 1..33 (blue 1..16) or repeats one before it,
    /// naming that piece; empty when every piece is a distinct ball. Run after validateInput, on normalised
    /// boxes. Pieces keep their place and spelling in the bets; only their values are checked.
    static QString checkNumbers(const QString& redBox, const QString& blueBox);

    struct Expansion
    {
        BetList bets;         ///< every bet, blue outer, red choices in lexicographic order
        QString label;        ///< "合计组成:" + n + "注,全部投注需要资金:￥:" + 2n + ".00元"
        QString countText;    ///< n in decimal (exact however large)
        bool tooMany = false; ///< more than the program lists: `bets` is empty, `label` still tells the count
    };

    /// Splits both boxes at "," (pieces as they stand, spaces included; neither sorted nor checked) and
    /// builds the bets: for each blue in order, every choice of six reds. Fewer than six reds give no bet.
    static Expansion expandAndPrice(const QString& redBox, const QString& blueBox);

    /// Banker bets (胆拖): every six-red set holding all bankers and 6 - k of the drags, times each blue.
    /// Every piece must be a whole number (reds 1..33, blues 1..16, spaces around it allowed) and appear once
    /// in all the boxes; numbers are written with two digits. Errors, fit for the user: no banker, more
    /// than MAX_BANKERS, a bad or repeated number, a banker also among the drags, fewer than 6 - k drags,
    /// no blue. Count, label and list limits as for expandAndPrice.
    static common::Result<Expansion> expandBankers(const QString& bankerBox, const QString& dragBox,
                                                   const QString& blueBox);

    /// "合计组成:" + count + "注,全部投注需要资金:￥:" + 2 x count + ".00元".
    static QString costLabel(quint64 count);

    /// The numbers of a comma-separated box (whole numbers 1..max, spaces around them allowed) as two-digit
    /// texts in the order given; an empty list for an empty box; the message (naming the box as `what`) for
    /// the first bad or repeated piece.
    static common::Result<QStringList> readNumbers(const QString& box, int max, const QString& what);
};

} // namespace numbers
