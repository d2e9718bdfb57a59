#include "core/plans/PlanTextForBox.h"

#include "core/plans/PlanStore.h"

namespace plans {

common::Result<PlanBoxText> planTextForBox(PlanStore& store, const QString& id, qint64 limitBytes, qint64 previewBytes)
{
    const auto bytes = store.planResultBytes(id);
    if (!bytes)
        return bytes.error();
    const qint64 total = *bytes;
    const bool whole = total <= limitBytes;
    auto head = store.planResultHead(id, whole ? total : qMin(previewBytes, limitBytes));
    if (!head)
        return head.error();
    QString text = head->text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (head->complete)
        return PlanBoxText{text, true};
    // The note counts bets, as the plan list does; a heading line in the head is no bet.
    const auto bets = store.planBetCount(id);
    if (!bets)
        return bets.error();
    const qsizetype shownBets = text.count(u'|');
    text += QStringLiteral("……（方案较大，共 %1 注，这里只显示开头的 %2 注）").arg(*bets).arg(shownBets);
    return PlanBoxText{text, false};
}

} // namespace plans
