#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

#include "core/common/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace common {

class SqliteStatement;

/// The Error of a failed SQLite call: code "busy" when another connection holds the lock (SQLITE_BUSY,
/// SQLITE_LOCKED, extended codes included), "disk-full" when the disk (or the database's size limit) is full
/// (SQLITE_FULL), "sqlite" for any other failure. The message is `what` (what was being done) followed by
/// SQLite's own text; for a full disk, by "磁盘已满" and the folder of `databaseFile` when it is known.
Error sqliteError(int resultCode, const QString& reason, const QString& what, const QString& databaseFile = {});

/// The Error "not-found": `what` names what was looked for and not there.
Error notFoundError(const QString& what);

/// One SQLite connection (RAII). Every value reaches SQL through bound parameters.
class SqliteDb
{
public:
    enum class Mode
    {
        ReadWriteCreate, ///< create the file when missing
        ReadWrite,       ///< the file must exist
        ReadOnly,
    };

    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;
    SqliteDb(SqliteDb&& other) noexcept;
    SqliteDb& operator=(SqliteDb&& other) noexcept;

    /// Opens `path`; false (and lastError()) on failure. A busy timeout in milliseconds applies to every statement.
    /// Secure delete is off: freed pages are not overwritten, so a delete journals only the pages it changes
    /// and succeeds on a nearly full disk (the files hold draws and bets, nothing that must not linger).
    bool open(const QString& path, Mode mode = Mode::ReadWriteCreate, int busyTimeoutMs = 15000);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    /// Runs SQL without parameters or result rows (DDL, BEGIN, COMMIT, ...). May hold several statements.
    bool exec(const char* sql);

    /// Prepares one statement. An invalid statement (isValid() false) when the connection is closed or the SQL is
    /// wrong.
    SqliteStatement prepare(const char* sql);

    /// Text of the last error on this connection (the open error while it is closed).
    QString lastError() const;
    /// Extended result code of the last error on this connection (the open error's while it is closed).
    int lastErrorCode() const;
    /// The last error on this connection as an Error (see sqliteError); call it straight after the failing step.
    Error error(const QString& what) const;

    /// Row id of the last insert on this connection.
    qint64 lastInsertRowId() const;

    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    QString m_openError;
    int m_openErrorCode = 0;
};

/// A prepared statement (RAII). Parameters are numbered from 1, columns from 0.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    /// A statement that could not be prepared: invalid, failed, and keeping why.
    static SqliteStatement failedWith(int resultCode, QString reason);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;

    bool isValid() const { return m_stmt != nullptr; }

    SqliteStatement& bind(int index, QStringView text);
    SqliteStatement& bind(int index, const QByteArray& utf8Text);
    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bind(int index, int value) { return bind(index, static_cast<qint64>(value)); }
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bindNull(int index);

    /// Steps once: true while a row is available. Check done()/failed() after false.
    bool next();
    /// Runs a statement that gives no rows; true on success.
    bool run();
    bool failed() const { return m_failed; }
    /// Why the statement failed (its preparation, a binding or a step), taken when it happened.
    Error error(const QString& what) const;
    /// Resets for another run with new bindings.
    void reset();

    int columnCount() const;
    qint64 columnInt64(int column) const;
    int columnInt(int column) const { return static_cast<int>(columnInt64(column)); }
    double columnDouble(int column) const;
    QString columnText(int column) const;
    bool columnIsNull(int column) const;
    /// The column's type as stored in this row: SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int column) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
    int m_errorCode = 0;
    QString m_errorText;

    void fail(int resultCode);
};

/// A transaction that rolls back unless commit() succeeded.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteDb& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool isActive() const { return m_active; }
    /// False when BEGIN or COMMIT failed; error() then says why.
    bool commit();
    void rollback();
    /// Why BEGIN or the last COMMIT failed.
    Error error(const QString& what) const;

private:
    SqliteDb& m_db;
    bool m_active = false;
    int m_errorCode = 0;
    QString m_errorText;
};

} // namespace common
