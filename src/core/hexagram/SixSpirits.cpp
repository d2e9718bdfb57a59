#include "core/hexagram/SixSpirits.h"

#include "core/hexagram/NajiaTables.h"

namespace hexagram {

QString sixSpiritSequence(QStringView dayStem)
{
    const auto is = [&](const char16_t* stem) { return dayStem == QStringView(stem); };
    if (is(u"甲") || is(u"乙"))
        return QStringLiteral(u"青龙,朱雀,勾陈,螣蛇,白虎,玄武");
    if (is(u"丙") || is(u"丁"))
        return QStringLiteral(u"朱雀,勾陈,螣蛇,白虎,玄武,青龙");
    if (is(u"戊"))
        return QStringLiteral(u"勾陈,螣蛇,白虎,玄武,青龙,朱雀");
    if (is(u"己"))
        return QStringLiteral(u"螣蛇,白虎,玄武,青龙,朱雀,勾陈");
    if (is(u"庚") || is(u"辛"))
        return QStringLiteral(u"白虎,玄武,青龙,朱雀,勾陈,螣蛇");
    return QStringLiteral(u"玄武,青龙,朱雀,勾陈,螣蛇,白虎");
}

QString soulMark(int generation)
{
    if (generation == 7)
        return QStringLiteral(u"【游魂】");
    if (generation == 8)
        return QStringLiteral(u"【归魂】");
    return {};
}

QString movingMark(int position, QStringView lineText, const QList<int>& movingLines)
{
    if (!movingLines.contains(position))
        return QString(10, u' ');
    return QString(6, u' ') + (lineText.contains(QStringView(YANG_GLYPH)) ? u"○→" : u"×→");
}

} // namespace hexagram
