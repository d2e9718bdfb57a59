#pragma once

#include "core/app/AppPaths.h"

namespace draws {

/// Temporary files of an import: the unpacked package entry (Upadate/ssq-*.mde) and new or converted
/// draw databases (SqlData/ssq.db.*.new). A killed import leaves them behind; they can be hundreds of
/// megabytes.
///
/// A process that makes one claims it (an exclusive flock on its open descriptor, held until it is
/// closed). removeStaleTempFiles() deletes only files nobody holds, so an import running in another
/// process keeps its files.
void claimTempFile(int fd);

/// Deletes every unclaimed temporary file of an import under `paths`; gives how many were removed.
int removeStaleTempFiles(const app::AppPaths& paths);

} // namespace draws
