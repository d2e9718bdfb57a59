#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

/// An Access (Jet 4) fixture under tests/data/access, e.g. "ssq-full.mde" (every real draw, with the
/// package password), "ssq-small.zip" (a real package of the first 30 draws), "broken-red-above-33.mde".
QString accessFixture(const QString& name);

/// The real history CSV, tests/data/ssq-draws.csv.
QString realDrawsCsv();

/// Writes `content` to `path`; fails the current test when it cannot.
void writeFile(const QString& path, const QByteArray& content);

/// The bytes of a file (empty when unreadable).
QByteArray fileBytes(const QString& path);

/// Every file under `root` (relative path → content), to show that a refused input wrote nothing.
QMap<QString, QByteArray> snapshotFiles(const QString& root);

} // namespace testsupport
