#include "gui/draws/TrendChart.h"

#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSceneResizeEvent>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace gui {

namespace {

constexpr qreal LINE_WIDTH = 2.5;
constexpr qreal CASING_WIDTH = 5.5;
constexpr qreal CHART_MARGIN = 4;
/// The legend's text sizes, tried from the largest; below the smallest the legend takes more columns.
constexpr int LEGEND_LARGEST_PIXELS = 12;
constexpr int LEGEND_SMALLEST_PIXELS = 9;

/// Keeps `casing` on the same points as `line`, whichever way the line's points change.
void follow(QLineSeries* casing, QLineSeries* line)
{
    auto copy = [casing, line] { casing->replace(line->points()); };
    QObject::connect(line, &QXYSeries::pointReplaced, casing, copy);
    QObject::connect(line, &QXYSeries::pointAdded, casing, copy);
    QObject::connect(line, &QXYSeries::pointRemoved, casing, copy);
    QObject::connect(line, &QXYSeries::pointsReplaced, casing, copy);
    QObject::connect(line, &QXYSeries::pointsRemoved, casing, copy);
    copy();
}

} // namespace

QColor TrendChart::plotBackground()
{
    return QColor(0xfb, 0xf8, 0xf1);
}

QColor TrendChart::casingColour()
{
    return QColor(0x2b, 0x2b, 0x2b);
}

