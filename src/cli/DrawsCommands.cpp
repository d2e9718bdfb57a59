#include "cli/DrawsCommands.h"

#include <algorithm>

#include "cli/DrawDatabase.h"
#include "core/common/OleDateTime.h"
#include "core/draws/DrawCsv.h"
#include "core/draws/PackageInstaller.h"

namespace cli {

QString DrawsImportCommand::summary() const
{
    return QStringLiteral("replace the draw history with a package, an Access file or a CSV file");
}

void DrawsImportCommand::declare(ArgParser& parser) const
{
    parser.operands(QStringLiteral("FILE"), 1, 1,
                    QStringLiteral("a .zip package holding ssq.mde, an .mde/.mdb Access file, or a .csv file"));
}

QString DrawsImportCommand::description() const
{
    return QStringLiteral(
        "Replaces the draw database (SqlData/ssq.db under the data root) with the history in FILE.\n"
        "  .zip      a draw package: only its entry \"ssq.mde\" is read (at most 256 MB)\n"
        "  .mde/.mdb an Access file with the table ssqtable (id, qihao, riqi, hong, lan)\n"
        "  .csv      the header \"issue,date,reds,blue\", then rows such as\n"
        "            2003001,2003-02-23,10 11 12 13 26 28,11 (ids in file order, drawn at 20:30:01)\n"
        "The rows are checked first (issues, reds and blue well formed, issues unique, at least one row);\n"
        "a refused file leaves the old database exactly as it was. Prints the number of rows and the\n"
        "first and last issue.");
}

int DrawsImportCommand::run(const ArgParser& args, Context& context)
{
    const auto summary = draws::PackageInstaller(context.paths()).installFile(args.operandValues().first());
    if (!summary)
        return context.refuse(summary.error().message);
    context.out.line(QStringLiteral("已导入 %1 条开奖记录，期号 %2 至 %3")
                         .arg(summary->rows)
                         .arg(summary->firstIssue, summary->lastIssue));
    return EXIT_OK;
}

QString DrawsExportCommand::summary() const
{
    return QStringLiteral("print the draw history as CSV (issue,date,reds,blue), oldest first");
}

void DrawsExportCommand::declare(ArgParser&) const {}

int DrawsExportCommand::run(const ArgParser&, Context& context)
{
    const auto all = loadAllDraws(context);
    if (!all)
        return EXIT_REFUSED;
    context.out.writeBytes(draws::DrawCsv::format(*all));
    return EXIT_OK;
}

QString DrawsListCommand::summary() const
{
    return QStringLiteral("print \"issue date reds|blue\" per draw, newest first");
}

void DrawsListCommand::declare(ArgParser& parser) const
{
    parser.option(QStringLiteral("--count"), QStringLiteral("N"), QStringLiteral("only the N newest draws (default: all)"));
}

int DrawsListCommand::run(const ArgParser& args, Context& context)
{
    QString error;
    const auto count = args.intValue(QStringLiteral("--count"), -1, 1, &error);
    if (!count)
        return usageError(context, error);
    const auto all = loadAllDraws(context);
    if (!all)
        return EXIT_REFUSED;
    const qsizetype shown = *count < 0 ? all->size() : std::min<qsizetype>(*count, all->size());
    for (qsizetype i = 0; i < shown; ++i) {
        const auto& d = (*all)[all->size() - 1 - i];
        context.out.line(d.qihao + u' ' + common::fromOleDate(d.riqi).date().toString(u"yyyy-MM-dd") + u' ' + d.hong
                         + u'|' + d.lan);
    }
    return EXIT_OK;
}

std::unique_ptr<Command> makeDrawsCommand()
{
    auto group = std::make_unique<CommandGroup>(QStringLiteral("draws"),
                                                 QStringLiteral("import, export and list the draw history"));
    group->add(std::make_unique<DrawsImportCommand>());
    group->add(std::make_unique<DrawsExportCommand>());
    group->add(std::make_unique<DrawsListCommand>());
    return group;
}

} // namespace cli
