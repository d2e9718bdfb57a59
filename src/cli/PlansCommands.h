#pragma once

#include <memory>

#include "cli/Command.h"

namespace cli {

/// "plans list": id, name, issue, time and the 守号 mark of every saved plan, newest first, tab-separated.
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

/// "plans keep ID" / "plans unkeep ID": marks a plan 守号 (checked against every new draw) or takes the mark off.
class PlansKeepCommand : public SimpleCommand
{
public:
    explicit PlansKeepCommand(bool keep) : m_keep(keep) {}
    QString name() const override { return m_keep ? QStringLiteral("keep") : QStringLiteral("unkeep"); }
    QString summary() const override;

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;

private:
    bool m_keep;
};

/// Checks every kept plan against the draws that arrived since its last check and prints one line per plan
/// and draw ("守号 第2026097期 方案3（…）：三等奖，…"). Called after an import or an update added draws; a
/// failure is printed on stderr and changes nothing else.
void reportKeptPlans(Context& context);

/// The "plans" group with its seven subcommands.
std::unique_ptr<Command> makePlansCommand();

} // namespace cli