TrendChart::TrendChart()
{
    setTitle(QStringLiteral("开奖号"));
    legend()->setVisible(false);
    setPlotAreaBackgroundBrush(plotBackground());
    setPlotAreaBackgroundVisible(true);

    // The seven ball positions; the rebuild labels them with the points' labels.
    auto* xAxis = new QCategoryAxis;
    xAxis->setStartValue(-0.5);
    xAxis->setRange(-0.3, 6.3);
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int j = 0; j < 7; ++j)
        xAxis->append(QString::number(j + 1), j);
    xAxis->setTitleText(QStringLiteral("一月"));

    // Whole ball numbers: labelled lines at 1, 5, .. 33 and a faint line at every number between, so a
    // point's value can be read off the grid.
    m_valueAxis = new QValueAxis;
    m_valueAxis->setRange(LOWEST_NUMBER - 0.5, HIGHEST_NUMBER + 0.5);
    m_valueAxis->setTickType(QValueAxis::TicksDynamic);
    m_valueAxis->setTickAnchor(LOWEST_NUMBER);
    m_valueAxis->setTickInterval(LABEL_STEP);
    m_valueAxis->setMinorTickCount(LABEL_STEP - 1);
    m_valueAxis->setLabelFormat(QStringLiteral("%d"));
    m_valueAxis->setTitleText(QStringLiteral("号码"));
    m_valueAxis->setGridLineColor(QColor(0xb4, 0xac, 0x9c));
    m_valueAxis->setMinorGridLineColor(QColor(0xe6, 0xe0, 0xd3));
    xAxis->setGridLineColor(QColor(0xd2, 0xcb, 0xbc));

    addAxis(xAxis, Qt::AlignBottom);
    addAxis(m_valueAxis, Qt::AlignLeft);

    // The casings go in first so that every draw line lies above all of them.
    for (int i = 0; i < LINE_COUNT; ++i) {
        auto* casing = new QLineSeries;
        casing->setPen(QPen(casingColour(), CASING_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        addSeries(casing);
        casing->attachAxis(xAxis);
        casing->attachAxis(m_valueAxis);
        m_casings.append(casing);
    }
    // The designed sample: ten lines of seven points, titled like an issue until real draws replace them.
    // The newest draws' lines (yellow and white, the faintest on the light plot) go in last, so they lie
    // above the others where lines cross.
    // The legend is laid out once all entries are there (layOutLegend waits for the full lists).
    QList<QLineSeries*> lines(LINE_COUNT);
    QList<QGraphicsRectItem*> swatches(LINE_COUNT);
    QList<QGraphicsSimpleTextItem*> texts(LINE_COUNT);
    for (int i = LINE_COUNT - 1; i >= 0; --i) {
        auto* line = new QLineSeries;
        line->setPen(QPen(Qt::gray, LINE_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        line->setName(QStringLiteral("14001期"));
        for (int j = 0; j < 7; ++j)
            line->append(j, 0);
        addSeries(line);
        line->attachAxis(xAxis);
        line->attachAxis(m_valueAxis);
        follow(m_casings[i], line);
        lines[i] = line;

        // The legend entry: a swatch of the line's colour with a dark edge (white and yellow sit on a light
        // page) and the line's name.
        auto* swatch = new QGraphicsRectItem(this);
        // A broad dark rim, like the casing of the line, so the yellow and white swatches stand out.
        swatch->setPen(QPen(casingColour(), 2.5));
        auto* text = new QGraphicsSimpleTextItem(this);
        text->setBrush(QColor(0x20, 0x20, 0x20));
        auto update = [line, swatch, text, this] {
            swatch->setBrush(line->color());
            if (text->text() != line->name()) {
                text->setText(line->name());
                layOutLegend();
            }
        };
        connect(line, &QXYSeries::colorChanged, this, update);
        connect(line, &QAbstractSeries::nameChanged, this, update);
        update();
        swatches[i] = swatch;
        texts[i] = text;
    }
    m_lines = lines;
    m_legendSwatches = swatches;
    m_legendTexts = texts;
    layOutLegend();
}

void TrendChart::resizeEvent(QGraphicsSceneResizeEvent* event)
{
    QChart::resizeEvent(event);
    layOutLegend();
}

void TrendChart::layOutLegend()
{
    if (m_legendTexts.size() != LINE_COUNT)
        return; // still being built
    const QRectF area = rect();
    const qreal titleHeight = QFontMetricsF(titleFont()).height() + 2 * CHART_MARGIN;
    const qreal top = CHART_MARGIN + titleHeight;
    const qreal available = area.height() - top - 2 * CHART_MARGIN;

    // The largest text with which all entries fit in one column; if none does, the smallest text in as
    // many columns as it takes.
    QFont font = this->font();
    int columns = 1;
    int rows = LINE_COUNT;
    qreal rowHeight = 0;
    for (int pixels = LEGEND_LARGEST_PIXELS; pixels >= LEGEND_SMALLEST_PIXELS; --pixels) {
        font.setPixelSize(pixels);
        // A text item is as tall as its laid-out line, which with CJK fonts exceeds the font's height.
        QGraphicsSimpleTextItem probe(QStringLiteral("2014001期"));
        probe.setFont(font);
        rowHeight = std::ceil(probe.boundingRect().height()) + 2;
        if (rowHeight * LINE_COUNT <= available || pixels == LEGEND_SMALLEST_PIXELS)
            break;
    }
    if (rowHeight * LINE_COUNT > available) {
        rows = std::max(1, static_cast<int>(available / rowHeight));
        columns = (LINE_COUNT + rows - 1) / rows;
        rows = (LINE_COUNT + columns - 1) / columns;
    }

    const QFontMetricsF metrics(font);
    const qreal swatchSize = std::round(metrics.ascent() * 0.75);
    qreal textWidth = 0;
    for (QGraphicsSimpleTextItem* text : m_legendTexts) {
        text->setFont(font);
        textWidth = std::max(textWidth, metrics.horizontalAdvance(text->text()));
    }
    const qreal columnWidth = swatchSize + 6 + std::ceil(textWidth) + 8;
    const qreal legendWidth = columns * columnWidth;
    const qreal left = area.right() - CHART_MARGIN - legendWidth;
    for (int i = 0; i < LINE_COUNT; ++i) {
        const qreal x = left + (i / rows) * columnWidth;
        const qreal y = top + (i % rows) * rowHeight;
        m_legendSwatches[i]->setRect(x, y + (rowHeight - swatchSize) / 2, swatchSize, swatchSize);
        m_legendTexts[i]->setPos(x + swatchSize + 6, y + 1);
    }

    // The plot keeps clear of the legend; the axis texts shrink with the chart so they are never elided.
    const QMargins wanted(CHART_MARGIN, CHART_MARGIN, CHART_MARGIN + static_cast<int>(std::ceil(legendWidth)),
                          CHART_MARGIN);
    if (margins() != wanted)
        setMargins(wanted);
    QFont axisFont = this->font();
    axisFont.setPixelSize(area.height() < 300 ? 10 : 12);
    for (QAbstractAxis* axis : axes()) {
        if (axis->labelsFont() != axisFont) {
            axis->setLabelsFont(axisFont);
            axis->setTitleFont(axisFont);
        }
    }
}

} // namespace gui
