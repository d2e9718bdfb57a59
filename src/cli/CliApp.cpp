#include "cli/CliApp.h"

#include "cli/CalendarCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CombineCommand.h"
#include "cli/DrawsCommands.h"
#include "cli/FilterCommand.h"
#include "cli/PlansCommands.h"
#include "cli/RecommendCommand.h"
#include "cli/ReportCommand.h"
#include "cli/StatsCommand.h"
#include "core/app/AppInfo.h"
#include "cli/WheelCommand.h"

namespace cli {

CliApp::CliApp()
    : CommandGroup(QStringLiteral("yaolan-cli"),
                   QStringLiteral("Yaolan on the command line: the draw history, the saved plans and the program's\n"
                                  "computations.\n"
                                  "Output is UTF-8 with LF line ends. Exit status: 0 done; 1 the input was refused\n"
                                  "(the reason on stderr); 2 a usage error."))
{
    add(std::make_unique<CalendarCommand>());
    add(std::make_unique<ReportCommand>());
    add(std::make_unique<RecommendCommand>());
    add(std::make_unique<CombineCommand>());
    add(std::make_unique<FilterCommand>());
    add(std::make_unique<WheelCommand>());
    add(std::make_unique<CheckCommand>());
    add(std::make_unique<StatsCommand>());
    add(makeDrawsCommand());
    add(makePlansCommand());
}

QString CliApp::epilogue() const
{
    return QStringLiteral(
        "\nGlobal options (accepted with every subcommand):\n"
        "  --data-dir DIR         the data root holding SqlData/, Plan/ and Upadate/\n"
        "                         (default: $YAOLAN_DATA_DIR, else the program's folder when writable,\n"
        "                         else $XDG_DATA_HOME/yaolan)\n"
        "  --product-url URL      the product web site (draw package, help)   [$YAOLAN_PRODUCT_URL]\n"
        "  --results-url URL      the lottery-results site                     [$YAOLAN_RESULTS_URL]\n"
        "  --version-url URL      the version server                           [$YAOLAN_VERSION_URL]\n"
        "  --help                 this help; after a subcommand, that subcommand's help\n"
        "  --version              the program's version (alone, without a subcommand)\n");
}

int CliApp::run(const QStringList& arguments, Output& out, Output& err)
{
    if (arguments.size() == 2 && arguments[1] == u"--version") {
        out.line(QStringLiteral("yaolan-cli %1").arg(app::runningVersion()));
        return out.flush() ? 0 : 1;
    }
    Context context{common::Settings::fromEnvironment(), out, err};
    QString error;
    const QStringList rest = context.settings.takeOptions(arguments, &error);
    if (!error.isEmpty())
        return reportUsageError(context, name(), error);
    const int code = execute(rest.mid(1), context, name());
    if (!out.flush())
        return context.refuse(QStringLiteral("写入标准输出失败"));
    return code;
}

} // namespace cli
