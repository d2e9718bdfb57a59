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

QList<int> tiersFor(bool blueHit, int redCount)
{
    if (blueHit) {
        switch (redCount) {
        case 0:
        case 1:
        case 2:
            return {6};
        case 3:
            return {5};
        case 4:
            return {4};
        case 5:
            return {3};
        case 6:
            // Six reds and the blue are listed under every tier, first to sixth.
            return {1, 2, 3, 4, 5, 6};
        default:
            return {};
        }
    }
    switch (redCount) {
    case 4:
        return {5};
    case 5:
        return {4};
    case 6:
        return {2};
    default:
        return {};
    }
}

int countMatches(std::string_view drawnReds, std::span<const std::string_view> reds)
{
    int count = 0;
    for (const auto& red : reds) {
        if (drawnReds.find(red) != std::string_view::npos)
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
    if (!(isDigit(blue[0]) || isDigit(blue[1])) || !(isDigit(blue[0]) || blue[0] == ' ')
        || !(isDigit(blue[1]) || blue[1] == ' '))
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

void PrizeChecker::checkLine(std::string_view line, QByteArray& out)
{
    std::string_view blue;
    if (!splitBetLine(line, m_reds, blue))
        return;
    ++m_betLines;
    const int c = countMatches(viewOf(m_drawnReds), m_reds);
    // The blue hits only when the two bytes are exactly the drawn text: " 7" is not "07".
    const bool blueHit = blue == viewOf(m_drawnBlue);
    const QList<int> tiers = tiersFor(blueHit, c);
    if (tiers.isEmpty())
        return;
    ++m_winningBets;
    for (int tier : tiers) {
        out.append(m_labels[tier - 1]);
        out.append(line.data(), static_cast<qsizetype>(line.size()));
        out.append("\r\n", 2);
    }
}

void PrizeChecker::feedLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    checkLine(line, m_results);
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

QString PrizeChecker::checkBets(const QString& drawnReds, const QString& drawnBlue, const QString& betsText)
{
    PrizeChecker checker(drawnReds, drawnBlue);
    const QByteArray bytes = betsText.toUtf8();
    checker.feed(viewOf(bytes));
    checker.finish();
    return QString::fromUtf8(checker.results());
}

} // namespace prize
