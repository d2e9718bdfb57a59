#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/app/AppPaths.h"
#include "core/common/Result.h"
#include "core/draws/DrawRecord.h"

namespace draws {
class DrawStore;
}

namespace numbers {

/// Status texts of the recommendation.
inline constexpr char16_t STATUS_ANALYSING[] = u"正在进行分析,请稍候...";
inline constexpr char16_t STATUS_RECOMMENDED[] = u"恭喜您!系统已为您荐号完毕...";
inline constexpr char16_t STATUS_NO_HISTORY[] = u"没有可用的开奖历史数据,无法荐号!";

/// How many of the newest draws the recommendation reads.
inline constexpr int RECOMMENDATION_HISTORY = 60;

/// Proposes ten red numbers, three blue numbers and five selected bets from the newest draws by striking
/// recently drawn numbers out of the full lists, walking the history from the newest draw towards older
/// ones. The casting method only decides which draws are set aside first. Every pass that runs out of
/// history stops and keeps what remains, so a short history gives longer lists.
class NumberAdvisor
{
public:
    /// The casting method (1..5) of the prediction.
    void setMethod(int method) { m_method = method; }

    /// Reads the newest RECOMMENDATION_HISTORY draws (newest first); a failed read leaves what was read
    /// and says why.
    common::Status loadDraws(draws::DrawStore& store);
    /// The draws to work on, newest first.
    void setDraws(QList<draws::DrawRecord> newestFirst);
    bool hasDraws() const { return !m_draws.isEmpty(); }

    /// recommendReds on the newest draw's reds, then recommendBlues, then selectFiveBets. Needs a draw.
    /// `seed` fixes bet 5; without it the generator is seeded from std::random_device.
    void recommend(const QString& productUrl, std::optional<quint64> seed = std::nullopt);

    /// Strikes out `latest`, sets draws aside by method, then passes A (candidates, 25), B (cold, 10) and D
    /// (the red box, 10). The set-aside stays for recommendBlues.
    void recommendReds(const QStringList& latest);
    /// The cold blue list, then the chosen blues from the 4th entry of the blue history on.
    void recommendBlues();
    /// The five bets and the closing note naming `productUrl`.
    void selectFiveBets(const QString& productUrl, std::optional<quint64> seed = std::nullopt);

    const QList<draws::DrawRecord>& draws() const { return m_draws; }
    const QString& latestReds() const { return m_latestReds; }
    const QString& candidateReds() const { return m_candidateReds; }
    const QString& chosenBlues() const { return m_chosenBlues; }
    /// The texts for the three boxes: "电话框", "QQ框", "编辑框6".
    const QString& redText() const { return m_redText; }
    const QString& blueText() const { return m_blueText; }
    const QString& betsText() const { return m_betsText; }
    /// The five bets (each number preceded by a space), in order.
    const QStringList& bets() const { return m_bets; }
    /// Status line texts in the order they were shown.
    const QStringList& statusTexts() const { return m_statusTexts; }

private:
    void setAsideByMethod();

    QList<draws::DrawRecord> m_draws;
    int m_method = 3;
    QString m_candidateReds;
    QString m_chosenBlues;
    QString m_latestReds;
    QString m_redText;
    QString m_blueText;
    QString m_betsText;
    QStringList m_bets;
    QStringList m_statusTexts;
};

/// The floor of a zone of bet 1: a base taken from the newest draw's numbers of that zone, starting at 0 and
/// replaced only by a smaller number, then base + 3 when base <= zoneTop, else base - 3. (With draws of
/// numbers 1..33 the base stays 0, so every floor is 3.)
int zoneFloor(const QStringList& latestReds, int zoneLow, int zoneHigh, int zoneTop);

/// The five bets drawn from `candidateReds` (a number list): bets 1..4 by zones and halves, bet 5 six random
/// distinct numbers among the first 25 candidates (`seed` fixes it; otherwise std::random_device seeds it).
/// Each number of a bet is preceded by a space, in the order it was taken.
QStringList chooseFiveBets(const QString& candidateReds, const QStringList& latestReds,
                           std::optional<quint64> seed = std::nullopt);

/// What one recommendation run gives the casting page.
struct RecommendationOutcome
{
    bool hasHistory = false;                 ///< false: no draw could be read; the boxes must stay as they are
    QString redText;                         ///< for "电话框"
    QString blueText;                        ///< for "QQ框"
    QString betsText;                        ///< for "编辑框6"
    QStringList statusTexts;                 ///< the status line texts, in order; the last one stays
    std::optional<common::Error> storeError; ///< why no draw could be read, when !hasHistory
};

/// One recommendation for the predict command: reads the newest draws of SqlData/ssq.db under `paths`,
/// sets draws aside by `castingMethod`, and works out the three boxes. `productUrl` goes into the closing
/// note; `seed` fixes bet 5 (tests), otherwise it is random.
RecommendationOutcome runRecommendation(int castingMethod, const app::AppPaths& paths, const QString& productUrl,
                                        std::optional<quint64> seed = std::nullopt);

} // namespace numbers
