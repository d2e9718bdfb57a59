#include "gui/casting/CoinToss.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

#include "core/casting/CastLines.h"
#include "gui/app/AppContext.h"
#include "gui/app/PageControl.h"
#include "gui/app/PictureButton.h"
#include "gui/app/Pictures.h"
#include "gui/casting/CastingPage.h"
#include "gui/casting/LinePictures.h"

namespace gui {

namespace {

bool shows(const QLabel* coin, const QPixmap& picture)
{
    const QPixmap current = coin->pixmap();
    return !current.isNull() && current.cacheKey() == picture.cacheKey();
}

} // namespace

CoinToss::CoinToss(CastingPage& page, CastState& cast, LinePictures& lines, std::function<void()> predict,
                   QObject* parent)
    : QObject(parent), m_page(page), m_cast(cast), m_lines(lines), m_predict(std::move(predict))
{
    m_random = [this](int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); };
    connect(m_page.startTossButton(), &QAbstractButton::clicked, this, &CoinToss::startToss);
    connect(m_page.stopTossButton(), &QAbstractButton::clicked, this, &CoinToss::stopToss);
    connect(m_page.tossStopTimer(), &QTimer::timeout, this, &CoinToss::stopToss);
    for (int i = 0; i < 3; ++i)
        connect(m_page.coinTimer(i), &QTimer::timeout, this, [this, i] { flipCoin(i); });
}

void CoinToss::startToss()
{
    if (m_tossing)
        return;
    m_page.startTossButton()->setEnabled(false);
    m_cast.tossCount += 1;
    m_engine.seed(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
    m_tossing = true;
    m_page.tossStopTimer()->start(m_random(STOP_PERIOD_MIN_MS, STOP_PERIOD_MAX_MS));
    for (int i = 0; i < 3; ++i)
        m_page.coinTimer(i)->start(m_random(COIN_PERIOD_MIN_MS, COIN_PERIOD_MAX_MS));
    m_page.stopTossButton()->setEnabled(true);
}

void CoinToss::flipCoin(int coin)
{
    QLabel* box = m_page.coin(coin);
    if (!box)
        return;
    box->setPixmap(shows(box, pictures::coinFace()) ? pictures::coinBack() : pictures::coinFace());
}

int CoinToss::backsShown() const
{
    int backs = 0;
    for (int i = 0; i < 3; ++i) {
        if (shows(m_page.coin(i), pictures::coinBack()))
            ++backs;
    }
    return backs;
}

void CoinToss::stopTimers()
{
    for (int i = 0; i < 3; ++i)
        m_page.coinTimer(i)->stop();
    m_page.tossStopTimer()->stop();
    m_tossing = false;
}

void CoinToss::stopToss()
{
    if (!m_tossing)
        return;
    stopTimers();
    m_page.startTossButton()->setEnabled(true);
    m_page.stopTossButton()->setEnabled(false);
    recordTossLine();
}

bool CoinToss::abortToss()
{
    if (!m_tossing)
        return false;
    stopTimers();
    m_page.startTossButton()->setEnabled(true);
    m_page.stopTossButton()->setEnabled(false);
    m_cast.tossCount -= 1;
    return true;
}

void CoinToss::recordTossLine()
{
    const int position = m_cast.tossCount;
    if (position < 1 || position > casting::CAST_LINE_COUNT)
        return;
    const int backs = backsShown();
    m_lines.show(m_page.tossLinePicture(position), backs);
    casting::recordToss(m_cast.castLineCode, m_cast.castMovingLines, position, backs);
    if (position == casting::CAST_LINE_COUNT) {
        m_page.startTossButton()->setEnabled(false);
        m_page.stopTossButton()->setEnabled(false);
        m_predict();
        m_page.guaJia()->setCurrentIndex(1);
    }
}

} // namespace gui
