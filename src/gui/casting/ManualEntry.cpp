#include "gui/casting/ManualEntry.h"

#include <QComboBox>
#include <algorithm>
#include <optional>

#include "core/casting/CastLines.h"
#include "gui/app/AppContext.h"
#include "gui/app/PageControl.h"
#include "gui/app/PictureButton.h"
#include "gui/casting/CastingPage.h"
#include "gui/casting/LinePictures.h"

namespace gui {

ManualEntry::ManualEntry(CastingPage& page, CastState& cast, LinePictures& lines, std::function<void()> predict,
                         QObject* parent)
    : QObject(parent), m_page(page), m_cast(cast), m_lines(lines), m_predict(std::move(predict))
{
    for (int k = 1; k <= casting::CAST_LINE_COUNT; ++k)
        connect(m_page.manualLineBox(k), &QComboBox::activated, this, [this, k] { selectManualLine(k); });
    connect(m_page.finishManualButton(), &QAbstractButton::clicked, this, &ManualEntry::finishManualEntry);
}

void ManualEntry::selectManualLine(int k)
{
    const QComboBox* box = m_page.manualLineBox(k);
    if (!box)
        return;
    std::optional<int> backs;
    if (box->currentIndex() >= 0)
        backs = box->currentData().toInt();
    casting::setManualLine(m_cast.castLines, m_cast.castMovingLines, k, backs);
    m_lines.show(m_page.manualLinePicture(k), backs.value_or(-1));
}

void ManualEntry::showStillLines()
{
    for (int k = 1; k <= casting::CAST_LINE_COUNT; ++k) {
        const QString line = m_cast.castLines.value(k - 1);
        // A line entered as moving casts as its still kind once the moving lines were emptied: its box and
        // its picture say so (one back: young yang; two backs: young yin).
        if (line.isEmpty() || m_cast.castMovingLines.contains(k))
            continue;
        const int backs = line == QStringLiteral("1") ? 1 : 2;
        QComboBox* box = m_page.manualLineBox(k);
        box->setCurrentIndex(box->findData(backs));
        m_lines.show(m_page.manualLinePicture(k), backs);
    }
}

void ManualEntry::finishManualEntry()
{
    const bool complete = m_cast.castLines.size() >= casting::CAST_LINE_COUNT &&
                          std::none_of(m_cast.castLines.cbegin(), m_cast.castLines.cbegin() + casting::CAST_LINE_COUNT,
                                       [](const QString& line) { return line.isEmpty(); });
    if (!complete) {
        // The predict command names what is missing; the first unset line gets the focus.
        m_predict();
        for (int k = 1; k <= casting::CAST_LINE_COUNT; ++k) {
            if (m_cast.castLines.value(k - 1).isEmpty()) {
                m_page.manualLineBox(k)->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        return;
    }
    m_predict();
    m_page.guaJia()->setCurrentIndex(1);
}

} // namespace gui
