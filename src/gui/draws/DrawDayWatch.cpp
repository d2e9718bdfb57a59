#include "gui/draws/DrawDayWatch.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "core/draws/DrawStore.h"
#include "core/plans/KeptPlans.h"
#include "core/plans/PlanStore.h"
#include "gui/app/Job.h"
#include "gui/app/StatusTitle.h"
#include "gui/app/StoreFailure.h"

namespace gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char kBehindStyle[] = "color: #c0392b; font-weight: bold;";
// The window's line stands on the dark title bar: light text, a warm one when the data are behind.
constexpr char kBarStyle[] = "color: #f4f7f9;";
constexpr char kBarBehindStyle[] = "color: #ffcf70; font-weight: bold;";

/// What one check came to: the results, or why there are none.
struct KeptOutcome
{
    QList<plans::KeptPlanResult> results;
    std::optional<common::Error> error;
};

} // namespace

DrawDayWatch::DrawDayWatch(app::AppPaths paths, std::function<QDateTime()> clock, StatusTitle* status, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_clock(std::move(clock)), m_status(status)
{
    m_statusLabel = new QLabel;
    m_statusLabel->setObjectName(u"xq_Status"_s);
    m_statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_panel = new QWidget;
    m_panel->setObjectName(u"xq_Panel"_s);
    m_panel->setStyleSheet(u"#xq_Panel { background: #fbfcfd; border: 1px solid #c3cfd7; border-radius: 5px; }"_s);
    m_panel->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(3);
    m_nextLabel = new QLabel(m_panel);
    m_nextLabel->setObjectName(u"xq_Next"_s);
    QFont big = m_nextLabel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    m_nextLabel->setFont(big);
    m_nextLabel->setStyleSheet(u"color: #233d4a;"_s);
    m_dataLabel = new QLabel(m_panel);
    m_dataLabel->setObjectName(u"xq_Data"_s);
    m_dataLabel->setWordWrap(true);
    m_keptList = new QListWidget(m_panel);
    m_keptList->setObjectName(u"xq_Kept"_s);
    m_keptList->setToolTip(u"守号方案的对奖结果:期号、方案、最高奖级和固定奖金(一、二等奖为浮动奖)"_s);
    m_keptList->hide();
    layout->addWidget(m_nextLabel);
    layout->addWidget(m_dataLabel);
    layout->addWidget(m_keptList);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"xq_Timer"_s);
    m_timer->setInterval(REFRESH_MS);
    connect(m_timer, &QTimer::timeout, this, &DrawDayWatch::refresh);
    m_timer->start();

    m_keptJob = new Job(this);
    m_keptJob->setObjectName(u"keptPlansJob"_s);
    connect(m_keptJob, &Job::finished, this, [this](bool cancelled) {
        if (!cancelled && std::exchange(m_checkAgain, false))
            QMetaObject::invokeMethod(this, &DrawDayWatch::startKeptCheck, Qt::QueuedConnection);
    });
    refresh();
}

DrawDayWatch::~DrawDayWatch()
{
    m_keptJob->cancelAndWait();
    // The label and the panel belong to the windows they were placed in, unless they never were.
    if (m_statusLabel && !m_statusLabel->parent())
        delete m_statusLabel;
    if (m_panel && !m_panel->parent())
        delete m_panel;
}

void DrawDayWatch::refresh()
{
    draws::DrawStore store(m_paths);
    const bool read = store.readLatest().ok();
    m_next = draws::NextDraw::at(read ? store.latestDraw() : draws::DrawRecord{}, m_clock());
    const QString next = m_next.nextText();
    const QString data = m_next.dataText();
    m_nextLabel->setText(next);
    m_dataLabel->setText(data);
    m_dataLabel->setStyleSheet(m_next.isBehind() || !m_next.hasHistory() ? QString::fromLatin1(kBehindStyle)
                                                                         : u"color: #2f4f5f;"_s);
    if (m_next.isBehind()) {
        m_statusLabel->setText(u"数据落后" + QString::number(m_next.missing) + u"期 · " + m_next.shortText());
        m_statusLabel->setStyleSheet(QString::fromLatin1(kBarBehindStyle));
    } else {
        m_statusLabel->setText(m_next.shortText());
        m_statusLabel->setStyleSheet(QString::fromLatin1(kBarStyle));
    }
    m_statusLabel->setToolTip(next + u'\n' + data);
}

void DrawDayWatch::drawsArrived()
{
    refresh();
    if (m_keptJob->isRunning()) {
        m_checkAgain = true;
        return;
    }
    startKeptCheck();
}

void DrawDayWatch::startKeptCheck()
{
    m_keptJob->start(
        [paths = m_paths, now = m_clock()](const common::TaskControl&) {
            KeptOutcome out;
            if (!QFile::exists(paths.planDir + u"plan.db"_s))
                return out;                     // no plans, nothing kept
            plans::PlanStore store(paths, now); // a connection of its own for this thread
            plans::KeptPlans kept(store);
            const auto all = draws::DrawStore(paths).allDraws();
            auto results = all ? kept.checkNewDraws(*all) : common::Result<QList<plans::KeptPlanResult>>(all.error());
            if (results)
                out.results = std::move(*results);
            else
                out.error = results.error();
            return out;
        },
        [this](const KeptOutcome& out) {
            if (out.error)
                logStoreFailure(*out.error);
            if (!out.results.isEmpty()) {
                for (const auto& r : out.results)
                    m_keptList->insertItem(0, r.text());
                m_keptList->show();
                if (m_status) {
                    const auto& last = out.results.last();
                    m_status->setText(out.results.size() == 1
                                          ? QString(u"守号对奖：" + last.text())
                                          : QString(u"守号对奖：" + QString::number(out.results.size()) +
                                                    u"条结果，见首页；" + last.text()));
                }
            }
            emit keptPlansChecked(static_cast<int>(out.results.size()));
        });
}

} // namespace gui
