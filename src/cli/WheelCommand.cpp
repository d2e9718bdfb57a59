#include "cli/WheelCommand.h"

#include "core/wheels/WheelPlan.h"

#include <QRegularExpression>

namespace cli {

QString WheelCommand::summary() const
{
    return QStringLiteral("a wheel (旋转矩阵): fewer bets than the full 复式, with a proven guarantee");
}

void WheelCommand::declare(ArgParser& parser) const
{
    parser.option(QStringLiteral("--guarantee"), QStringLiteral("M:T"),
                  QStringLiteral("中M保T, 3 <= T <= M <= 6 (e.g. 6:5)"));
    parser.operands(QStringLiteral("REDS BLUES"), 2, 2,
                    QStringLiteral("comma-separated numbers: 7 to 20 reds 01..33, blues 01..16"));
}

QString WheelCommand::description() const
{
    return QStringLiteral(
        "Prints one line \"r r r r r r|b\" for each blue and each bet of the wheel, then the label with the\n"
        "guarantee, the bets per blue, the total and the price at 2 yuan a bet; on stderr the size of the\n"
        "full 复式 it replaces and the saving.\n"
        "\n"
        "The guarantee 中M保T: whenever at least M of the six drawn reds are among REDS, some bet holds at\n"
        "least T of them. Every wheel is proven by checking all M-subsets of REDS before it is printed.\n"
        "Refused: fewer than 7 or more than 20 reds, T > M, M or T outside 3..6, a bad or repeated number,\n"
        "and 6:6 on 19 or 20 reds (the full 复式 itself, over 20,000 bets).");
}

int WheelCommand::run(const ArgParser& args, Context& context)
{
    if (!args.has(QStringLiteral("--guarantee")))
        return usageError(context, QStringLiteral("--guarantee M:T is required"));
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d)\\s*:\\s*(\\d)\\s*$"));
    const auto match = form.match(args.value(QStringLiteral("--guarantee")));
    if (!match.hasMatch())
        return usageError(context, QStringLiteral("--guarantee takes M:T, e.g. 6:5"));

    const auto plan = wheels::WheelPlan::make(args.operandValues().at(0), args.operandValues().at(1),
                                              match.captured(1).toInt(), match.captured(2).toInt());
    if (!plan)
        return context.refuse(plan.error().message);
    plan->bets.writeUtf8(
        [&context](const char* data, qsizetype size) {
            context.out.writeBytes(data, size);
            return true;
        },
        256 * 1024, numbers::BetList::LineEnd::Lf);
    context.out.line(plan->label);
    context.err.line(plan->comparison);
    return EXIT_OK;
}

} // namespace cli
