#pragma once

#include <QList>
#include <QString>

#include "core/draws/DrawRecord.h"

namespace numbers {

/// The text of the data page's box "fxbox" for `newestFirst` (normally the ten newest draws):
/// "分析当前开奖数据中最新" + n + "条记录，以供参考号码的基本走势范围：", a line of 80 "-", then the statistics
/// line of each draw (NumberStats::describeDraw). Every line ends with CR LF.
QString dataPageText(const QList<draws::DrawRecord>& newestFirst);

} // namespace numbers
