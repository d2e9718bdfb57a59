#include "core/numbers/BetList.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace numbers {

namespace {

__extension__ using Wide = unsigned __int128;

qsizetype longest(const std::vector<QByteArray>& pieces)
{
    qsizetype m = 0;
    for (const auto& p : pieces)
        m = std::max(m, p.size());
    return m;
}

bool allOfSize(const std::vector<QByteArray>& pieces, qsizetype size)
{
    return std::all_of(pieces.begin(), pieces.end(), [size](const QByteArray& p) { return p.size() == size; });
}

/// Writes the lines of a combined list into chunks. `Fixed`: every piece is two bytes, so a line is always
/// 22 bytes and the copies have constant sizes.
template <bool Fixed> bool writeCombined(const BetList::Combined& c, const Utf8Sink& sink, qsizetype chunk, bool crlf)
{
    const qsizetype maxRed = longest(c.reds);
    const qsizetype maxBlue = longest(c.blues);
    const qsizetype redCapacity = 6 * maxRed + 5;
    const qsizetype maxLine = redCapacity + 1 + maxBlue + 2;
    std::vector<char> buffer(static_cast<std::size_t>(chunk + maxLine));
    char* const base = buffer.data();
    char* const limit = base + chunk;
    char* out = base;
    bool aborted = false;

    std::vector<char> red(static_cast<std::size_t>(redCapacity), ' ');
    std::vector<char> tail(static_cast<std::size_t>(maxBlue + 3));
    qsizetype off[7] = {0, 0, 0, 0, 0, 0, 0};

    for (const QByteArray& blue : c.blues) {
        tail[0] = '|';
        std::memcpy(tail.data() + 1, blue.constData(), static_cast<std::size_t>(blue.size()));
        const qsizetype tailLen = blue.size() + (crlf ? 3 : 2);
        if (crlf)
            tail[static_cast<std::size_t>(tailLen - 2)] = '\r';
        tail[static_cast<std::size_t>(tailLen - 1)] = '\n';
        const quint32* keptIt = c.kept.data();
        const quint32* const keptEnd = keptIt + c.kept.size();
        quint32 rank = 0;
        forEachSixOf(c.n, [&](const int* idx, int from) {
            if (rank >= c.redChoices)
                return false;
            for (int q = from; q < 6; ++q) {
                const QByteArray& piece = c.reds[static_cast<std::size_t>(idx[q])];
                if constexpr (Fixed) {
                    std::memcpy(red.data() + 3 * q, piece.constData(), 2);
                } else {
                    std::memcpy(red.data() + off[q], piece.constData(), static_cast<std::size_t>(piece.size()));
                    off[q + 1] = off[q] + piece.size() + 1;
                    if (q < 5)
                        red[static_cast<std::size_t>(off[q + 1] - 1)] = ' ';
                }
            }
            if (!c.keepsAll) {
                if (keptIt == keptEnd)
                    return false;
                if (rank++ != *keptIt)
                    return true;
                ++keptIt;
            } else {
                ++rank;
            }
            if (out > limit) {
                if (!sink(base, out - base)) {
                    aborted = true;
                    return false;
                }
                out = base;
            }
            if constexpr (Fixed) {
                std::memcpy(out, red.data(), 17);
                std::memcpy(out + 17, tail.data(), static_cast<std::size_t>(tailLen));
                out += 17 + tailLen;
            } else {
                const qsizetype redLen = off[6] - 1;
                std::memcpy(out, red.data(), static_cast<std::size_t>(redLen));
                std::memcpy(out + redLen, tail.data(), static_cast<std::size_t>(tailLen));
                out += redLen + tailLen;
            }
            return true;
        });
        if (aborted)
            return false;
    }
    return out == base || sink(base, out - base);
}

/// Every line of an unfiltered list of two-byte pieces: six plain nested loops, one 22-byte copy a line
/// (21 with LF line ends). A banker position runs exactly once (the bankers are the first pieces).
template <bool CrLf> bool writeAllFixed(const BetList::Combined& c, const Utf8Sink& sink, qsizetype chunk)
{
    constexpr qsizetype LINE = CrLf ? 22 : 21;
    const int n = c.n;
    // Loop p ends before end[p]: after position p itself for a banker, else where the remaining positions
    // still fit. The last position is never a banker (at most five).
    int end[6];
    for (int p = 0; p < 6; ++p)
        end[p] = p < c.bankers ? p + 1 : n - 5 + p;
    // The flush is looked at once per run of the last position, which writes fewer than n lines.
    std::vector<char> buffer(static_cast<std::size_t>(chunk + n * LINE));
    char* const base = buffer.data();
    char* const limit = base + chunk;
    char* out = base;
    std::vector<std::array<char, 2>> reds(c.reds.size());
    for (std::size_t i = 0; i < reds.size(); ++i)
        std::memcpy(reds[i].data(), c.reds[i].constData(), 2);
    char line[22] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',  ' ',
                     ' ', ' ', ' ', ' ', ' ', ' ', '|', ' ', ' ', '\r', '\n'};
    if constexpr (!CrLf)
        line[20] = '\n';
    for (const QByteArray& blue : c.blues) {
        std::memcpy(line + 18, blue.constData(), 2);
        for (int a = 0; a < end[0]; ++a) {
            std::memcpy(line, reds[a].data(), 2);
            for (int b = a + 1; b < end[1]; ++b) {
                std::memcpy(line + 3, reds[b].data(), 2);
                for (int d = b + 1; d < end[2]; ++d) {
                    std::memcpy(line + 6, reds[d].data(), 2);
                    for (int e = d + 1; e < end[3]; ++e) {
                        std::memcpy(line + 9, reds[e].data(), 2);
                        for (int f = e + 1; f < end[4]; ++f) {
                            std::memcpy(line + 12, reds[f].data(), 2);
                            if (out > limit) {
                                if (!sink(base, out - base))
                                    return false;
                                out = base;
                            }
                            // Only `out` is written in this loop: writing a piece into `line` and copying the
                            // line back out at once would stall on store forwarding.
                            for (int g = f + 1; g < n; ++g) {
                                std::memcpy(out, line, 16);
                                std::memcpy(out + 15, reds[g].data(), 2);
                                std::memcpy(out + 17, line + 17, LINE - 17);
                                out += LINE;
                            }
                        }
                    }
                }
            }
        }
    }
    return out == base || sink(base, out - base);
}

