#pragma once

#include <QString>

namespace draws {

/// One draw, a row of "ssqtable".
struct DrawRecord
{
    int id = 0;        ///< assigned by the database; larger is newer
    QString qihao;     ///< the issue, seven digits YYYYNNN
    double riqi = 0.0; ///< draw date-time, days since 1899-12-30
    QString hong;      ///< six two-digit reds, single spaces: "01 05 12 20 23 31"
    QString lan;       ///< the two-digit blue: "07"

    bool isEmpty() const { return id == 0 && qihao.isEmpty() && hong.isEmpty() && lan.isEmpty() && riqi == 0.0; }
    bool operator==(const DrawRecord&) const = default;
};

} // namespace draws
