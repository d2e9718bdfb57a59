#pragma once

#include <memory>

#include "cli/Command.h"

namespace cli {

/// "plans list": id, name, issue and time of every saved plan, newest first, tab-separated.
class PlansListCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("list"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    int run(const ArgParser& args, Context& context) override;
};

/// "plans show ID": the bets text of one plan (LF).
class PlansShowCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("show"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    int run(const ArgParser& args, Context& context) override;
};

/// "plans save --name NAME [--issue ISSUE] [FILE|-]": stores the bet lines read as a new plan.
class PlansSaveCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("save"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

/// "plans delete ID".
class PlansDeleteCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("delete"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    int run(const ArgParser& args, Context& context) override;
};

/// "plans clear".
class PlansClearCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("clear"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    int run(const ArgParser& args, Context& context) override;
};

/// The "plans" group with its five subcommands.
std::unique_ptr<Command> makePlansCommand();

} // namespace cli
