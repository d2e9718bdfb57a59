#pragma once

#include "cli/Command.h"

namespace cli {

/// "combine REDS BLUES": every single bet of the chosen numbers, then the count and price.
class CombineCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("combine"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

} // namespace cli
