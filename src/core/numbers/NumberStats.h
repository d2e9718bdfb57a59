#pragma once

#include <QString>
#include <QStringList>

#include "core/draws/DrawRecord.h"

namespace numbers {

/// The odd/even, small/big, prime/composite and sum figures of a set of red numbers, and the statistics
/// line of a draw. Each figure takes number texts ("01"; leading zeros allowed), read as reals; a text that
/// is not a number counts as 0. Comparisons allow a tolerance of 1e-7.
class NumberStats
{
public:
    /// Replaces the statistics line by the one of `draw`:
    /// "第:2014035期数据:红球号【01 05 12 20 23 31】,蓝球号【07】  奇偶比为4:2 大小比为3:3 质合比为4:2 和值为92" + CR
    /// LF. The blue number is shown but enters no figure.
    void describeDraw(const draws::DrawRecord& draw);

    /// The line built by the last describeDraw (empty before).
    QString text() const { return m_line; }

    /// "odd:even".
    static QString oddEven(const QStringList& numbers);
    /// "small:big"; small is below 17, 17 counts as big.
    static QString smallBig(const QStringList& numbers);
    /// "not composite:composite"; each number's integer part is judged by isComposite (1 is not composite).
    static QString primeComposite(const QStringList& numbers);
    /// Below 10: more than two divisors among 1..9; from 10 on: divisible by any of 2..9. So 0 is composite
    /// and 1 is not; 121 counts as not composite (only the red balls 1..33 matter).
    static bool isComposite(int n);
    /// The sum of the first six elements in decimal, as a whole number when it is one; later elements are
    /// ignored, fewer than six add up what there is.
    static QString sumOfSix(const QStringList& numbers);

private:
    QString m_line;
};

} // namespace numbers
