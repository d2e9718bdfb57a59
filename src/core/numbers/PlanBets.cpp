#include "core/numbers/PlanBets.h"

namespace numbers {

bool insertPlanWithBets(plans::PlanStore& store, const plans::PlanRecord& plan, const BetList& bets,
                        const std::function<void(quint64 written, quint64 total)>& progress)
{
    const quint64 total = bets.utf8Size();
    return store.insertPlanStreamed(plan, static_cast<qint64>(total), [&](const plans::PlanStore::ChunkWriter& write) {
        quint64 written = 0;
        return bets.writeUtf8([&](const char* data, qsizetype size) {
            if (!write(data, size))
                return false;
            written += static_cast<quint64>(size);
            if (progress)
                progress(written, total);
            return true;
        });
    });
}

} // namespace numbers
