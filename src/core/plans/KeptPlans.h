#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "core/common/Result.h"
#include "core/common/SqliteDb.h"
#include "core/draws/DrawRecord.h"

namespace plans {

class PlanStore;

/// What one kept plan won in one new draw.
struct KeptPlanResult
{
    QString issue;
    qint64 planId = 0;
    QString planName;
    int bestTier = 0; ///< 1..6, 0 when no bet won
    quint64 winningBets = 0;
    quint64 fixedPrizeYuan = 0; ///< the winning bets of tiers 3..6 at 3,000 / 200 / 10 / 5 yuan
    bool floatingPrize = false; ///< a bet won tier 1 or 2, whose amounts float

    /// "第2026097期 方案3（针对2026097期预测方案）：三等奖，固定奖金 3000 元" or "…：未中奖".
    QString text() const;
    /// The best tier's name ("三等奖"), "未中奖" when none.
    QString tierText() const;
    /// "3000元", with "+浮动奖" when tier 1 or 2 was won; "0元" when nothing was won.
    QString prizeText() const;
};

/// The plans marked 守号 (kept: played draw after draw), in the table keptPlans(planId, checkedThrough) of
/// plan.db beside planTable and sysTable, whose shape stays as it is. checkedThrough is the newest issue a
/// kept plan has been checked against, so every new draw is checked, and shown, once. Opens a connection of
/// its own to the plan store's file; the plans and their bets are read through the store.
class KeptPlans
{
public:
    explicit KeptPlans(PlanStore& store);

    /// Why the table could not be opened or made; ok when it could.
    const common::Status& openStatus() const { return m_openStatus; }

    /// Marks the plan kept; its checks start after `newestIssue` (the newest stored draw) or, when later,
    /// at the plan's own issue. "not-found" when there is no such plan. Keeping a kept plan changes nothing.
    common::Status keep(qint64 planId, const QString& newestIssue);
    /// Takes the mark off (a plan that was not kept is not an error); "not-found" when there is no such plan.
    common::Status unkeep(qint64 planId);
    /// The ids of the kept plans that still exist.
    common::Result<QSet<qint64>> keptIds();

    /// Checks every kept plan against each draw of `oldestFirst` newer than its checkedThrough, with the
    /// prize checker, and moves checkedThrough to the newest draw. One result per plan and draw, oldest draw
    /// first. Each plan's bets are read once, however many draws are new.
    common::Result<QList<KeptPlanResult>> checkNewDraws(const QList<draws::DrawRecord>& oldestFirst);

private:
    common::Result<bool> planExists(qint64 planId);

    PlanStore& m_store;
    common::SqliteDb m_db;
    common::Status m_openStatus = common::Done{};
};

} // namespace plans
