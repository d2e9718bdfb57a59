#include "cli/CombineCommand.h"

#include "core/numbers/BetCost.h"

namespace cli {

QString CombineCommand::summary() const
{
    return QStringLiteral("expand red and blue numbers into single bets and price them");
}

void CombineCommand::declare(ArgParser& parser) const
{
    parser.option(QStringLiteral("--bankers"), QStringLiteral("LIST"),
                  QStringLiteral("1 to 5 banker reds (e.g. 01,02): REDS are then the drags"));
    parser.operands(QStringLiteral("REDS BLUES"), 2, 2,
                    QStringLiteral("comma-separated numbers, e.g. 01,02,03,04,05,06,07 08"));
}

QString CombineCommand::description() const
{
    return QStringLiteral(
        "Prints one line \"r r r r r r|b\" for each blue and each choice of six reds (reds in the order\n"
        "given, the last varying fastest), then the label with the number of bets and their price at 2 yuan\n"
        "a bet. Every piece must be a red 01..33 (a blue 01..16) not given before, and \"，\" reads as\n"
        "\",\"; the pieces are otherwise used exactly as written. The lines are streamed, so even 33 reds and 16 "
        "blues\n"
        "(17,721,088 bets) take little memory.\n"
        "\n"
        "With --bankers, every bet holds all the bankers and 6 - k of the drags given as REDS (k bankers);\n"
        "the numbers must be 01..33 (blues 01..16), each used once, and are written with two digits.");
}

int CombineCommand::run(const ArgParser& args, Context& context)
{
    const QString reds = args.operandValues().at(0);
    const QString blues = args.operandValues().at(1);
    if (args.has(QStringLiteral("--bankers"))) {
        const auto expansion = numbers::BetCost::expandBankers(args.value(QStringLiteral("--bankers")), reds, blues);
        if (!expansion)
            return context.refuse(expansion.error().message);
        return write(*expansion, context);
    }
    const QString redBox = numbers::BetCost::normaliseSeparators(reds);
    const QString blueBox = numbers::BetCost::normaliseSeparators(blues);
    if (const QString problem = numbers::BetCost::validateInput(redBox, blueBox); !problem.isEmpty())
        return context.refuse(problem);
    if (const QString problem = numbers::BetCost::checkNumbers(redBox, blueBox); !problem.isEmpty())
        return context.refuse(problem);
    return write(numbers::BetCost::expandAndPrice(redBox, blueBox), context);
}

int CombineCommand::write(const numbers::BetCost::Expansion& expansion, Context& context)
{
    if (expansion.tooMany) {
        context.err.line(QString::fromUtf16(numbers::MESSAGE_TOO_MANY_BETS));
        return context.refuse(expansion.label);
    }
    expansion.bets.writeUtf8(
        [&context](const char* data, qsizetype size) {
            context.out.writeBytes(data, size);
            return true;
        },
        256 * 1024, numbers::BetList::LineEnd::Lf);
    context.out.line(expansion.label);
    return EXIT_OK;
}

} // namespace cli
