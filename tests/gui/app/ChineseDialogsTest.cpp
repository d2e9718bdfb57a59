#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <memory>

#include "gui/app/Prompter.h"
#include "gui/app/QtTranslations.h"

namespace {

/// The texts of a message box's buttons, left to right as laid out.
QStringList buttonTexts(const QMessageBox& box)
{
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QAbstractButton* b : buttons)
        texts << b->text();
    return texts;
}

/// Runs `show` (which opens a modal message box and returns when it closes); while the box is up, records
/// its button texts and clicks the button whose text is `click`.
QStringList answerBox(const std::function<void()>& show, const QString& click)
{
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = buttonTexts(*box);
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == click) {
                b->click();
                return;
            }
        }
        box->reject();
    });
    show();
    return seen;
}

TEST(ChineseDialogsTest, QuestionBoxesOfferShiAndFouAndOnlyShiAnswersYes)
{
    gui::MessageBoxPrompter prompter;
    struct Case
    {
        const char* click;
        bool answer;
    };
    for (const Case c : {Case{"是", true}, Case{"否", false}}) {
        bool answer = !c.answer;
        const QStringList texts = answerBox(
            [&] { answer = prompter.askYesNo(nullptr, QStringLiteral("信息："), QStringLiteral("是否确定退出吗?")); },
            QString::fromUtf8(c.click));
        EXPECT_EQ(texts, (QStringList{QStringLiteral("是"), QStringLiteral("否")})) << c.click;
        EXPECT_EQ(answer, c.answer) << c.click;
    }
}

TEST(ChineseDialogsTest, MessageBoxesOfferQueDing)
{
    gui::MessageBoxPrompter prompter;
    const QStringList texts =
        answerBox([&] { prompter.inform(nullptr, gui::Prompter::defaultCaption(), QStringLiteral("方案保存成功！")); },
                  QStringLiteral("确定"));
    EXPECT_EQ(texts, QStringList{QStringLiteral("确定")});
}

/// The entries of a context menu without their accelerators ("撤销(&U)" -> "撤销") and shortcuts.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        QString t = a->text().section(u'\t', 0, 0);
        t.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
        texts << t.trimmed();
    }
    return texts;
}

TEST(ChineseDialogsTest, TextBoxContextMenusReadChineseWhateverTheLocale)
{
    // The machine's locale is C or English in the test run; the translations are forced to Chinese.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(gui::installChineseQtTranslations(*qApp)) << "qtbase_zh_CN.qm not found (qt6-translations-l10n)";

    QLineEdit line(QStringLiteral("01 02 03"));
    QTextEdit rich(QStringLiteral("01 02 03"));
    QPlainTextEdit plain(QStringLiteral("01 02 03"));
    const std::unique_ptr<QMenu> menus[] = {std::unique_ptr<QMenu>(line.createStandardContextMenu()),
                                            std::unique_ptr<QMenu>(rich.createStandardContextMenu()),
                                            std::unique_ptr<QMenu>(plain.createStandardContextMenu())};
    for (const auto& menu : menus) {
        const QStringList texts = menuTexts(menu.get());
        const std::string shown = texts.join(u',').toStdString();
        // Qt's catalogue writes Undo as 撤消, the older form of 撤销.
        EXPECT_TRUE(texts.contains(QStringLiteral("撤销")) || texts.contains(QStringLiteral("撤消"))) << shown;
        for (const char* expected : {"剪切", "复制", "粘贴", "全选"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " in " << shown;
        for (const char* english : {"Undo", "Copy", "Paste"})
            EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
    }

    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace

TEST(ChineseDialogsTest, CalendarPopupsReadChineseUnderAnySystemLocale)
{
    // The machine speaks English; the program's dates still read Chinese.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    gui::installChineseQtTranslations(*QCoreApplication::instance());
    QDateTimeEdit box;
    box.setCalendarPopup(true);
    box.setDate(QDate(2026, 12, 14));
    ASSERT_NE(box.calendarWidget(), nullptr);
    const QLocale shown = box.calendarWidget()->locale();
    EXPECT_EQ(shown.language(), QLocale::Chinese);
    EXPECT_EQ(shown.monthName(12), QStringLiteral("十二月"));
    EXPECT_EQ(shown.dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
}
