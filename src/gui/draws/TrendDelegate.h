#pragma once

#include <QStyledItemDelegate>

namespace gui {

/// Paints a cell of the 走势图 (TrendModel): a drawn ball as a red or blue disc with its number, an omission
/// in small grey (unless hidden), the figures and the summary rows as text on their own backgrounds.
class TrendDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TrendDelegate(QObject* parent = nullptr);

    void setShowOmission(bool show) { m_showOmission = show; }
    bool showOmission() const { return m_showOmission; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QColor redBall();
    static QColor blueBall();
    /// A disc filling most of `cell`, in `colour`, with `text` in white bold.
    static void paintDisc(QPainter* painter, const QRectF& cell, const QColor& colour, const QString& text,
                          const QFont& font);

private:
    bool m_showOmission = true;
};

} // namespace gui
