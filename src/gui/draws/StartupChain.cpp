#include "gui/draws/StartupChain.h"

#include <QFile>
#include <QTimer>

#include "core/draws/DrawStore.h"
#include "core/draws/OnlineUpdate.h"
#include "core/draws/PackageDownload.h"
#include "core/draws/PackageInstaller.h"
#include "gui/app/AppContext.h"
#include "gui/app/BalloonTip.h"
#include "gui/app/MainWindow.h"
#include "gui/app/Prompter.h"
#include "gui/app/StoreFailure.h"

namespace gui {

namespace {

const char16_t* const kNoNetwork = u"您未连接网络,数据不能更新,没有最新的数据系统将不能进行本次预测,请您连接互联网...";
const char16_t* const kPackageTip =
    u"软件初次启动时将自动更新开奖数据，根据您的网络状况可能需要几十秒钟或者更多时间不等！请稍候...";
const char16_t* const kReadyTip = u"亲!系统已为您准备好了!现在就单击这里进行预测吧!";
const char16_t* const kUpdatedText = u"您的数据已更新到最新,请单击【周易预测】进行预测吧!";
const char16_t* const kCurrentText = u"您的数据为最新数据,无需更新,请单击【周易预测】进行预测吧!";
const char16_t* const kStaleText = u"系统存在多期数据未更新，正在为您更新数据，请稍候...";
const char16_t* const kRetryQuestion =
    u"数据下载更新失败,是否重新下载数据?选是将立即进行重新下载更新,否将退出本次运行;";

const char16_t* const kBuiltinText = u"已载入内置开奖数据（截至第%1期），联网后将自动更新";

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

int kibibytes(qint64 bytes)
{
    return static_cast<int>((bytes + 512) / 1024);
}

} // namespace

StartupChain::StartupChain(MainWindow& window, Options options, QObject* parent)
    : QObject(parent ? parent : &window), m_window(window), m_options(std::move(options))
{
    auto makeTimer = [this](const QString& name, void (StartupChain::*handler)()) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        connect(t, &QTimer::timeout, this, handler);
        return t;
    };
    m_networkTimer = makeTimer(QStringLiteral("检测网络时钟"), &StartupChain::onNetworkTick);
    m_replaceTimer = makeTimer(QStringLiteral("数据替换时钟"), &StartupChain::onReplaceTick);
    m_freshnessTimer = makeTimer(QStringLiteral("gxtime"), &StartupChain::onFreshnessTick);
    m_readyTimer = makeTimer(QStringLiteral("oktime"), &StartupChain::onReadyTick);
    m_catchUpTimer = makeTimer(QStringLiteral("补数据时钟"), &StartupChain::onCatchUpTick);

    m_balloon = new BalloonTip(&window);
    m_download = new draws::PackageDownload(m_options.httpTimeoutMs, this);
    m_download->setDeadlineBaseMs(m_options.downloadDeadlineBaseMs);
    connect(m_download, &draws::PackageDownload::transferEvent, this, &StartupChain::onDownloadEvent);

    if (!m_options.install) {
        m_options.install = [paths = window.context().paths()](const QString& package) -> common::Status {
            const auto installed = draws::PackageInstaller(paths).installPackage(package);
            if (!installed)
                return installed.error();
            return common::Done{};
        };
    }
    if (!m_options.installBuiltin && !m_options.withoutBuiltin) {
        m_options.installBuiltin = [paths = window.context().paths()] {
            return draws::PackageInstaller(paths).installBuiltin();
        };
    }
}

StartupChain::~StartupChain()
{
    m_worker.stop();
}

QTimer* StartupChain::timer(const QString& objectName) const
{
    return findChild<QTimer*>(objectName, Qt::FindDirectChildrenOnly);
}

QString StartupChain::packageAddress() const
{
    return m_window.context().settings().productAddress(QStringLiteral("/ssqdata/ssq.zip"));
}

QString StartupChain::packageFile() const
{
    // The last "/"-separated part of the address, in the package folder.
    return m_window.context().paths().updateDir + packageAddress().section(u'/', -1);
}

void StartupChain::start()
{
    m_waitingSince.start();
    m_networkTimer->start(m_options.networkPollMs);
}

