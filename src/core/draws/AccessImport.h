#pragma once

#include <QList>
#include <QString>
#include <atomic>

#include "core/common/Result.h"
#include "core/draws/DrawRecord.h"

namespace draws {

/// Name of the helper program that runs the libmdb conversion in its own process.
inline constexpr const char* ACCESS_CONVERTER_NAME = "yaolan-access-convert";
/// A conversion that has not finished after this long is killed and the file refused.
inline constexpr int ACCESS_CONVERT_TIMEOUT_MS = 60000;
/// More rows than this are refused: the draw history has a few thousand, and every row costs memory.
inline constexpr qsizetype ACCESS_ROW_LIMIT = 1000000;
/// The converter's exit status when it could not write its answer because the disk is full.
inline constexpr int CONVERTER_DISK_FULL = 3;

/// Reads the table "ssqtable" (id, qihao, riqi, hong, lan) of an Access (Jet) file with libmdb.
/// The database password of such files only guards Access's own front end; libmdb reads the pages
/// without it, so none is asked for here.
///
/// libmdb trusts the file it reads: a damaged file can make it read through a null pointer, loop or
/// allocate without end. The program therefore never calls it in its own process: readIsolated() runs
/// the converter helper (limited in time and memory), which calls readFile() and hands the rows back
/// in an SQLite file.
class AccessImport
{
public:
    /// Every row in the table's stored order. `riqi` is the raw Date/Time double (days since 1899-12-30),
    /// never a formatted text. Refused when the file cannot be opened as an Access database, has no
    /// "ssqtable" or lacks one of the five columns, when a row's id or date is missing, or when fewer rows
    /// can be read than the table declares (a truncated file). Rows are not checked for content here.
    /// Messages name `shownName` (the file's own name when empty). Runs libmdb in this process.
    static common::Result<QList<DrawRecord>> readFile(const QString& path, const QString& shownName = {});

    /// readFile() in the converter helper `program`, writing its rows to a temporary file in `workDir`.
    /// A crash, a hang past `timeoutMs` or a broken answer of the helper is a refusal ("access-unreadable")
    /// naming `shownName`; the helper's own diagnostics never reach this process's output. When `stop`
    /// turns true the helper is killed and the answer is the error "cancelled".
    static common::Result<QList<DrawRecord>> readIsolated(const QString& path, const QString& shownName,
                                                          const QString& workDir, const QString& program,
                                                          int timeoutMs = ACCESS_CONVERT_TIMEOUT_MS,
                                                          const std::atomic<bool>* stop = nullptr);

    /// The helper to run: $YAOLAN_ACCESS_CONVERTER when set, else ACCESS_CONVERTER_NAME beside the
    /// running executable.
    static QString defaultConverter();

    /// The helper's whole work: `arguments` are INPUT OUTPUT SHOWN-NAME. Limits its own resources, writes
    /// the rows of INPUT into the empty SQLite file OUTPUT and gives 0; on a refusal writes the message
    /// to `messageFd` and gives 1; a usage error gives 2; a full disk gives CONVERTER_DISK_FULL (its
    /// message naming the folder).
    static int runConverter(const QStringList& arguments, int messageFd);
};

} // namespace draws
