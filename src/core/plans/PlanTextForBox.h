#pragma once

#include <QString>

#include "core/common/Result.h"

namespace plans {

class PlanStore;

/// Plans up to this size (UTF-8 bytes, about 95,000 bets) are shown whole in a text box.
inline constexpr qint64 PLAN_BOX_LIMIT_BYTES = 2 * 1024 * 1024;
/// Of a larger plan a box shows this much from the start (about 3,000 bets) and a note.
inline constexpr qint64 PLAN_PREVIEW_BYTES = 64 * 1024;

/// What a text box shows of a stored plan's bets: the whole text with "\n" line ends; for a plan above
/// `limitBytes` its first whole lines within `previewBytes` followed by a note saying so (the plan's full
/// text never passes through the box then). `complete` tells which. The store's error ("not-found" for an
/// unknown id) when it cannot be read.
struct PlanBoxText
{
    QString text;
    bool complete = true;
};
common::Result<PlanBoxText> planTextForBox(PlanStore& store, const QString& id,
                                           qint64 limitBytes = PLAN_BOX_LIMIT_BYTES,
                                           qint64 previewBytes = PLAN_PREVIEW_BYTES);

} // namespace plans