void StartupChain::onNetworkTick()
{
    if (m_options.connected && !m_options.connected()) {
        m_window.context().statusTitle().setText(text(kNoNetwork));
        // Without a usable history the program could do nothing until a network appears: after a few
        // seconds the history it carries stands in, and the update follows once there is a network.
        if (m_waitingSince.isValid() && m_waitingSince.elapsed() >= m_options.offlineFallbackMs &&
            draws::DrawStore(m_window.context().paths(), m_window.context().now().date()).needsPackage()) {
            m_networkTimer->stop();
            if (!installBuiltin())
                m_networkTimer->start(m_options.networkPollMs);
        }
        return;
    }
    m_networkTimer->stop();
    decide();
}

bool StartupChain::installBuiltin()
{
    if (!m_options.installBuiltin)
        return false;
    const auto installed = m_options.installBuiltin();
    if (!installed)
        return false;
    m_usedBuiltin = true;
    draws::DrawStore store(m_window.context().paths());
    checkStore(store.readLatest());
    m_window.context().lastKnownDraw() = store.latestDraw();
    m_builtinText = QString::fromUtf16(kBuiltinText).arg(installed->lastIssue);
    announceReady(m_builtinText);
    m_catchUpTimer->start(m_options.networkPollMs);
    return true;
}

void StartupChain::onCatchUpTick()
{
    if (m_worker.isRunning() || (m_options.connected && !m_options.connected()))
        return;
    m_catchUpTimer->stop();
    AppContext& context = m_window.context();
    const draws::DrawStore store(context.paths(), context.now().date());
    if (store.freshness() == draws::Freshness::Stale)
        startUpdate(true);
}

void StartupChain::decide()
{
    AppContext& context = m_window.context();
    const draws::DrawStore store(context.paths(), context.now().date());
    if (!store.needsPackage()) {
        m_freshnessTimer->start(m_options.freshnessDelayMs);
        return;
    }
    if (store.lastError())
        logStoreFailure(*store.lastError());
    showBalloon(m_options.packageTipMs, QStringLiteral("tsLable"), 10, text(kPackageTip), true);
    context.lastKnownDraw() = store.latestDraw();
    m_expectedSize = 0;
    m_download->start(QUrl(packageAddress()), packageFile());
}

void StartupChain::onDownloadEvent(int kind, qint64 value)
{
    StatusTitle& status = m_window.context().statusTitle();
    switch (kind) {
    case draws::PackageDownload::SizeKnown:
        if (value > 0) {
            m_expectedSize = value;
            status.setProgressMax(kibibytes(value));
            status.showProgress(true);
            status.setText(QStringLiteral("正在下载更新数据请稍候..."));
        }
        break;
    case draws::PackageDownload::Progress:
        status.setProgressPos(kibibytes(m_download->bytesReceived()));
        break;
    case draws::PackageDownload::Started:
        status.setText(QStringLiteral("下载线程启动,正在下载..."));
        break;
    case draws::PackageDownload::Ended:
        status.setText(QStringLiteral("下载线程正常结束,系统正在处理..."));
        break;
    case draws::PackageDownload::Failed:
        status.setText(QStringLiteral("下载线程出现异常,已结束,请稍候..."));
        break;
    case draws::PackageDownload::Finished:
        status.showProgress(false);
        if (!(value == m_expectedSize && m_expectedSize > 0) && m_options.installBuiltin) {
            // Nothing whole came: the history the program carries stands in, and the part is dropped.
            QFile::remove(packageFile());
            if (installBuiltin())
                break;
        }
        if (value == 0) {
            status.setText(QStringLiteral("因远程服务不可用,或您未连接网络,数据未能下载成功;"
                                          "稍候5秒后系统将继续尝试下载,或单击退出按钮退出本系统..."));
            m_networkTimer->start(m_options.downloadRetryMs);
        } else if (value == m_expectedSize && m_expectedSize > 0) {
            status.setText(QStringLiteral("数据更新完毕,正在处理..."));
            m_replaceTimer->start(m_options.replaceDelayMs);
        } else {
            status.setText(QStringLiteral("数据更新失败,请稍候重新更新..."));
        }
        status.showProgress(false);
        break;
    default:
        break;
    }
}

