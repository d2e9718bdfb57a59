#pragma once

#include <QString>
#include <QStringView>
#include <array>

namespace hexagram {

constexpr int TRIGRAM_COUNT = 8;    ///< trigram numbers 1..8: 乾 兑 离 震 巽 坎 艮 坤
constexpr int GENERATION_COUNT = 8; ///< 1 pure, 2..6 first to fifth generation, 7 wandering soul, 8 returning soul
constexpr int LINE_COUNT = 6;

/// Where a hexagram stands in the eight palaces; 0/0 when the name is not one of the 64.
struct PalacePlace
{
    int palace = 0;
    int generation = 0;
};

/// The five constant tables of the 64 hexagrams in the Najia manner (eight-palace order of the Jing Fang
/// tradition). Every index is 1-based. The line texts are generated from the Najia rules at first use and
/// never change afterwards; each is 24 GBK bytes: glyph (10), space, stem, branch, element, six relation,
/// space, and "世", "应" or two spaces.
class NajiaTables
{
public:
    /// The one shared instance (built on first call, thread-safe, read-only).
    static const NajiaTables& instance();

    /// Code of a trigram, its lines from the bottom up ("111" for 乾 ... "222" for 坤).
    const QString& trigramCode(int trigram) const { return m_trigramCodes[trigram - 1]; }
    /// Trigram number of a three-character code, 0 when it is none.
    int trigramOfCode(QStringView code) const;
    /// Name of the hexagram with these upper and lower trigrams (upper first).
    const QString& hexagramName(int upper, int lower) const { return m_names[upper - 1][lower - 1]; }
    /// Title of a palace, e.g. "乾宫-乾为天五行属金".
    const QString& palaceTitle(int palace) const { return m_palaceTitles[palace - 1]; }
    /// Name of the hexagram at [palace][generation].
    const QString& palaceMember(int palace, int generation) const { return m_members[palace - 1][generation - 1]; }
    /// Line text of row `row` of the hexagram at [palace][generation]; row 1 is the top line (line 6).
    const QString& lineText(int palace, int generation, int row) const
    {
        return m_lineTexts[palace - 1][generation - 1][row - 1];
    }
    /// Palace and generation of a hexagram name.
    PalacePlace findMember(QStringView name) const;

private:
    NajiaTables();

    using Row8 = std::array<QString, 8>;
    std::array<QString, TRIGRAM_COUNT> m_trigramCodes;
    std::array<Row8, TRIGRAM_COUNT> m_names;
    std::array<QString, TRIGRAM_COUNT> m_palaceTitles;
    std::array<Row8, TRIGRAM_COUNT> m_members;
    std::array<std::array<std::array<QString, LINE_COUNT>, GENERATION_COUNT>, TRIGRAM_COUNT> m_lineTexts;
};

/// The line glyphs: yang "▄▄▄▄▄", yin "▄▄  ▄▄" (10 GBK bytes each).
inline constexpr char16_t YANG_GLYPH[] = u"▄▄▄▄▄";
inline constexpr char16_t YIN_GLYPH[] = u"▄▄  ▄▄";

} // namespace hexagram
