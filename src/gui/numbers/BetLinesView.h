#pragma once

#include <QAbstractScrollArea>

#include "core/numbers/BetList.h"

namespace gui {

/// A read-only view of a bet list of any size (up to numbers::MAX_LISTED_BETS lines): it keeps no text of
/// its own and paints only the lines in sight, asking the list for each (BetList::line), so a list of 17.7
/// million bets shows at once. The vertical scroll bar counts lines.
class BetLinesView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit BetLinesView(QWidget* parent = nullptr);

    void setBets(numbers::BetList bets);
    const numbers::BetList& bets() const { return m_bets; }

    /// Index of the top line in sight.
    quint64 firstVisibleLine() const;
    /// How many lines fit in the viewport.
    int linesInSight() const;
    /// The texts of the lines in sight, top first (what is painted).
    QStringList linesShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int lineHeight() const;
    void updateScrollBars();

    numbers::BetList m_bets;
};

} // namespace gui
