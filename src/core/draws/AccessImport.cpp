#include "core/draws/AccessImport.h"

#include <array>
#include <memory>

#include <QFile>
#include <QFileInfo>

// mdbtools.h opens an extern "C" block and includes <glib.h> inside it: glib must come first.
#include <glib.h>
#include <mdbtools.h>

namespace draws {

namespace {

constexpr int kBindSize = 512;
constexpr const char* kTable = "ssqtable";

struct HandleCloser
{
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer
{
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

common::Error unreadable(const QString& path, const QString& why)
{
    return common::makeError(QStringLiteral("access-unreadable"),
                             QStringLiteral("无法读取 Access 数据库 %1：%2").arg(QFileInfo(path).fileName(), why));
}

/// Column number (1-based, as mdb_bind_column counts) of `name`, or 0.
int columnNumber(MdbTableDef* table, const char* name)
{
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (g_ascii_strcasecmp(col->name, name) == 0)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

MdbColumn* column(MdbTableDef* table, int number)
{
    return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, number - 1));
}

/// The raw bytes of a fixed-size column in the current row, or nullptr when the value is null or does
/// not lie inside the page buffer.
const unsigned char* rawValue(MdbHandle* mdb, const MdbColumn* col, int expectedLen)
{
    if (col->cur_value_len != expectedLen || col->cur_value_start < 0
        || col->cur_value_start + expectedLen > MDB_PGSIZE)
        return nullptr;
    return mdb->pg_buf + col->cur_value_start;
}

} // namespace

common::Result<QList<DrawRecord>> AccessImport::readFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return unreadable(path, QStringLiteral("文件不存在"));
    const QByteArray encoded = QFile::encodeName(path);
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(encoded.constData(), MDB_NOFLAGS));
    if (!mdb)
        return unreadable(path, QStringLiteral("不是 Access 数据库文件"));
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        return unreadable(path, QStringLiteral("目录无法读取"));
    std::array<char, 16> tableName{};
    std::copy_n(kTable, std::char_traits<char>::length(kTable), tableName.begin());
    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table_by_name(mdb.get(), tableName.data(), MDB_TABLE));
    if (!table)
        return unreadable(path, QStringLiteral("没有数据表 ssqtable"));
    if (!mdb_read_columns(table.get()))
        return unreadable(path, QStringLiteral("数据表 ssqtable 的列无法读取"));

    const int idCol = columnNumber(table.get(), "id");
    const int qihaoCol = columnNumber(table.get(), "qihao");
    const int riqiCol = columnNumber(table.get(), "riqi");
    const int hongCol = columnNumber(table.get(), "hong");
    const int lanCol = columnNumber(table.get(), "lan");
    if (!idCol || !qihaoCol || !riqiCol || !hongCol || !lanCol)
        return unreadable(path, QStringLiteral("数据表 ssqtable 缺少 id、qihao、riqi、hong 或 lan 列"));
    const int idType = column(table.get(), idCol)->col_type;
    const int riqiType = column(table.get(), riqiCol)->col_type;
    if ((idType != MDB_LONGINT && idType != MDB_INT) || (riqiType != MDB_DATETIME && riqiType != MDB_DOUBLE))
        return unreadable(path, QStringLiteral("数据表 ssqtable 的 id 或 riqi 列类型不符"));

    // Text columns go through libmdb's bound buffers (UTF-8); id and riqi are read raw from the row.
    mdb_set_bind_size(mdb.get(), kBindSize);
    std::array<char, kBindSize> qihao{}, hong{}, lan{};
    mdb_bind_column(table.get(), qihaoCol, qihao.data(), nullptr);
    mdb_bind_column(table.get(), hongCol, hong.data(), nullptr);
    mdb_bind_column(table.get(), lanCol, lan.data(), nullptr);
    const MdbColumn* id = column(table.get(), idCol);
    const MdbColumn* riqi = column(table.get(), riqiCol);
    const int idLen = idType == MDB_LONGINT ? 4 : 2;

    QList<DrawRecord> rows;
    rows.reserve(static_cast<qsizetype>(table->num_rows));
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        const unsigned char* idBytes = rawValue(mdb.get(), id, idLen);
        const unsigned char* riqiBytes = rawValue(mdb.get(), riqi, 8);
        const QString place = QStringLiteral("第 %1 条记录").arg(rows.size() + 1);
        if (!idBytes)
            return unreadable(path, place + QStringLiteral("没有 id"));
        if (!riqiBytes)
            return unreadable(path, place + QStringLiteral("没有日期"));
        DrawRecord r;
        r.id = idLen == 4 ? static_cast<int>(mdb_get_int32(const_cast<unsigned char*>(idBytes), 0))
                          : mdb_get_int16(const_cast<unsigned char*>(idBytes), 0);
        r.riqi = mdb_get_double(const_cast<unsigned char*>(riqiBytes), 0);
        r.qihao = QString::fromUtf8(qihao.data());
        r.hong = QString::fromUtf8(hong.data());
        r.lan = QString::fromUtf8(lan.data());
        rows.append(std::move(r));
    }
    // libmdb stops quietly at a page it cannot read; a short count means the file was cut off.
    if (rows.size() < static_cast<qsizetype>(table->num_rows))
        return unreadable(path, QStringLiteral("只读到 %1 条记录，数据表声明 %2 条")
                                    .arg(rows.size())
                                    .arg(table->num_rows));
    return rows;
}

} // namespace draws
