#include "core/numbers/NumberStats.h"

#include <cmath>

#include "core/numbers/NumberList.h"

namespace numbers {

namespace {

constexpr double TOLERANCE = 1e-7;

double numericValue(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString ratio(int a, int b)
{
    return QString::number(a) + u':' + QString::number(b);
}

} // namespace

QString NumberStats::oddEven(const QStringList& numbers)
{
    int odd = 0;
    int even = 0;
    for (const auto& n : numbers) {
        if (std::fabs(std::fmod(numericValue(n), 2.0)) < TOLERANCE)
            ++even;
        else
            ++odd;
    }
    return ratio(odd, even);
}

QString NumberStats::smallBig(const QStringList& numbers)
{
    int small = 0;
    int big = 0;
    for (const auto& n : numbers) {
        if (numericValue(n) - 17.0 < -TOLERANCE)
            ++small;
        else
            ++big;
    }
    return ratio(small, big);
}

bool NumberStats::isComposite(int n)
{
    int divisors = 0;
    for (int d = 1; d <= 9; ++d) {
        if (n % d == 0) {
            ++divisors;
            if (n >= 10 && divisors > 1)
                return true;
        }
    }
    return n < 10 && divisors > 2;
}

QString NumberStats::primeComposite(const QStringList& numbers)
{
    int prime = 0;
    int composite = 0;
    for (const auto& n : numbers) {
        const double v = std::trunc(numericValue(n));
        const int i = std::fabs(v) < 2.0e9 ? static_cast<int>(v) : 0;
        if (isComposite(i))
            ++composite;
        else
            ++prime;
    }
    return ratio(prime, composite);
}

QString NumberStats::sumOfSix(const QStringList& numbers)
{
    double sum = 0.0;
    for (qsizetype i = 0; i < numbers.size() && i < 6; ++i)
        sum += numericValue(numbers[i]);
    const double whole = std::round(sum);
    if (std::fabs(sum - whole) < TOLERANCE && std::fabs(whole) < 9.0e15)
        return QString::number(static_cast<qint64>(whole));
    return QString::number(sum, 'g', 15);
}

void NumberStats::describeDraw(const draws::DrawRecord& draw)
{
    const QStringList reds = splitReds(draw.hong);
    m_line = u"第:" + draw.qihao + u"期数据:红球号【" + draw.hong + u"】,蓝球号【" + draw.lan + u"】";
    m_line += u"  奇偶比为" + oddEven(reds);
    m_line += u" 大小比为" + smallBig(reds);
    m_line += u" 质合比为" + primeComposite(reds);
    m_line += u" 和值为" + sumOfSix(reds);
    m_line += u"\r\n";
}

} // namespace numbers
