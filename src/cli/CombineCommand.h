#pragma once

#include "cli/Command.h"
#include "core/numbers/BetCost.h"

namespace cli {

/// "combine [--bankers LIST] REDS BLUES": every single bet of the chosen numbers (or of a banker bet), then the
/// count and price.
class CombineCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("combine"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;

private:
    /// Streams the bets, then the label; refuses a list too long to write.
    static int write(const numbers::BetCost::Expansion& expansion, Context& context);
};

} // namespace cli
