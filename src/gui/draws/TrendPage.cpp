#include "gui/draws/TrendPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "core/draws/NextDraw.h"
#include "core/numbers/TrendTable.h"
#include "gui/draws/TrendModel.h"
#include "gui/draws/TrendView.h"

namespace gui {

using namespace Qt::Literals::StringLiterals;

TrendPage::TrendPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"zst_Page"_s);
    m_range = new QComboBox(this);
    m_range->setObjectName(u"zst_Range"_s);
    for (const int n : {30, 50, 100})
        m_range->addItem(u"近" + QString::number(n) + u"期", n);
    m_range->addItem(u"全部"_s, 0);
    m_omission = new QCheckBox(u"显示遗漏"_s, this);
    m_omission->setObjectName(u"zst_Omission"_s);
    m_omission->setChecked(true);
    m_save = new QPushButton(u"保存图片"_s, this);
    m_save->setObjectName(u"zst_Save"_s);
    m_save->setToolTip(u"把所选期数的整张走势图(最多最近500期)保存为PNG图片"_s);
    m_endsAt = new QLabel(this);
    m_endsAt->setObjectName(u"zst_EndsAt"_s);
    m_model = new TrendModel(this);
    m_view = new TrendView(this);
    m_view->setObjectName(u"zst_View"_s);
    m_view->setTrendModel(m_model);

    connect(m_range, &QComboBox::currentIndexChanged, this, &TrendPage::rebuild);
    connect(m_omission, &QCheckBox::toggled, m_view, &TrendView::setShowOmission);
    connect(m_save, &QPushButton::clicked, this, &TrendPage::askAndSave);
}

void TrendPage::setDraws(const QList<draws::DrawRecord>& oldestFirst, const QDateTime& nowCst)
{
    m_draws = oldestFirst;
    m_endsAtText =
        draws::NextDraw::at(oldestFirst.isEmpty() ? draws::DrawRecord{} : oldestFirst.last(), nowCst).endsAtText();
    rebuild();
}

void TrendPage::rebuild()
{
    m_model->setTable(numbers::TrendTable::compute(m_draws, m_range->currentData().toInt()));
    m_view->fitSections();
    m_view->showNewest();
    m_endsAt->setText(u"走势图" + m_endsAtText);
    m_endsAt->setStyleSheet(m_endsAtText.contains(u"落后") ? u"color: #c0392b;"_s : QString());
}

bool TrendPage::savePicture(const QString& path)
{
    const QImage image = m_view->renderGrid(PICTURE_MAX_ROWS);
    const int rows = std::min(m_model->drawRows(), PICTURE_MAX_ROWS);
    const bool saved = !image.isNull() && image.save(path, "PNG");
    m_endsAt->setText(
        saved ? QString(u"已保存最近" + QString::number(rows) + u"期走势图：" + QDir::toNativeSeparators(path))
              : QString(u"走势图未能保存：" + QDir::toNativeSeparators(path)));
    return saved;
}

void TrendPage::askAndSave()
{
    const QString path =
        QFileDialog::getSaveFileName(this, u"保存走势图"_s, QDir::homePath() + u"/走势图.png", u"PNG 图片 (*.png)"_s);
    if (!path.isEmpty())
        savePicture(path.endsWith(u".png"_s, Qt::CaseInsensitive) ? path : path + u".png"_s);
}

void TrendPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int rowH = std::max(24, fontMetrics().height() + 8);
    int x = 6;
    const auto place = [&](QWidget* w, int width) {
        w->setGeometry(x, 4, width, rowH);
        x += width + 8;
    };
    place(m_range, std::max(90, m_range->sizeHint().width()));
    place(m_omission, m_omission->sizeHint().width());
    place(m_save, std::max(80, m_save->sizeHint().width()));
    m_endsAt->setGeometry(x, 4, std::max(0, width() - x - 6), rowH);
    const int top = rowH + 10;
    m_view->setGeometry(4, top, width() - 8, height() - top - 4);
}

} // namespace gui
