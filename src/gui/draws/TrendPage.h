#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include "core/draws/DrawRecord.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace gui {

class TrendModel;
class TrendView;

/// The 走势图 tab of 走势分析: the 基本走势图 of the newest 30, 50, 100 or all draws, with the omission
/// counts shown or hidden, the draw it ends at (and how far the history is behind), and the picture saved
/// as PNG.
class TrendPage : public QWidget
{
    Q_OBJECT

public:
    explicit TrendPage(QWidget* parent = nullptr);

    /// The most draw rows a saved picture holds: all 3,000-odd draws would make a picture some 80,000
    /// pixels tall that no viewer opens; the newest ones are what a player compares.
    static constexpr int PICTURE_MAX_ROWS = 500;

    /// Takes the stored history (oldest first) and the time it is seen at; the grid shows the newest draw.
    void setDraws(const QList<draws::DrawRecord>& oldestFirst, const QDateTime& nowCst);

    QComboBox* rangeCombo() const { return m_range; }
    QCheckBox* omissionBox() const { return m_omission; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* endsAtLabel() const { return m_endsAt; }
    TrendView* view() const { return m_view; }
    TrendModel* model() const { return m_model; }

    /// Writes the grid of the chosen draws (at most PICTURE_MAX_ROWS, the newest) as PNG; the label
    /// then says what was saved, or why not.
    bool savePicture(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void askAndSave();

    QList<draws::DrawRecord> m_draws;
    QComboBox* m_range = nullptr;
    QCheckBox* m_omission = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_endsAt = nullptr;
    QLabel* m_saved = nullptr;
    TrendView* m_view = nullptr;
    TrendModel* m_model = nullptr;
    QString m_endsAtText;
};

} // namespace gui
