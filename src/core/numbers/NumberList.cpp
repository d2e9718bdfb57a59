#include "core/numbers/NumberList.h"

namespace numbers {

QString removeNumber(const QString& list, QStringView x)
{
    if (x.isEmpty())
        return list;
    const qsizetype p = list.indexOf(x); // 0-based
    if (p < 0)
        return list;
    QString out = list;
    // x is the last element when it starts two bytes before the end (1-based position = length - 1).
    if (p + 1 == list.size() - 1)
        out.remove(u',' + x.toString());
    else
        out.remove(x.toString() + u',');
    return out;
}

QStringList splitReds(const QString& hong)
{
    return hong.split(u' ');
}

} // namespace numbers
