#pragma once

#include <QObject>
#include <optional>

namespace gui {

class AppContext;
class CastingPage;
class CoinToss;
class LinePictures;
class ManualEntry;

/// The casting features of page "zhouyi": the five method buttons, the select-all of the two input boxes, the
/// predict command "s_ychmButton", the coin toss and the manual entry. The cast state is the context's.
class CastingController : public QObject
{
    Q_OBJECT

public:
    CastingController(CastingPage& page, AppContext& context, QObject* parent = nullptr);

    /// A click on the radio button of `method` (1..5). A running coin toss is ended first without a line.
    void selectCastingMethod(int method);

    /// Checks the input of the chosen method, casts and writes the report into "g_Xiang_Box", then runs the
    /// recommendation. A rejected input only sets the status line (and, for methods 1 and 2, the focus).
    void predict();

    /// Fixes the random fifth bet of the recommendation (tests).
    void setRecommendationSeed(std::optional<quint64> seed) { m_seed = seed; }

    CoinToss* coinToss() const { return m_coinToss; }
    ManualEntry* manualEntry() const { return m_manualEntry; }
    LinePictures* linePictures() const { return m_linePictures; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reject(const QString& message);

    CastingPage& m_page;
    AppContext& m_context;
    LinePictures* m_linePictures = nullptr;
    CoinToss* m_coinToss = nullptr;
    ManualEntry* m_manualEntry = nullptr;
    std::optional<quint64> m_seed;
};

} // namespace gui
