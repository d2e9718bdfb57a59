#include "cli/RecommendCommand.h"

#include "cli/DrawDatabase.h"
#include "core/common/FileCheck.h"
#include "core/numbers/NumberAdvisor.h"

namespace cli {

QString RecommendCommand::summary() const
{
    return QStringLiteral("recommended red and blue numbers and five selected bets");
}

void RecommendCommand::declare(ArgParser& parser) const
{
    parser.option(QStringLiteral("--method"), QStringLiteral("N"),
                  QStringLiteral("casting method 1..5 (issue, number, date, coin toss, manual); required"));
    parser.option(QStringLiteral("--seed"), QStringLiteral("S"),
                  QStringLiteral("a whole number that makes the random fifth bet repeatable"));
}

QString RecommendCommand::description() const
{
    return QStringLiteral(
        "Works out the recommendation from the 60 newest draws, as a prediction by method N would, and prints\n"
        "the red box text, the blue box text and the bets box text, each followed by a line end.");
}

int RecommendCommand::run(const ArgParser& args, Context& context)
{
    if (!args.has(QStringLiteral("--method")))
        return usageError(context, QStringLiteral("--method is required"));
    QString error;
    const auto method = args.intValue(QStringLiteral("--method"), 0, 1, &error);
    if (!method || *method > 5)
        return usageError(context, QStringLiteral("--method needs a number from 1 to 5"));
    std::optional<quint64> seed;
    if (args.has(QStringLiteral("--seed"))) {
        bool ok = false;
        const QString text = args.value(QStringLiteral("--seed"));
        seed = text.toULongLong(&ok);
        if (!ok || !common::isAsciiDigits(text))
            return usageError(
                context,
                QStringLiteral("--seed needs a whole number from 0 to 18446744073709551615 in the digits 0-9"));
    }
    const auto paths = context.readPaths();
    if (const auto missing = missingDrawDatabase(paths))
        return context.refuse(*missing);
    const auto outcome = numbers::runRecommendation(*method, paths, context.settings.productUrl, seed);
    if (!outcome.hasHistory) {
        const QString message =
            outcome.statusTexts.value(outcome.statusTexts.size() - 1, QString::fromUtf16(numbers::STATUS_NO_HISTORY));
        return outcome.storeError ? context.refuse(message, *outcome.storeError) : context.refuse(message);
    }
    context.out.line(outcome.redText);
    context.out.line(outcome.blueText);
    context.out.line(outcome.betsText);
    return EXIT_OK;
}

} // namespace cli
