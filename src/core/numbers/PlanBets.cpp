#include "core/numbers/PlanBets.h"

namespace numbers {

namespace {

common::Error stopped()
{
    return common::cancelledError(QStringLiteral("保存方案已停止"));
}

} // namespace

common::Status insertPlanWithBets(plans::PlanStore& store, const plans::PlanRecord& plan, const BetList& bets,
                                  const common::TaskControl& control)
{
    const quint64 total = bets.utf8Size();
    // The store sizes the row in one statement before the first piece is written (about a second for the
    // largest list), which cannot be stopped part way: a stop that came already is taken here.
    if (control.stopRequested())
        return stopped();
    auto stored =
        store.insertPlanStreamed(plan, static_cast<qint64>(total), [&](const plans::PlanStore::ChunkWriter& write) {
            quint64 written = 0;
            return bets.writeUtf8([&](const char* data, qsizetype size) {
                if (control.stopRequested() || !write(data, size))
                    return false;
                written += static_cast<quint64>(size);
                control.report(written, total);
                return true;
            });
        });
    if (!stored && control.stopRequested())
        return stopped();
    return stored;
}

} // namespace numbers
