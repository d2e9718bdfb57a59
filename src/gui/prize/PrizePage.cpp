#include "gui/prize/PrizePage.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>

#include "gui/app/PictureButton.h"
#include "gui/prize/PrizeController.h"

namespace gui {

namespace {

QLabel* label(QWidget* parent, const char16_t* name, const QString& text, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf16(name));
    l->setGeometry(geometry);
    return l;
}

} // namespace

PrizePage::PrizePage(QWidget* parent) : QWidget(parent)
{
    label(this, u"透明标签4", QStringLiteral("历史开奖："), QRect(16, 13, 54, 20));
    m_issues = new QComboBox(this);
    m_issues->setObjectName(QStringLiteral("组合框1"));
    m_issues->setGeometry(74, 14, 88, 20);
    m_red = label(this, u"透明标签5", QStringLiteral("红号"), QRect(182, 11, 264, 21));
    m_red->setStyleSheet(QStringLiteral("color: #c0392b; font-weight: bold;"));
    m_blue = label(this, u"透明标签6", QStringLiteral("蓝号"), QRect(475, 11, 32, 23));
    m_blue->setStyleSheet(QStringLiteral("color: #1f5fbf; font-weight: bold;"));
    label(this, u"透明标签7", QStringLiteral("投注结果："), QRect(16, 48, 56, 20));
    m_plans = new QComboBox(this);
    m_plans->setObjectName(QStringLiteral("jg_ListBox"));
    m_plans->setGeometry(74, 48, 256, 20);
    // A plan's name, time and issue are shown whole: the box grows with its longest item.
    m_plans->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_plans->model(), &QAbstractItemModel::rowsInserted, this, &PrizePage::fitPlanCombo);
    connect(m_plans->model(), &QAbstractItemModel::modelReset, this, &PrizePage::fitPlanCombo);

    // Each box says what it holds: the bets to check (a plan's, or typed and pasted ones) and the results.
    m_betsHeading =
        label(this, u"标签投注号码", QStringLiteral("投注号码（可直接输入或粘贴）："), QRect(5, 78, 253, 20));
    m_resultsHeading = label(this, u"标签对奖结果", QStringLiteral("对奖结果："), QRect(430, 78, 250, 20));
    m_bets = new QPlainTextEdit(this);
    m_bets->setObjectName(QStringLiteral("编辑框2"));
    m_bets->setGeometry(75, 100, 253, 377);
    m_results = new QPlainTextEdit(this);
    m_results->setObjectName(QStringLiteral("编辑框3"));
    m_results->setGeometry(430, 100, 250, 377);

    m_check = new PictureButton(QStringLiteral("s_duijiangButton"), QStringLiteral("开始对奖"), this);
    m_check->setGeometry(333, 214, 88, 32);
}

void PrizePage::connectFeatures(AppContext& context)
{
    if (!m_controller)
        m_controller = new PrizeController(context, this, this);
}

void PrizePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The drawn blue follows the six reds.
    const int redsWidth = m_red->fontMetrics().horizontalAdvance(QStringLiteral("00 00 00 00 00 00")) + 12;
    m_red->setGeometry(m_red->x(), m_red->y(), redsWidth, m_red->height());
    m_blue->setGeometry(m_red->x() + redsWidth, m_red->y(),
                        m_blue->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 12, m_red->height());
    // Two columns under their headings down to the page's bottom, the check button between them: the bets
    // take two fifths of the width (a bet line is short), the results the rest (their headings are long).
    const int gap = 10;
    const int top = m_betsHeading->y() + m_betsHeading->height() + 2;
    const int boxHeight = height() - top - 8;
    const int room = width() - 2 * 5 - m_check->width() - 2 * gap;
    const int betsWidth = std::max(160, room * 2 / 5);
    const int resultsWidth = std::max(160, room - betsWidth);
    m_bets->setGeometry(5, top, betsWidth, boxHeight);
    m_check->setGeometry(m_bets->x() + betsWidth + gap, top + 50, m_check->width(), m_check->height());
    m_results->setGeometry(m_check->x() + m_check->width() + gap, top, resultsWidth, boxHeight);
    m_betsHeading->setGeometry(m_bets->x(), m_betsHeading->y(), betsWidth, m_betsHeading->height());
    m_resultsHeading->setGeometry(m_results->x(), m_betsHeading->y(), resultsWidth, m_betsHeading->height());
    fitPlanCombo();
}

void PrizePage::fitPlanCombo()
{
    const int room = width() - m_plans->x() - 8;
    m_plans->resize(qMax(256, qMin(m_plans->sizeHint().width(), room)), m_plans->height());
}

} // namespace gui
