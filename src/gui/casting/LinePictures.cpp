#include "gui/casting/LinePictures.h"

#include <QLabel>
#include <QTimer>
#include <array>

#include "gui/app/Pictures.h"

namespace gui {

namespace {

constexpr char kBacksProperty[] = "lineBacks";

bool isMoving(int backs)
{
    return backs == 0 || backs == 3;
}

} // namespace

LinePictures::LinePictures(QObject* parent, int blinkIntervalMs) : QObject(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(blinkIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &LinePictures::blink);
}

QPixmap LinePictures::frame(int backs, bool blueFrame)
{
    static const auto frames = [] {
        std::array<std::array<QPixmap, 2>, 4> out;
        for (int b = 0; b < 4; ++b) {
            out[b][0] = pictures::linePicture(b, false);
            out[b][1] = isMoving(b) ? pictures::linePicture(b, true) : out[b][0];
        }
        return out;
    }();
    if (backs < 0 || backs > 3)
        return QPixmap();
    return frames[backs][blueFrame ? 1 : 0];
}

void LinePictures::show(QLabel* box, int backs)
{
    if (!box)
        return;
    if (backs < 0 || backs > 3) {
        box->clear();
        box->setProperty(kBacksProperty, QVariant());
        m_blinking.remove(box);
    } else {
        box->setProperty(kBacksProperty, backs);
        if (isMoving(backs)) {
            m_blinking.insert(box, box);
            box->setPixmap(frame(backs, m_blue));
        } else {
            m_blinking.remove(box);
            box->setPixmap(frame(backs, false));
        }
    }
    if (m_blinking.isEmpty())
        m_timer->stop();
    else if (!m_timer->isActive())
        m_timer->start();
}

int LinePictures::backsShown(const QLabel* box)
{
    const QVariant v = box ? box->property(kBacksProperty) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

bool LinePictures::isBlinking(const QLabel* box) const
{
    return m_blinking.contains(const_cast<QLabel*>(box)) && m_timer->isActive();
}

void LinePictures::blink()
{
    m_blue = !m_blue;
    for (auto it = m_blinking.begin(); it != m_blinking.end();) {
        if (!it.value()) {
            it = m_blinking.erase(it);
            continue;
        }
        it.value()->setPixmap(frame(backsShown(it.value()), m_blue));
        ++it;
    }
    if (m_blinking.isEmpty())
        m_timer->stop();
}

} // namespace gui
