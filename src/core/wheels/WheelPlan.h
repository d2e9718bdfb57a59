#pragma once

#include "core/common/Result.h"
#include "core/numbers/BetList.h"
#include "core/wheels/WheelKind.h"

#include <QString>
#include <QStringList>

namespace wheels {

/// A wheel on chosen numbers, ready to show, print or save: the bet lines (for each blue, every wheel bet,
/// "r r r r r r|b"), the label with the guarantee, bets per blue, total and cost, and the comparison with
/// the full 复式 it replaces.
struct WheelPlan
{
    WheelKind kind;
    QStringList reds;  ///< ascending, two digits
    QStringList blues; ///< as given, two digits
    numbers::BetList bets;
    quint64 betsPerBlue = 0;
    quint64 fullPerBlue = 0; ///< C(V, 6)
    /// "中6保5旋转矩阵:每个蓝球132注,合计组成:132注,全部投注需要资金:￥:264.00元"
    QString label;
    /// "复式 924 注 → 旋转矩阵 132 注，节省 86%" (totals over all blues)
    QString comparison;

    /// Reads the red and blue boxes (comma-separated whole numbers, reds 1..33, blues 1..16, each once) and
    /// builds the proven wheel for the guarantee. Errors: the number boxes' messages (empty box, bad or
    /// repeated number) and the wheel refusals of checkWheelKind.
    static common::Result<WheelPlan> make(const QString& redBox, const QString& blueBox, int drawn, int held);
};

} // namespace wheels
