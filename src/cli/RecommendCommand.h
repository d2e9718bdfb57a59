#pragma once

#include "cli/Command.h"

namespace cli {

/// "recommend --method N [--seed S]": the recommended red and blue numbers and the five selected bets.
class RecommendCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("recommend"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

} // namespace cli
