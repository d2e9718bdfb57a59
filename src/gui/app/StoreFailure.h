#pragma once

#include <QString>

#include "core/common/Result.h"

namespace gui {

/// The status line text of a plan store that is locked by another program (the Error code "busy").
inline QString planStoreBusyText()
{
    return QStringLiteral("方案库正被其他程序占用，请稍后再试。");
}

/// The status line text for a failed plan-store operation: planStoreBusyText() while the file is locked by
/// another program, else `failedText`.
QString planStoreFailureText(const common::Error& error, const QString& failedText);

/// Writes a store failure to the log (stderr, qWarning): its code and message, which carries SQLite's
/// reason. What is merely absent ("missing", "empty-table", "not-found") and work stopped on purpose
/// ("cancelled") are states the window shows, not failures, and are not logged.
void logStoreFailure(const common::Error& error);

/// Logs the failure of `status`, if any (see logStoreFailure), and gives back whether it succeeded.
template <typename T> bool checkStore(const common::Result<T>& status)
{
    if (!status)
        logStoreFailure(status.error());
    return status.ok();
}

/// The value of `result`, or an empty T after logging why there is none (see logStoreFailure).
template <typename T> T valueOrLog(common::Result<T> result)
{
    return checkStore(result) ? std::move(*result) : T{};
}

} // namespace gui
