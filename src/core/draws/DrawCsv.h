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

    /// A line longer than this (a row has about 40 bytes) is refused before it is read on.
    static constexpr qsizetype MAX_LINE_BYTES = 1024;

    /// Reads CSV text. Rows get ids 1..n in file order and the draw time is the date at 20:30:01.
    /// CR LF line ends and blank lines are accepted. A wrong header, a malformed row or a line over
    /// MAX_LINE_BYTES is refused with a message naming its line (the header is line 1); so is a file with
    /// more than `maxRows` rows, once the next row is seen. Echoed fields are cut to 64 characters.
    static common::Result<QList<DrawRecord>> parse(const QByteArray& content, qsizetype maxRows);

    /// Reads a CSV file (see parse) a piece at a time: memory follows the rows kept, never the file's size.
    /// A path that is not a regular file the user may read is refused unopened.
    static common::Result<QList<DrawRecord>> readFile(const QString& path, qsizetype maxRows);

    /// Writes the rows in the order given; the date is the date part of each row's draw time.
    static QByteArray format(const QList<DrawRecord>& rows);
};

} // namespace draws
