#pragma once

#include <QString>

namespace testsupport {

/// Sets QT_QPA_PLATFORM=offscreen (when unset) and gives the run a private 0700 runtime folder,
/// so no test touches the user's runtime folder or needs a display; the folder is removed when the process
/// ends. Call before creating the application.
void prepareTestEnvironment();

/// The repository's real-data folder, tests/data: the draw history, calendar anchors and Access fixtures.
QString testDataDir();

/// Path of a file under tests/ in the source tree.
QString testsSourcePath(const QString& relative);

} // namespace testsupport
