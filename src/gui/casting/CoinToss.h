#pragma once

#include <QObject>
#include <functional>
#include <random>

namespace gui {

class CastingPage;
class LinePictures;
struct CastState;

/// The coin toss of casting method 4 on page "yaogua": three coins flip on their own timers until the stop
/// timer or "s_CloseYaoButton" ends the toss; the backs then give one line, bottom first. The sixth line
/// runs the prediction; after it both toss buttons stay disabled for the rest of the run.
class CoinToss : public QObject
{
    Q_OBJECT

public:
    /// A uniform integer in [low, high].
    using RandomFn = std::function<int(int low, int high)>;

    static constexpr int COIN_PERIOD_MIN_MS = 1;
    static constexpr int COIN_PERIOD_MAX_MS = 3;
    static constexpr int STOP_PERIOD_MIN_MS = 1000;
    static constexpr int STOP_PERIOD_MAX_MS = 5000;

    /// Connects the start and stop buttons and the four timers of `page`. `predict` runs after the sixth line.
    CoinToss(CastingPage& page, CastState& cast, LinePictures& lines, std::function<void()> predict,
             QObject* parent = nullptr);

    /// Replaces the random numbers (tests); by default a generator seeded from the clock at every toss.
    void setRandom(RandomFn random) { m_random = std::move(random); }

    /// "s_StartYaoButton": counts the toss and starts the stop timer (1000..5000 ms) and the coin timers
    /// (1..3 ms each, drawn in coin order).
    void startToss();
    /// Turns coin 0..2 to its other side: the face becomes the back, anything else the face.
    void flipCoin(int coin);
    /// The stop timer and "s_CloseYaoButton": stops the timers and records the line.
    void stopToss();
    /// Ends a running toss without recording a line and takes it out of the count. True when one ran.
    bool abortToss();

    bool isTossing() const { return m_tossing; }
    /// How many of the three coins show their back.
    int backsShown() const;

private:
    void stopTimers();
    void recordTossLine();

    CastingPage& m_page;
    CastState& m_cast;
    LinePictures& m_lines;
    std::function<void()> m_predict;
    RandomFn m_random;
    std::mt19937 m_engine;
    bool m_tossing = false;
};

} // namespace gui
