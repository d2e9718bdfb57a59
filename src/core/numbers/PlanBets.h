#pragma once

#include <functional>

#include "core/numbers/BetList.h"
#include "core/plans/PlanStore.h"

namespace numbers {

/// Stores `plan` with `bets` as its presult (plan.presult is ignored), streaming the text into the plan
/// database in pieces so that even 17.7 million bets take little memory. `progress` gets the bytes written
/// so far and the total. False when the store refuses it (nothing is stored then).
bool insertPlanWithBets(plans::PlanStore& store, const plans::PlanRecord& plan, const BetList& bets,
                        const std::function<void(quint64 written, quint64 total)>& progress = {});

} // namespace numbers
