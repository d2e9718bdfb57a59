#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/common/Result.h"
#include "core/draws/DrawRecord.h"

namespace draws {

/// The draw history as CSV: the header "issue,date,reds,blue", then one row per draw, oldest first
/// ("2003001,2003-02-23,10 11 12 13 26 28,11"), LF line ends and a final line end.
class DrawCsv
{
public:
    static constexpr const char* HEADER = "issue,date,reds,blue";

    /// Reads CSV text. Rows get ids 1..n in file order and the draw time is the date at 20:30:01.
    /// CR LF line ends and blank lines are accepted. A wrong header or a malformed row is refused
    /// with a message naming its line (the header is line 1).
    static common::Result<QList<DrawRecord>> parse(const QByteArray& content);

    /// Reads a CSV file (see parse).
    static common::Result<QList<DrawRecord>> readFile(const QString& path);

    /// Writes the rows in the order given; the date is the date part of each row's draw time.
    static QByteArray format(const QList<DrawRecord>& rows);
};

} // namespace draws