void StartupChain::onReplaceTick()
{
    m_replaceTimer->stop();
    const QString package = packageFile();
    const common::Status installed = m_options.install(package);
    QFile::remove(package);
    if (installed) {
        m_window.context().statusTitle().setText(QStringLiteral("数据更新成功!正在检测数据库的完整性..."));
        m_freshnessTimer->start(m_options.freshnessAfterInstallMs);
        return;
    }
    // The question is the same whatever went wrong; the status line says what it was.
    m_window.context().statusTitle().setText(QStringLiteral("数据包未能安装：") + installed.error().message);
    if (Prompter::instance().askYesNo(&m_window, Prompter::defaultCaption(), text(kRetryQuestion))) {
        m_networkTimer->start(m_options.networkPollMs);
        m_window.context().statusTitle().setText(QStringLiteral("数据下载更新失败,正根据用户需要重新下载..."));
    } else {
        m_window.closeWithoutQuestion();
    }
}

void StartupChain::onFreshnessTick()
{
    AppContext& context = m_window.context();
    const draws::DrawStore store(context.paths(), context.now().date());
    m_freshnessTimer->stop();
    switch (store.freshness()) {
    case draws::Freshness::Stale:
        context.statusTitle().setText(text(kStaleText));
        context.lastKnownDraw() = store.latestDraw();
        startUpdate(false);
        break;
    case draws::Freshness::Current:
        announceReady(text(kCurrentText));
        break;
    case draws::Freshness::Missing:
    case draws::Freshness::Broken:
        if (store.lastError())
            logStoreFailure(*store.lastError());
        break;
    }
}

void StartupChain::startUpdate(bool inBackground)
{
    AppContext& context = m_window.context();
    draws::OnlineUpdate update(context.paths(), context.settings().resultsUrl, context.now().date());
    update.setLimits({m_options.httpTimeoutMs, m_options.httpTimeoutMs, common::RESULTS_PAGE_LIMIT_BYTES});
    update.setCancelFlag(m_worker.cancelFlag());
    StatusTitle* status = &context.statusTitle();
    update.setStatusSink([status](const QString& t) { status->setText(t); });
    update.setSaveFailedSink([](const common::Error& error) { logStoreFailure(error); });
    update.setFetchSink(
        [status](const QString& issue) { status->setText(QStringLiteral("正在获取第%1期…").arg(issue)); });
    struct Outcome
    {
        draws::DrawRecord last;
        draws::OnlineUpdate::End end;
        QString message;
    };
    // The worker owns its copy of the last known draw while it runs and hands it back at the end.
    m_worker.start(
        this,
        [update, last = context.lastKnownDraw()]() mutable {
            const auto reached = update.run(last);
            return Outcome{reached, update.end(), update.message()};
        },
        [this, inBackground](const Outcome& outcome) {
            m_window.context().lastKnownDraw() = outcome.last;
            using End = draws::OnlineUpdate::End;
            if (inBackground && outcome.end == End::Unreachable) {
                // Not yet: the site is still out of reach. The built-in history serves meanwhile, and
                // the status line goes back to saying so.
                m_window.context().statusTitle().setText(m_builtinText);
                m_catchUpTimer->start(m_options.catchUpRetryMs);
                return;
            }
            m_readyText = outcome.message.isEmpty() ? text(kUpdatedText) : outcome.message;
            if (inBackground)
                m_window.context().statusTitle().setText(m_readyText);
            else
                m_readyTimer->start(m_options.readyDelayMs);
        });
}

void StartupChain::onReadyTick()
{
    m_readyTimer->stop();
    announceReady(m_readyText.isEmpty() ? text(kUpdatedText) : m_readyText);
}

void StartupChain::announceReady(const QString& statusText)
{
    m_window.context().statusTitle().setText(statusText);
    m_window.setFeaturesEnabled(true);
    showBalloon(m_options.readyTipMs, QStringLiteral("s_zyycButton"), 20, text(kReadyTip), false);
    emit ready();
}

void StartupChain::showBalloon(int durationMs, const QString& anchorName, int dx, const QString& tipText, bool above)
{
    const auto* anchor = m_window.findChild<QWidget*>(anchorName);
    const QPoint local = anchor ? anchor->pos() : QPoint();
    m_balloon->setDuration(durationMs);
    // The status line sits at the window's bottom edge: a tip pointing at it stands above it, so it
    // neither leaves the screen nor hides the texts it points at.
    m_balloon->showText(m_window.mapToGlobal(local + QPoint(dx, 0)), tipText,
                        above ? BalloonTip::Placement::Above : BalloonTip::Placement::Below);
}

} // namespace gui
