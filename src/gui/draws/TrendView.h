#pragma once

#include <QImage>
#include <QTableView>
#include <functional>

namespace gui {

class TrendDelegate;
class TrendModel;

/// The 走势图 grid: a table view over TrendModel with fixed row heights (so thousands of draws scroll
/// smoothly: only the rows in view are painted), the blue hits joined by a line drawn over the cells, and
/// the whole grid rendered as a picture.
class TrendView : public QTableView
{
    Q_OBJECT

public:
    explicit TrendView(QWidget* parent = nullptr);

    void setTrendModel(TrendModel* model);
    TrendModel* trendModel() const { return m_model; }
    TrendDelegate* trendDelegate() const { return m_delegate; }

    /// Shows or hides the grey omission counts.
    void setShowOmission(bool show);
    /// Sizes the rows for the current font, and the columns for the font and the view's width.
    void fitSections();
    /// Scrolls so the newest draw and the summary rows below it are in view, and keeps them there while the
    /// view is laid out (shown, resized, refilled) until the user scrolls.
    void showNewest();

    /// The newest `maxRows` draw rows at most (with the header and the summary rows) as one picture, at
    /// the view's sizes: the whole grid, not the part in view.
    QImage renderGrid(int maxRows) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    /// Paints the line through the blue hits of draw rows [first, last] and their discs again on top;
    /// `cellRect` gives a cell's rectangle in the painter's coordinates.
    void paintBlueLine(QPainter& painter, int first, int last,
                       const std::function<QRect(int row, int column)>& cellRect) const;

    TrendModel* m_model = nullptr;
    TrendDelegate* m_delegate = nullptr;
    bool m_followNewest = false;
};

} // namespace gui
