#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

#include "core/common/Result.h"

namespace common {

/// What a path names, the link itself not followed.
enum class PathKind
{
    Missing,
    Regular,
    SymLink,
    Folder,
    Fifo,
    Device,
    Socket,
    Other,
};

/// The kind of `path` itself (lstat: a symbolic link is SymLink, whatever it points at).
PathKind pathKind(const QString& path);

/// The kind of what `path` leads to (stat: links followed; a dangling link is Missing).
PathKind targetKind(const QString& path);

/// The kind in words for a message: "符号链接", "文件夹", "命名管道（FIFO）", "设备文件", "套接字".
QString pathKindName(PathKind kind);

/// Checks a file the user hands in to be read: nullopt when it is a regular file this process may open.
/// Otherwise the Error "io" saying what is wrong, naming `shownName`: it does not exist, it is a folder, a
/// FIFO or a device, or the user may not read it.
std::optional<Error> checkInputFile(const QString& path, const QString& shownName);

/// Checks the database file `path` before it is written: nullopt when it is a regular file or nothing is
/// there yet. A symbolic link, a folder, a FIFO or a device is the Error "not-regular", naming `label` (the
/// database's name for the user) and what the path is; nothing is written through it.
std::optional<Error> checkDatabasePath(const QString& path, const QString& label);

/// True when the regular file `path` holds something other than an SQLite database: it is not empty and
/// does not start with SQLite's header. False for a missing or empty file (SQLite makes a new database there).
bool holdsOtherThanDatabase(const QString& path);

/// Renames the file `path` to "<path>.damaged-<yyyyMMdd-HHmmss>" (`now`, with "-2", "-3", ... when that name
/// is taken), together with its rollback journal and WAL files when present, so that no journal beside it
/// can meet the database made in its place. Gives the new name. Refuses anything but a regular file.
Result<QString> moveDamagedAside(const QString& path, const QDateTime& now);

/// `text` cut to `maxChars` characters with "…" after the cut, for echoing what a file or a user gave.
QString clipped(QStringView text, qsizetype maxChars = 64);

/// True for a text of one or more ASCII digits 0-9 and nothing else (no sign, no space, no other script's digits).
bool isAsciiDigits(QStringView text);

/// The value of a whole number written in ASCII digits (no sign, no spaces), when it lies in [min, max];
/// nullopt for anything else, a value out of range included.
std::optional<qint64> parseAsciiInteger(QStringView text, qint64 min, qint64 max);

/// Why writing into `folder` failed, for the user, from the errno the write left: a full disk (ENOSPC,
/// EDQUOT) says "磁盘已满" and names the folder; a file-size limit (EFBIG) says so; anything else gives the
/// system's text.
QString writeFailureText(int errnoValue, const QString& folder);

/// Writes all of `size` bytes to the descriptor `fd`, retrying short writes; 0 on success, else the errno.
int writeAll(int fd, const char* data, qint64 size);

} // namespace common
