#pragma once

#include "cli/Command.h"

namespace cli {

/// "filter [FILE|-]": thins a list of bet lines against the draw history.
class FilterCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("filter"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

} // namespace cli
