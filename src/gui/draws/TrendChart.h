#pragma once

#include <QChart>
#include <QList>

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace gui {

/// The data page's line chart "haoMaTou": ten draw lines across the seven ball positions, over a value axis of
/// the ball numbers 1..33 with a grid line at every whole number. The draw colours run from white and yellow to
/// maroon and purple, and no plot background reads against all of them, so every draw line is drawn over a
/// dark casing on a light plot area. The chart draws its own legend beside the plot, in as many columns as the
/// height needs, so all ten draws stay listed at any size (the built-in legend drops the entries that do not
/// fit in one column).
class TrendChart : public QChart
{
public:
    static constexpr int LINE_COUNT = 10;
    /// The lowest and highest ball numbers on the value axis; the axis runs half a number beyond each.
    static constexpr int LOWEST_NUMBER = 1;
    static constexpr int HIGHEST_NUMBER = 33;
    /// Labelled grid lines every this many numbers from LOWEST_NUMBER (1, 5, .. 33); a faint line at every
    /// number between.
    static constexpr int LABEL_STEP = 4;

    TrendChart();

    /// Draw line i (0..9), and the casing drawn under it (it follows the line's points).
    QLineSeries* line(int i) const { return m_lines.value(i); }
    QLineSeries* casing(int i) const { return m_casings.value(i); }
    QValueAxis* valueAxis() const { return m_valueAxis; }

    /// The legend's texts, one per draw line, in line order.
    QList<QGraphicsSimpleTextItem*> legendTexts() const { return m_legendTexts; }

    /// The colour of the plot area and of the casings.
    static QColor plotBackground();
    static QColor casingColour();

protected:
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;

private:
    void layOutLegend();

    QList<QLineSeries*> m_lines;
    QList<QGraphicsSimpleTextItem*> m_legendTexts;
    QList<QGraphicsRectItem*> m_legendSwatches;
    QList<QLineSeries*> m_casings;
    QValueAxis* m_valueAxis = nullptr;
};

} // namespace gui
