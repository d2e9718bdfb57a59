#include "core/prize/PrizeChecker.h"

#include <algorithm>

namespace prize {

namespace {

const char16_t* const kTierLabels[6] = {u"一等奖:", u"二等奖:", u"三等奖:", u"四等奖:", u"五等奖:", u"六等奖:"};

std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

/// The tier's name without the label's colon: "一等奖".
QString tierName(int tier)
{
    return tierLabel(tier).chopped(1);
}

} // namespace

QString tierLabel(int tier)
{
    return tier >= 1 && tier <= 6 ? QString::fromUtf16(kTierLabels[tier - 1]) : QString();
}

int tierFor(bool blueHit, int redCount)
{
    if (redCount < 0 || redCount > 6)
        return 0;
    static constexpr int kWithBlue[] = {6, 6, 6, 5, 4, 3, 1};
    static constexpr int kWithoutBlue[] = {0, 0, 0, 0, 5, 4, 2};
    return blueHit ? kWithBlue[redCount] : kWithoutBlue[redCount];
}

int countMatches(const QString& drawnReds, const QStringList& reds)
{
    const quint64 drawn = numbers::drawnRedMask(viewOf(drawnReds.toUtf8()));
    int count = 0;
    for (const auto& red : reds) {
        const bool number = !red.isEmpty() && red.size() <= 2 &&
                            std::all_of(red.begin(), red.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const int value = number ? red.toInt() : 0;
        if (value >= 1 && value <= 33 && (drawn & (quint64(1) << value)) != 0)
            ++count;
    }
    return count;
}

PrizeChecker::PrizeChecker(const QString& drawnReds, const QString& drawnBlue)
    : m_drawnMask(numbers::drawnRedMask(viewOf(drawnReds.toUtf8()))), m_drawnBlue(drawnBlue.toUtf8())
{
    for (int tier = 1; tier <= 6; ++tier)
        m_labels[static_cast<std::size_t>(tier - 1)] = tierLabel(tier).toUtf8();
}

int PrizeChecker::checkLine(std::string_view line)
{
    const auto bet = numbers::BetLine::read(line);
    if (!bet)
        return 0;
    ++m_betLines;
    // The blue hits only when its two bytes are exactly the drawn text: " 7" is not "07".
    const int tier = tierFor(bet->blue == viewOf(m_drawnBlue), bet->reds.countIn(m_drawnMask));
    if (tier == 0)
        return 0;
    ++m_winningBets;
    ++m_tierCounts[static_cast<std::size_t>(tier - 1)];
    if (m_lineLimit == 0 || m_keptLines < m_lineLimit) {
        ++m_keptLines;
        m_results.append(m_labels[static_cast<std::size_t>(tier - 1)]);
        m_results.append(line.data(), static_cast<qsizetype>(line.size()));
        m_results.append("\r\n", 2);
    }
    return tier;
}

void PrizeChecker::feed(std::string_view piece)
{
    m_reader.feed(piece, [this](std::string_view line) { checkLine(line); });
}

void PrizeChecker::finish()
{
    m_reader.finish([this](std::string_view line) { checkLine(line); });
}

void PrizeChecker::checkText(const QString& betsText)
{
    const QByteArray bytes = betsText.toUtf8();
    feed(viewOf(bytes));
    finish();
}

QString PrizeChecker::tierCountsText(const TierCounts& counts)
{
    QStringList parts;
    for (int tier = 1; tier <= 6; ++tier)
        parts << QStringLiteral("%1 %2 注").arg(tierName(tier)).arg(counts[static_cast<std::size_t>(tier - 1)]);
    return parts.join(u'，');
}

QString PrizeChecker::summary() const
{
    if (m_winningBets == 0)
        return QStringLiteral("本次对奖共检查 %1 注，没有中奖的投注。").arg(m_betLines);
    return QStringLiteral("本次对奖共检查 %1 注，%2 注中奖：%3。")
        .arg(m_betLines)
        .arg(m_winningBets)
        .arg(tierCountsText(m_tierCounts));
}

QString PrizeChecker::omittedNote(quint64 keptLines, const TierCounts& counts)
{
    quint64 all = 0;
    for (quint64 n : counts)
        all += n;
    return QStringLiteral("……本次对奖共 %1 注中奖（%2），以上只列出前 %3 注。\r\n")
        .arg(all)
        .arg(tierCountsText(counts))
        .arg(keptLines);
}

QString PrizeChecker::resultText() const
{
    QString text = QString::fromUtf8(m_results);
    if (omittedLines() > 0)
        text += omittedNote(m_keptLines, m_tierCounts);
    return text;
}

QString PrizeChecker::checkBets(const QString& drawnReds, const QString& drawnBlue, const QString& betsText)
{
    PrizeChecker checker(drawnReds, drawnBlue);
    checker.checkText(betsText);
    return checker.resultText();
}

} // namespace prize
