#include "core/hexagram/NajiaTables.h"

#include "core/hexagram/Sexagenary.h"

namespace hexagram {

namespace {

// Trigram numbers: 1 乾, 2 兑, 3 离, 4 震, 5 巽, 6 坎, 7 艮, 8 坤.
constexpr const char16_t* kTrigramCodes[TRIGRAM_COUNT] = {u"111", u"112", u"121", u"122",
                                                          u"211", u"212", u"221", u"222"};

constexpr const char16_t* kNames[TRIGRAM_COUNT][TRIGRAM_COUNT] = {
    {u"乾为天", u"天泽履", u"天火同人", u"天雷无妄", u"天风姤", u"天水讼", u"天山遁", u"天地否"},
    {u"泽天夬", u"兑为泽", u"泽火革", u"泽雷随", u"泽风大过", u"泽水困", u"泽山咸", u"泽地萃"},
    {u"火天大有", u"火泽睽", u"离为火", u"火雷噬嗑", u"火风鼎", u"火水未济", u"火山旅", u"火地晋"},
    {u"雷天大壮", u"雷泽归妹", u"雷火丰", u"震为雷", u"雷风恒", u"雷水解", u"雷山小过", u"雷地豫"},
    {u"风天小畜", u"风泽中孚", u"风火家人", u"风雷益", u"巽为风", u"风水涣", u"风山渐", u"风地观"},
    {u"水天需", u"水泽节", u"水火既济", u"水雷屯", u"水风井", u"坎为水", u"水山蹇", u"水地比"},
    {u"山天大畜", u"山泽损", u"山火贲", u"山雷颐", u"山风蛊", u"山水蒙", u"艮为山", u"山地剥"},
    {u"地天泰", u"地泽临", u"地火明夷", u"地雷复", u"地风升", u"地水师", u"地山谦", u"坤为地"},
};

constexpr const char16_t* kPalaceTitles[TRIGRAM_COUNT] = {
    u"乾宫-乾为天五行属金", u"兑宫-兑为泽五行属金", u"离宫-离为火五行属火", u"震宫-震为雷五行属木",
    u"巽宫-巽为风五行属木", u"坎宫-坎为水五行属水", u"艮宫-艮为山五行属土", u"坤宫-坤为地五行属土",
};

// Najia: the stem of each trigram and its branches, lines 1-3 when it is the lower trigram (inner),
// lines 4-6 when it is the upper trigram (outer), each from the lower line up.
struct TrigramNajia
{
    const char16_t* innerStem;
    const char16_t* innerBranches;
    const char16_t* outerStem;
    const char16_t* outerBranches;
};
constexpr TrigramNajia kNajia[TRIGRAM_COUNT] = {
    {u"甲", u"子寅辰", u"壬", u"午申戌"}, // 乾
    {u"丁", u"巳卯丑", u"丁", u"亥酉未"}, // 兑
    {u"己", u"卯丑亥", u"己", u"酉未巳"}, // 离
    {u"庚", u"子寅辰", u"庚", u"午申戌"}, // 震
    {u"辛", u"丑亥酉", u"辛", u"未巳卯"}, // 巽
    {u"戊", u"寅辰午", u"戊", u"申戌子"}, // 坎
    {u"丙", u"辰午申", u"丙", u"戌子寅"}, // 艮
    {u"乙", u"未巳卯", u"癸", u"丑亥酉"}, // 坤
};

// Elements as indices into the generating cycle 金→水→木→火→土→金.
constexpr char16_t kElements[] = u"金水木火土";
// Element of each branch, 子 ... 亥.
constexpr char16_t kBranchElements[] = u"水土木木土火火土金金土水";

/// The six relation of a line of element `line` in a palace of element `palace` (indices into kElements).
QString sixRelation(int palace, int line)
{
    // In the generating cycle index i generates i + 1; in the overcoming cycle 金→木→土→水→火 it is i + 2.
    if (line == palace)
        return QStringLiteral(u"兄弟");
    if (line == (palace + 1) % 5)
        return QStringLiteral(u"子孙");
    if (palace == (line + 1) % 5)
        return QStringLiteral(u"父母");
    if (line == (palace + 2) % 5)
        return QStringLiteral(u"妻财");
    return QStringLiteral(u"官鬼");
}

int elementIndex(QChar element)
{
    return static_cast<int>(QStringView(kElements).indexOf(element));
}

/// The world line (1 = bottom) of a generation.
int worldLine(int generation)
{
    constexpr int kWorld[GENERATION_COUNT] = {6, 1, 2, 3, 4, 5, 4, 3};
    return kWorld[generation - 1];
}

QChar flipped(QChar line)
{
    return line == u'1' ? u'2' : u'1';
}

} // namespace

const NajiaTables& NajiaTables::instance()
{
    static const NajiaTables tables;
    return tables;
}

NajiaTables::NajiaTables()
{
    for (int t = 0; t < TRIGRAM_COUNT; ++t) {
        m_trigramCodes[t] = QString::fromUtf16(kTrigramCodes[t]);
        m_palaceTitles[t] = QString::fromUtf16(kPalaceTitles[t]);
        for (int l = 0; l < TRIGRAM_COUNT; ++l)
            m_names[t][l] = QString::fromUtf16(kNames[t][l]);
    }

    for (int palace = 1; palace <= TRIGRAM_COUNT; ++palace) {
        const QString& palaceCode = trigramCode(palace);
        const int palaceElement = elementIndex(m_palaceTitles[palace - 1].back());

        // The generation rule: line codes (bottom line first) of the eight members.
        std::array<QString, GENERATION_COUNT> codes;
        codes[0] = palaceCode + palaceCode;
        for (int k = 1; k <= 5; ++k) {
            codes[k] = codes[k - 1];
            codes[k][k - 1] = flipped(codes[k][k - 1]);
        }
        codes[6] = codes[5];
        codes[6][3] = flipped(codes[6][3]);
        codes[7] = palaceCode + codes[6].mid(3);

        for (int g = 1; g <= GENERATION_COUNT; ++g) {
            const QString& code = codes[g - 1];
            const int lower = trigramOfCode(QStringView(code).left(3));
            const int upper = trigramOfCode(QStringView(code).mid(3));
            m_members[palace - 1][g - 1] = hexagramName(upper, lower);

            const int world = worldLine(g);
            const int response = world <= 3 ? world + 3 : world - 3;
            for (int line = 1; line <= LINE_COUNT; ++line) {
                const TrigramNajia& najia = kNajia[(line <= 3 ? lower : upper) - 1];
                const QChar stem = line <= 3 ? najia.innerStem[0] : najia.outerStem[0];
                const QChar branch = line <= 3 ? najia.innerBranches[line - 1] : najia.outerBranches[line - 4];
                const QChar element = kBranchElements[branchNumber(QStringView(&branch, 1)) - 1];
                QString text = QString::fromUtf16(code[line - 1] == u'1' ? YANG_GLYPH : YIN_GLYPH);
                text += u' ';
                text += stem;
                text += branch;
                text += element;
                text += sixRelation(palaceElement, elementIndex(element));
                text += u' ';
                text += line == world      ? QStringLiteral(u"世")
                        : line == response ? QStringLiteral(u"应")
                                           : QStringLiteral(u"  ");
                m_lineTexts[palace - 1][g - 1][LINE_COUNT - line] = text;
            }
        }
    }
}

int NajiaTables::trigramOfCode(QStringView code) const
{
    for (int t = 1; t <= TRIGRAM_COUNT; ++t) {
        if (code == trigramCode(t))
            return t;
    }
    return 0;
}

PalacePlace NajiaTables::findMember(QStringView name) const
{
    for (int p = 1; p <= TRIGRAM_COUNT; ++p) {
        for (int g = 1; g <= GENERATION_COUNT; ++g) {
            if (name == palaceMember(p, g))
                return {p, g};
        }
    }
    return {};
}

} // namespace hexagram