std::shared_ptr<BetList::Text> makeText(QByteArray utf8)
{
    auto t = std::make_shared<BetList::Text>();
    t->utf8 = std::move(utf8);
    const qsizetype size = t->utf8.size();
    if (size == 0)
        return t;
    t->lineStarts.push_back(0);
    const char* data = t->utf8.constData();
    for (qsizetype p = 0; p + 1 < size; ++p) {
        if (data[p] == '\r' && data[p + 1] == '\n') {
            if (p + 2 < size)
                t->lineStarts.push_back(p + 2);
            ++p;
        }
    }
    return t;
}

} // namespace

bool needsTextForm(const QStringList& reds, const QStringList& blues)
{
    const auto odd = [](const QString& piece) {
        return piece.contains(u'|') || piece.contains(u'\r') || piece.contains(u'\n');
    };
    return std::any_of(reds.begin(), reds.end(), odd) || std::any_of(blues.begin(), blues.end(), odd);
}

quint64 binomial(quint64 n, int k)
{
    if (k < 0 || n < static_cast<quint64>(k))
        return 0;
    Wide result = 1;
    for (int i = 0; i < k; ++i) {
        result = result * (n - static_cast<quint64>(i)) / static_cast<quint64>(i + 1);
        if (result > std::numeric_limits<quint64>::max())
            return std::numeric_limits<quint64>::max();
    }
    return static_cast<quint64>(result);
}

void BetList::Combined::unrank(quint64 rank, int idx[6]) const
{
    int x = 0;
    for (int p = 0; p < 6; ++p) {
        for (;; ++x) {
            const quint64 withX = binomial(static_cast<quint64>(n - 1 - x), 5 - p);
            if (rank < withX) {
                idx[p] = x++;
                break;
            }
            rank -= withX;
        }
    }
}

qsizetype BetList::Text::lineEnd(std::size_t i) const
{
    if (i + 1 < lineStarts.size())
        return lineStarts[i + 1] - 2;
    return utf8.endsWith("\r\n") ? utf8.size() - 2 : utf8.size();
}

BetList::BetList() = default;

BetList BetList::fromCombined(std::shared_ptr<const Combined> combined)
{
    BetList list;
    list.m_combined = std::move(combined);
    return list;
}

BetList BetList::combine(const QStringList& reds, const QStringList& blues)
{
    if (reds.size() < 6 || blues.isEmpty())
        return {};
    auto c = std::make_shared<Combined>();
    c->redTexts = reds;
    c->blueTexts = blues;
    for (const auto& r : reds)
        c->reds.push_back(r.toUtf8());
    for (const auto& b : blues)
        c->blues.push_back(b.toUtf8());
    c->n = static_cast<int>(reds.size());
    c->redChoices = binomial(static_cast<quint64>(c->n), 6);
    quint64 pieceBytes = 0;
    for (const auto& r : c->reds)
        pieceBytes += static_cast<quint64>(r.size());
    c->keptRedBytes = pieceBytes * binomial(static_cast<quint64>(c->n - 1), 5) + 5 * c->redChoices;
    if (!needsTextForm(reds, blues))
        return fromCombined(std::move(c));
    // Pieces that hold line or column separators: build the text and read it back line by line.
    BetList list;
    list.m_text = makeText(fromCombined(std::move(c)).toUtf8());
    return list;
}

