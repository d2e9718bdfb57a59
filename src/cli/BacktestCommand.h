#pragma once

#include "cli/Command.h"

namespace cli {

/// "check (--last N | --from ISSUE --to ISSUE) [FILE|-]": a backtest of bet lines over a run of stored
/// draws, printed as a table of wins beside the odds of a single bet.
class BacktestCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("check"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

} // namespace cli
