#pragma once

#include <QString>

#include "cli/Command.h"

namespace cli {

/// The backtest form of "check": "--last N" or "--from ISSUE" / "--to ISSUE" checks bet lines against every
/// stored draw of that range and prints a table of wins beside the odds of a single bet.
class CheckBacktest
{
public:
    /// Declares --last, --from and --to.
    static void declare(ArgParser& parser);
    /// True when any of them was given.
    static bool asked(const ArgParser& args);
    /// Paragraphs for check's help.
    static QString description();
    /// Runs the backtest, reading the bets from FILE or stdin. A usage problem (a malformed count or
    /// issue, a count and a range together) is left in `usageProblem` for the caller to report.
    static int run(const ArgParser& args, Context& context, QString* usageProblem);
};

} // namespace cli