BetList BetList::combineWithBankers(const QStringList& bankers, const QStringList& drags, const QStringList& blues)
{
    const auto k = bankers.size();
    if (k < 1 || k > 5 || drags.size() < 6 - k || blues.isEmpty())
        return {};
    const QStringList reds = bankers + drags;
    auto c = std::make_shared<Combined>();
    c->redTexts = reds;
    c->blueTexts = blues;
    for (const auto& r : reds)
        c->reds.push_back(r.toUtf8());
    for (const auto& b : blues)
        c->blues.push_back(b.toUtf8());
    c->n = static_cast<int>(reds.size());
    c->bankers = static_cast<int>(k);
    const auto d = static_cast<quint64>(drags.size());
    const int m = 6 - static_cast<int>(k);
    c->redChoices = binomial(d, m);
    quint64 bankerBytes = 0;
    quint64 dragBytes = 0;
    for (int i = 0; i < c->n; ++i)
        (i < k ? bankerBytes : dragBytes) += static_cast<quint64>(c->reds[static_cast<std::size_t>(i)].size());
    // Every choice holds all bankers; each drag is in C(d - 1, m - 1) of them.
    c->keptRedBytes = bankerBytes * c->redChoices + dragBytes * binomial(d - 1, m - 1) + 5 * c->redChoices;
    if (!needsTextForm(reds, blues))
        return fromCombined(std::move(c));
    BetList list;
    list.m_text = makeText(fromCombined(std::move(c)).toUtf8());
    return list;
}

BetList BetList::fromText(const QString& text)
{
    BetList list;
    list.m_text = makeText(text.toUtf8());
    return list;
}

quint64 BetList::count() const
{
    if (m_combined)
        return m_combined->keptChoices() * m_combined->blues.size();
    return m_text ? m_text->lineStarts.size() : 0;
}

bool BetList::isCombined() const
{
    return m_combined != nullptr;
}

quint64 BetList::utf8Size() const
{
    if (m_combined) {
        quint64 blueBytes = 0;
        for (const auto& b : m_combined->blues)
            blueBytes += static_cast<quint64>(b.size()) + 3;
        return m_combined->keptRedBytes * m_combined->blues.size() + m_combined->keptChoices() * blueBytes;
    }
    return m_text ? static_cast<quint64>(m_text->utf8.size()) : 0;
}

QString BetList::line(quint64 i) const
{
    if (i >= count())
        return {};
    if (m_text) {
        const auto start = m_text->lineStarts[i];
        return QString::fromUtf8(m_text->utf8.constData() + start, m_text->lineEnd(i) - start);
    }
    const Combined& c = *m_combined;
    const quint64 perBlue = c.keptChoices();
    const quint64 choice = i % perBlue;
    int idx[6];
    c.unrank(c.keepsAll ? choice : c.kept[choice], idx);
    QString out;
    for (int q = 0; q < 6; ++q) {
        if (q > 0)
            out += u' ';
        out += c.redTexts[idx[q]];
    }
    return out + u'|' + c.blueTexts[static_cast<qsizetype>(i / perBlue)];
}

QByteArray BetList::toUtf8() const
{
    if (m_text)
        return m_text->utf8;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(utf8Size()));
    writeUtf8([&out](const char* data, qsizetype size) {
        out.append(data, size);
        return true;
    });
    return out;
}

QString BetList::text() const
{
    return QString::fromUtf8(toUtf8());
}

bool BetList::writeUtf8(const Utf8Sink& sink, qsizetype chunkBytes, LineEnd lineEnd) const
{
    chunkBytes = std::max<qsizetype>(chunkBytes, 1024);
    const bool crlf = lineEnd == LineEnd::CrLf;
    if (m_text) {
        const QByteArray& all = m_text->utf8;
        for (qsizetype pos = 0; pos < all.size();) {
            qsizetype size = std::min(chunkBytes, all.size() - pos);
            if (crlf) {
                if (!sink(all.constData() + pos, size))
                    return false;
            } else {
                // Never split a CR LF between two pieces.
                if (all[pos + size - 1] == '\r' && pos + size < all.size())
                    ++size;
                QByteArray piece = all.mid(pos, size);
                piece.replace("\r\n", "\n");
                if (!sink(piece.constData(), piece.size()))
                    return false;
            }
            pos += size;
        }
        return true;
    }
    if (!m_combined)
        return true;
    const Combined& c = *m_combined;
    if (allOfSize(c.reds, 2) && allOfSize(c.blues, 2)) {
        if (c.keepsAll)
            return crlf ? writeAllFixed<true>(c, sink, chunkBytes) : writeAllFixed<false>(c, sink, chunkBytes);
        return writeCombined<true>(c, sink, chunkBytes, crlf);
    }
    return writeCombined<false>(c, sink, chunkBytes, crlf);
}

} // namespace numbers
