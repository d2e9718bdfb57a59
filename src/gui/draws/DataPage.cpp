#include "gui/draws/DataPage.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QValueAxis>

#include "gui/app/Theme.h"

namespace gui {

DataPage::DataPage(QWidget* parent) : QWidget(parent)
{
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("fxbox"));
    m_text->setReadOnly(true);
    m_text->setGeometry(4, 2, 813, 120);

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("开奖号"));
    chart->legend()->setAlignment(Qt::AlignRight);
    // A dark plot area: the draw colours include yellow and white.
    chart->setPlotAreaBackgroundBrush(QColor(0x24, 0x34, 0x3e));
    chart->setPlotAreaBackgroundVisible(true);
    // The seven ball positions; the rebuild labels them with the points' labels.
    auto* xAxis = new QCategoryAxis;
    xAxis->setStartValue(-0.5);
    xAxis->setRange(-0.3, 6.3);
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int j = 0; j < 7; ++j)
        xAxis->append(QString::number(j + 1), j);
    xAxis->setTitleText(QStringLiteral("一月"));
    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, 34);
    yAxis->setTickCount(7);
    yAxis->setLabelFormat(QStringLiteral("%d"));
    yAxis->setTitleText(QStringLiteral("号码"));
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(xAxis), static_cast<QAbstractAxis*>(yAxis)})
        axis->setGridLineColor(QColor(0x46, 0x5a, 0x66));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // The designed sample: ten lines of seven points, titled like an issue until real draws replace them.
    for (int i = 0; i < 10; ++i) {
        auto* line = new QLineSeries;
        line->setName(QStringLiteral("14001期"));
        for (int j = 0; j < 7; ++j)
            line->append(j, 0);
        chart->addSeries(line);
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
        m_lines.append(line);
    }
    m_chartView = new QChartView(chart, this);
    m_chartView->setObjectName(QStringLiteral("haoMaTou"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setGeometry(4, 126, 813, 350);

    theme::usePageBackground(m_text);
    theme::usePageBackground(m_chartView);
    chart->setBackgroundBrush(theme::pageBackground());
}

void DataPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_text->setGeometry(4, 2, width() - 8, 120);
    const int chartTop = m_text->y() + m_text->height() + 4;
    m_chartView->setGeometry(4, chartTop, m_text->width(), height() - chartTop - 5);
}

QLineSeries* DataPage::chartLine(int i) const
{
    return (i >= 0 && i < m_lines.size()) ? m_lines[i] : nullptr;
}

} // namespace gui
