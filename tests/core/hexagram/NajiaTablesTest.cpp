#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "core/common/GbkText.h"
#include "core/hexagram/NajiaTables.h"
#include "support/Utf8.h"

using hexagram::NajiaTables;

using testsupport::q;

namespace {

/// The six rows (top line first) of a hexagram found by name.
QStringList rowsOf(const QString& name)
{
    const NajiaTables& t = NajiaTables::instance();
    const auto place = t.findMember(name);
    QStringList rows;
    if (place.palace == 0)
        return rows;
    for (int r = 1; r <= 6; ++r)
        rows << t.lineText(place.palace, place.generation, r);
    return rows;
}

} // namespace

TEST(NajiaTables, LineTextsOfKnownHexagrams)
{
    struct Case
    {
        const char* name;
        int row;
        const char* text;
    };
    const Case cases[] = {
        {"火地晋", 1, "▄▄▄▄▄ 己巳火官鬼   "},
        {"火地晋", 2, "▄▄  ▄▄ 己未土父母   "},
        {"火地晋", 3, "▄▄▄▄▄ 己酉金兄弟 世"},
        {"火地晋", 4, "▄▄  ▄▄ 乙卯木妻财   "},
        {"火地晋", 5, "▄▄  ▄▄ 乙巳火官鬼   "},
        {"火地晋", 6, "▄▄  ▄▄ 乙未土父母 应"},
        {"天风姤", 6, "▄▄  ▄▄ 辛丑土父母 世"},
        {"天风姤", 3, "▄▄▄▄▄ 壬午火官鬼 应"},
        {"坤为地", 1, "▄▄  ▄▄ 癸酉金子孙 世"},
        {"坤为地", 6, "▄▄  ▄▄ 乙未土兄弟   "},
        {"乾为天", 1, "▄▄▄▄▄ 壬戌土父母 世"},
        {"乾为天", 2, "▄▄▄▄▄ 壬申金兄弟   "},
        // Relations from other palace elements: 水 (坎), 木 (震), 火 (离).
        {"坎为水", 1, "▄▄  ▄▄ 戊子水兄弟 世"},
        {"坎为水", 4, "▄▄  ▄▄ 戊午火妻财 应"},
        {"震为雷", 3, "▄▄▄▄▄ 庚午火子孙   "},
        {"离为火", 6, "▄▄▄▄▄ 己卯木父母   "},
        {"雷泽归妹", 4, "▄▄  ▄▄ 丁丑土父母 世"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(c.row));
        const QStringList rows = rowsOf(q(c.name));
        ASSERT_EQ(rows.size(), 6);
        EXPECT_EQ(rows[c.row - 1], q(c.text));
    }
}

TEST(NajiaTables, EveryLineTextIs24GbkBytesWithOneWorldAndOneResponse)
{
    const NajiaTables& t = NajiaTables::instance();
    int world = 0, response = 0, plain = 0;
    for (int p = 1; p <= 8; ++p) {
        for (int g = 1; g <= 8; ++g) {
            int hexWorld = 0, hexResponse = 0;
            for (int r = 1; r <= 6; ++r) {
                const QString& text = t.lineText(p, g, r);
                bool ok = false;
                EXPECT_EQ(common::encodeText(text, "GBK", &ok).size(), 24) << text.toStdString();
                EXPECT_TRUE(ok);
                const QString end = text.right(2);
                if (end == q(" 世"))
                    ++hexWorld;
                else if (end == q(" 应"))
                    ++hexResponse;
                else if (end == q("  "))
                    ++plain;
            }
            EXPECT_EQ(hexWorld, 1) << p << "/" << g;
            EXPECT_EQ(hexResponse, 1) << p << "/" << g;
            world += hexWorld;
            response += hexResponse;
        }
    }
    EXPECT_EQ(world, 64);
    EXPECT_EQ(response, 64);
    EXPECT_EQ(plain, 256);
}

TEST(NajiaTables, YangGlyphIsGbkA87B)
{
    EXPECT_EQ(common::encodeText(QStringView(hexagram::YANG_GLYPH), "GBK"), QByteArray("\xA8\x7B", 2).repeated(5));
}

TEST(NajiaTables, PalaceMembersFollowTheEightPalaceOrder)
{
    const char* palaces[8] = {
        "乾为天 天风姤 天山遁 天地否 风地观 山地剥 火地晋 火天大有",
        "兑为泽 泽水困 泽地萃 泽山咸 水山蹇 地山谦 雷山小过 雷泽归妹",
        "离为火 火山旅 火风鼎 火水未济 山水蒙 风水涣 天水讼 天火同人",
        "震为雷 雷地豫 雷水解 雷风恒 地风升 水风井 泽风大过 泽雷随",
        "巽为风 风天小畜 风火家人 风雷益 天雷无妄 火雷噬嗑 山雷颐 山风蛊",
        "坎为水 水泽节 水雷屯 水火既济 泽火革 雷火丰 地火明夷 地水师",
        "艮为山 山火贲 山天大畜 山泽损 火泽睽 天泽履 风泽中孚 风山渐",
        "坤为地 地雷复 地泽临 地天泰 雷天大壮 泽天夬 水天需 水地比",
    };
    const NajiaTables& t = NajiaTables::instance();
    QSet<QString> seen;
    for (int p = 1; p <= 8; ++p) {
        const QStringList expected = q(palaces[p - 1]).split(u' ');
        for (int g = 1; g <= 8; ++g) {
            EXPECT_EQ(t.palaceMember(p, g), expected[g - 1]) << p << "/" << g;
            seen.insert(t.palaceMember(p, g));
            const auto place = t.findMember(expected[g - 1]);
            EXPECT_EQ(place.palace, p);
            EXPECT_EQ(place.generation, g);
        }
        EXPECT_EQ(common::gbkWidth(t.palaceTitle(p)), 19);
    }
    EXPECT_EQ(seen.size(), 64);
    EXPECT_EQ(t.palaceTitle(8), q("坤宫-坤为地五行属土"));
    EXPECT_EQ(t.findMember(q("不是卦名")).palace, 0);
}

TEST(NajiaTables, NamesAndCodesAreIndexedUpperFirst)
{
    const NajiaTables& t = NajiaTables::instance();
    EXPECT_EQ(t.hexagramName(1, 8), q("天地否"));
    EXPECT_EQ(t.hexagramName(8, 1), q("地天泰"));
    EXPECT_EQ(t.hexagramName(3, 8), q("火地晋"));
    EXPECT_EQ(t.trigramCode(2), q("112"));
    EXPECT_EQ(t.trigramOfCode(u"221"), 7);
    EXPECT_EQ(t.trigramOfCode(u"123"), 0);
}
