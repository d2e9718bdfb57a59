#pragma once

#include <QWidget>

#include "core/numbers/BetList.h"

class QPlainTextEdit;
class QStackedLayout;

namespace gui {

class BetLinesView;

/// The bets box "haolist": an ordinary editable text box for lists of up to EDITABLE_LIMIT bets, and a
/// read-only view that makes its lines on demand for longer ones (up to 17.7 million bets and beyond).
/// Texts go in and out with CR LF after every line, as the rest of the program keeps them.
class BetListView : public QWidget
{
    Q_OBJECT

public:
    /// Lists of up to this many bets are editable text; longer ones are shown in the read-only view.
    static constexpr quint64 EDITABLE_LIMIT = 100'000;

    explicit BetListView(QWidget* parent = nullptr);

    /// Shows `bets`: as editable text below the threshold, else in the read-only view.
    void setBets(const numbers::BetList& bets);
    /// Shows `text` (CR LF separated lines) as editable text.
    void setText(const QString& text);
    void clear();

    /// The current bets: the read-only view's list, or the text box's text as a text list.
    numbers::BetList bets() const;
    /// The whole text (CR LF after each line). Builds it for a long list: prefer bets() there.
    QString text() const;
    bool isVirtual() const;
    /// What the filter asks first: is there any bet? (the text without spaces is not empty)
    bool hasBets() const;
    /// Makes the text box read-only while work on the list runs.
    void setBusy(bool busy);

    QPlainTextEdit* editor() const { return m_editor; }
    BetLinesView* virtualView() const { return m_view; }

signals:
    /// The shown list was replaced by setBets, setText or clear.
    void betsReplaced();

private:
    QStackedLayout* m_stack = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    BetLinesView* m_view = nullptr;
};

} // namespace gui
