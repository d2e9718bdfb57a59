#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

/// Runs ../shared/tools/make-access-db with `arguments` (CSV and output paths included).
/// Fails the current test (and returns false) when the tool does not succeed.
bool makeAccessDb(const QStringList& arguments);

/// The real history CSV, ../shared/data/ssq-draws.csv.
QString realDrawsCsv();

/// Writes `content` to `path`; fails the current test when it cannot.
void writeFile(const QString& path, const QByteArray& content);

/// The bytes of a file (empty when unreadable).
QByteArray fileBytes(const QString& path);

/// Every file under `root` (relative path → content), to show that a refused input wrote nothing.
QMap<QString, QByteArray> snapshotFiles(const QString& root);

} // namespace testsupport
