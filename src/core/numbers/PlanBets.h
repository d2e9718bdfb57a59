#pragma once

#include "core/common/TaskControl.h"
#include "core/numbers/BetList.h"
#include "core/plans/PlanStore.h"

namespace numbers {

/// Stores `plan` with `bets` as its presult (plan.presult is ignored), streaming the text into the plan
/// database in pieces so that even 17.7 million bets take little memory. `control` hears the bytes written
/// so far and the total, and may stop the writing. Fails when the store refuses it or the writing was
/// stopped (the error "cancelled"): the insert is rolled back then and nothing is stored.
common::Status insertPlanWithBets(plans::PlanStore& store, const plans::PlanRecord& plan, const BetList& bets,
                                  const common::TaskControl& control = {});

} // namespace numbers
