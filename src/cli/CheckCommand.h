#pragma once

#include <QString>
#include <optional>

#include "cli/Command.h"

class QFile;
class QIODevice;

namespace prize {
class PrizeChecker;
}

namespace cli {

/// The numbers of one draw as the prize check takes them: reds as "01 05 12 20 23 31", blue as "07".
struct DrawnNumbers
{
    QString reds;
    QString blue;
};

/// "check (--issue ISSUE | --draw "NN NN NN NN NN NN|NN") [FILE|-]": the prize check of the prize page over
/// bet lines from a file or stdin. Prints the result lines (LF) and, on stderr, the count per tier.
/// With --last or --from/--to it backtests the bet lines over a range of stored draws (CheckBacktest).
class CheckCommand : public SimpleCommand
{
public:
    QString name() const override { return QStringLiteral("check"); }
    QString summary() const override;

    /// Reads "NN NN NN NN NN NN|NN" (six distinct reds 1..33, a blue 1..16, one or two digits each) into
    /// the draw's own form; nullopt when it is not that.
    static std::optional<DrawnNumbers> parseDraw(const QString& text);

    /// Feeds everything `input` holds to `checker` and writes the result lines to `context.out` as they
    /// come (LF). False when reading failed.
    static bool checkStream(QIODevice& input, prize::PrizeChecker& checker, Context& context);

protected:
    void declare(ArgParser& parser) const override;
    QString description() const override;
    int run(const ArgParser& args, Context& context) override;
};

/// Opens FILE, or stdin for "-": false (with the refusal printed) when it cannot be read.
bool openInput(const QString& source, QFile& file, const Context& context);

} // namespace cli
