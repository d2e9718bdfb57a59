#include "core/prize/PrizeChecker.h"

#include <cstring>

namespace prize {

namespace {

const char16_t* const kTierLabels[6] = {u"一等奖:", u"二等奖:", u"三等奖:", u"四等奖:", u"五等奖:", u"六等奖:"};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return c == ' ' || c == '\t' || (u > 0x20 && u < 0x7f && !isDigit(c) && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'));
}

std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

QString tierLabel(int tier)
{
    return tier >= 1 && tier <= 6 ? QString::fromUtf16(kTierLabels[tier - 1]) : QString();
}

std::span<const int> tiersFor(bool blueHit, int redCount)
{
    // Six reds and the blue are listed under every tier, first to sixth.
    static constexpr int kAll[] = {1, 2, 3, 4, 5, 6};
    static constexpr int kTier[] = {0, 1, 2, 3, 4, 5, 6}; // kTier + t: the one tier t
    if (redCount < 0 || redCount > 6)
        return {};
    if (blueHit) {
        static constexpr int kWithBlue[] = {6, 6, 6, 5, 4, 3};
        return redCount == 6 ? std::span<const int>(kAll) : std::span<const int>(kTier + kWithBlue[redCount], 1);
    }
    static constexpr int kWithoutBlue[] = {0, 0, 0, 0, 5, 4, 2};
    const int tier = kWithoutBlue[redCount];
    return tier == 0 ? std::span<const int>() : std::span<const int>(kTier + tier, 1);
}

namespace {

/// std::string_view::find, with a plain loop for the usual two-byte element: a plan of 17.7 million bets
/// makes a hundred million of these searches in a 17-byte text.
bool occursIn(std::string_view text, std::string_view element)
{
    if (element.size() != 2)
        return text.find(element) != std::string_view::npos;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == element[0] && text[i + 1] == element[1])
            return true;
    }
    return false;
}

} // namespace

int countMatches(std::string_view drawnReds, std::span<const std::string_view> reds)
{
    int count = 0;
    for (const auto& red : reds) {
        if (occursIn(drawnReds, red))
            ++count;
    }
    return count;
}

int countMatches(const QString& drawnReds, const QStringList& reds)
{
    const QByteArray drawn = drawnReds.toUtf8();
    std::vector<QByteArray> bytes;
    bytes.reserve(reds.size());
    for (const auto& red : reds)
        bytes.push_back(red.toUtf8());
    std::vector<std::string_view> views;
    views.reserve(bytes.size());
    for (const auto& b : bytes)
        views.push_back(viewOf(b));
    return countMatches(viewOf(drawn), views);
}

bool splitBetLine(std::string_view line, std::vector<std::string_view>& reds, std::string_view& blue)
{
    reds.clear();
    if (line.size() < 4)
        return false;
    for (char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    blue = line.substr(line.size() - 2);
    if (!(isDigit(blue[0]) || isDigit(blue[1])) || !(isDigit(blue[0]) || blue[0] == ' ') ||
        !(isDigit(blue[1]) || blue[1] == ' '))
        return false;
    if (!isSeparator(line[line.size() - 3]))
        return false;
    const std::string_view redPart = line.substr(0, line.size() - 3);
    std::size_t i = 0;
    while (i < redPart.size()) {
        if (redPart[i] == ' ' || redPart[i] == ',') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < redPart.size() && redPart[i] != ' ' && redPart[i] != ',') {
            if (!isDigit(redPart[i]))
                return false;
            ++i;
        }
        reds.push_back(redPart.substr(start, i - start));
    }
    return !reds.empty();
}

PrizeChecker::PrizeChecker(const QString& drawnReds, const QString& drawnBlue)
    : m_drawnReds(drawnReds.toUtf8()), m_drawnBlue(drawnBlue.toUtf8())
{
    for (int tier = 1; tier <= 6; ++tier)
        m_labels.push_back(tierLabel(tier).toUtf8());
}

void PrizeChecker::checkLine(std::string_view line)
{
    std::string_view blue;
    if (!splitBetLine(line, m_reds, blue))
        return;
    ++m_betLines;
    const int c = countMatches(viewOf(m_drawnReds), m_reds);
    // The blue hits only when the two bytes are exactly the drawn text: " 7" is not "07".
    const bool blueHit = blue == viewOf(m_drawnBlue);
    const auto tiers = tiersFor(blueHit, c);
    if (tiers.empty())
        return;
    ++m_winningBets;
    for (int tier : tiers) {
        ++m_resultLines;
        if (m_lineLimit != 0 && m_keptLines >= m_lineLimit)
            continue;
        ++m_keptLines;
        m_results.append(m_labels[tier - 1]);
        m_results.append(line.data(), static_cast<qsizetype>(line.size()));
        m_results.append("\r\n", 2);
    }
}

QString PrizeChecker::omittedNote(quint64 keptLines, quint64 allLines, quint64 winningBets)
{
    return QStringLiteral("……本次对奖共 %1 注中奖、%2 行结果，以上只列出前 %3 行。\r\n")
        .arg(winningBets)
        .arg(allLines)
        .arg(keptLines);
}

void PrizeChecker::feedLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    checkLine(line);
}

void PrizeChecker::feed(std::string_view piece)
{
    while (!piece.empty()) {
        const void* lf = std::memchr(piece.data(), '\n', piece.size());
        if (!lf) {
            m_pending.append(piece.data(), static_cast<qsizetype>(piece.size()));
            return;
        }
        const std::size_t end = static_cast<const char*>(lf) - piece.data();
        if (m_pending.isEmpty()) {
            feedLine(piece.substr(0, end));
        } else {
            m_pending.append(piece.data(), static_cast<qsizetype>(end));
            feedLine(viewOf(m_pending));
            m_pending.clear();
        }
        piece.remove_prefix(end + 1);
    }
}

void PrizeChecker::finish()
{
    if (!m_pending.isEmpty()) {
        feedLine(viewOf(m_pending));
        m_pending.clear();
    }
}

void PrizeChecker::checkText(const QString& betsText)
{
    const QByteArray bytes = betsText.toUtf8();
    feed(viewOf(bytes));
    finish();
}

QString PrizeChecker::resultText() const
{
    QString text = QString::fromUtf8(m_results);
    if (omittedLines() > 0)
        text += omittedNote(m_keptLines, m_resultLines, m_winningBets);
    return text;
}

QString PrizeChecker::checkBets(const QString& drawnReds, const QString& drawnBlue, const QString& betsText)
{
    PrizeChecker checker(drawnReds, drawnBlue);
    checker.checkText(betsText);
    return checker.resultText();
}

} // namespace prize
