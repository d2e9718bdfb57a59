#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace numbers {

/// The longest list that is ever built: 100 million bets. 33 reds and 16 blues give 17,721,088.
inline constexpr quint64 MAX_LISTED_BETS = 100'000'000;
/// Lists whose pieces cannot be combined line by line (a piece holding "|", CR or LF) are built as text,
/// up to this many bets.
inline constexpr quint64 MAX_TEXT_BETS = 5'000'000;

/// Receives the UTF-8 text of a bet list in pieces; false stops the writing.
using Utf8Sink = std::function<bool(const char* data, qsizetype size)>;

/// A list of single bets, one line per bet: six red pieces joined by single spaces, "|", the blue piece;
/// every line ends with CR LF in the text. Cheap to copy (the contents are shared and never change).
///
/// Two forms:
/// - combined: every choice of six red pieces (positions ascending, lexicographic, the last varying fastest)
///   for each blue piece in order, optionally narrowed to a set of red choices (the filter keeps or drops
///   a red choice for every blue alike). It stores only the pieces, so 17.7 million bets cost a few MB;
///   lines are made on demand.
/// - text: any text, split at CR LF (a CR LF at the very end gives no empty line), stored as UTF-8.
class BetList
{
public:
    /// An empty list.
    BetList();

    /// Every bet of `reds` x `blues`, pieces used as they stand (spaces included). Pieces holding "|", CR or
    /// LF make a text list. An empty list when there are fewer than six reds or no blue.
    /// Callers check betCount() against MAX_LISTED_BETS / MAX_TEXT_BETS first (see BetCost).
    static BetList combine(const QStringList& reds, const QStringList& blues);
    /// Banker bets: every six-red set holding all `bankers` (1..5 pieces) and 6 - k of the `drags`, for each
    /// blue in order. Lines list the bankers first, then the drags in the order given (the last varying
    /// fastest). Pieces as in combine(); the caller has checked them (BetCost::expandBankers). Empty when
    /// there are no bankers, more than five, too few drags or no blue.
    static BetList combineWithBankers(const QStringList& bankers, const QStringList& drags, const QStringList& blues);
    /// A list holding `text` (lines separated by CR LF) as it stands.
    static BetList fromText(const QString& text);

    /// Number of lines.
    quint64 count() const;
    bool isEmpty() const { return count() == 0; }
    /// True for the combined form.
    bool isCombined() const;
    /// Size of the whole text in UTF-8 bytes.
    quint64 utf8Size() const;

    /// Line `i` (0-based) without its CR LF; empty when out of range.
    QString line(quint64 i) const;
    /// The whole text (each combined line followed by CR LF; a text list exactly as given).
    QString text() const;
    QByteArray toUtf8() const;
    /// How streamed lines end: CR LF as the program holds them, or LF for text written to a terminal or file.
    enum class LineEnd
    {
        CrLf,
        Lf,
    };

    /// Streams the whole UTF-8 text to `sink` in pieces of at most about `chunkBytes`. False when the sink
    /// stopped it. With LineEnd::Lf every CR LF of the text is written as LF.
    bool writeUtf8(const Utf8Sink& sink, qsizetype chunkBytes = 256 * 1024, LineEnd lineEnd = LineEnd::CrLf) const;

    struct Combined;
    struct Text;

    /// Internals for the filter.
    const Combined* combined() const { return m_combined.get(); }
    const Text* textForm() const { return m_text.get(); }
    static BetList fromCombined(std::shared_ptr<const Combined> combined);

private:
    std::shared_ptr<const Combined> m_combined;
    std::shared_ptr<const Text> m_text;
};

/// The pieces of a combined list and the red choices it keeps.
struct BetList::Combined
{
    QStringList redTexts;
    QStringList blueTexts;
    std::vector<QByteArray> reds;  ///< UTF-8 pieces
    std::vector<QByteArray> blues; ///< UTF-8 pieces
    int n = 0;                     ///< number of red pieces
    /// The first `bankers` red pieces are in every choice. Those choices are exactly the first
    /// C(n - bankers, 6 - bankers) in lexicographic order, so ranks and unrank() work as for a plain list.
    int bankers = 0;
    quint64 redChoices = 0;    ///< choices the list ranges over (ranks 0..redChoices-1): C(n, 6) without bankers
    bool keepsAll = true;      ///< every red choice; otherwise `kept`
    std::vector<quint32> kept; ///< ranks of the kept red choices (lexicographic), ascending
    quint64 keptRedBytes = 0;  ///< UTF-8 bytes of the red parts (six pieces and five spaces) of the kept choices

    quint64 keptChoices() const { return keepsAll ? redChoices : kept.size(); }
    /// Positions of the six red pieces of the red choice with this rank.
    void unrank(quint64 rank, int idx[6]) const;
};

/// Text form: UTF-8 bytes and where each line starts.
struct BetList::Text
{
    QByteArray utf8;
    std::vector<qsizetype> lineStarts; ///< one per line
    qsizetype lineEnd(std::size_t i) const;
};

/// True when a piece holds "|", CR or LF: such pieces are combined into a text list (MAX_TEXT_BETS).
bool needsTextForm(const QStringList& reds, const QStringList& blues);

/// C(n, k) for small k; saturates at the largest quint64.
quint64 binomial(quint64 n, int k);

/// Calls `visit(idx, from)` for every choice of six positions out of n, in lexicographic order; `from` is the
/// first position whose index changed since the previous call (0 on the first). Stops when visit returns false.
template <typename Visit> bool forEachSixOf(int n, Visit&& visit)
{
    if (n < 6)
        return true;
    int idx[6] = {0, 1, 2, 3, 4, 5};
    int from = 0;
    for (;;) {
        if (!visit(static_cast<const int*>(idx), from))
            return false;
        int p = 5;
        while (p >= 0 && idx[p] == n - 6 + p)
            --p;
        if (p < 0)
            return true;
        ++idx[p];
        for (int q = p + 1; q < 6; ++q)
            idx[q] = idx[q - 1] + 1;
        from = p;
    }
}

} // namespace numbers
