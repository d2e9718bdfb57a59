#pragma once

#include <QString>

namespace app {

/// The program's folders, each ending in "/". `runDir` is the data root; the others lie under it,
/// except `systemDir`, the user's runtime folder that holds the one-instance lock.
struct AppPaths
{
    QString runDir;
    QString systemDir;
    QString updateDir;   ///< runDir + "Upadate/" (spelled so): the draw package while it is fetched
    QString sqlDataDir;  ///< runDir + "SqlData/": the draw database
    QString userDataDir; ///< runDir + "UserData/": never created nor used
    QString planDir;     ///< runDir + "Plan/": the plan database
};

/// Fills the six paths for `dataRoot` and `systemDir` and creates Plan, Upadate, SqlData and the root,
/// in that order (never UserData). A folder that cannot be created is passed over: later file
/// operations in it fail and say so themselves.
AppPaths buildPaths(const QString& dataRoot, const QString& systemDir);

/// The same six paths, without creating anything: for readers that must not leave folders behind at a
/// mistyped data root.
AppPaths pathsFor(const QString& dataRoot, const QString& systemDir);

/// The runtime folder (QStandardPaths::RuntimeLocation), else the temp folder, ending in "/".
QString defaultSystemDir();

/// `path` with exactly one "/" at its end.
QString withTrailingSlash(const QString& path);

} // namespace app
