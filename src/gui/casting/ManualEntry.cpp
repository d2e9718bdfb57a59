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

void ManualEntry::finishManualEntry()
{
    const bool complete = m_cast.castLines.size() >= casting::CAST_LINE_COUNT &&
                          std::none_of(m_cast.castLines.cbegin(), m_cast.castLines.cbegin() + casting::CAST_LINE_COUNT,
                                       [](const QString& line) { return line.isEmpty(); });
    if (!complete)
        return;
    m_predict();
    m_page.guaJia()->setCurrentIndex(1);
}

} // namespace gui
