#include "core/draws/PackageDownload.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "core/common/HttpFetch.h"

namespace draws {

PackageDownload::PackageDownload(int transferTimeoutMs, QObject* parent)
    : QObject(parent), m_timeoutMs(transferTimeoutMs)
{
    m_deadlineTimer.setInterval(250);
    connect(&m_deadlineTimer, &QTimer::timeout, this, &PackageDownload::checkDeadline);
}

void PackageDownload::start(const QUrl& url, const QString& savePath)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_file.close();
    m_received = 0;
    m_announced = 0;
    m_sizeAnnounced = false;
    m_failure.clear();

    m_file.setFileName(savePath);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_failure = QStringLiteral("无法写入%1").arg(savePath);
        emit transferEvent(Started, 0);
        emit transferEvent(Failed, 0);
        emit transferEvent(Finished, 0);
        return;
    }
    m_redirects = 0;
    get(url);
    m_clock.start();
    m_deadlineTimer.start();
    emit transferEvent(Started, 0);
}

void PackageDownload::cutOff(const QString& why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    if (m_reply)
        m_reply->abort();
}

void PackageDownload::get(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    // Redirects are followed here, one request each, so every one of them is checked and counted.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_url = url;
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &PackageDownload::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &PackageDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &PackageDownload::onFinished);
}

bool PackageDownload::followRedirect(QNetworkReply* reply, int status)
{
    if (!common::isRedirectStatus(status) || !reply->hasRawHeader("Location") || !m_failure.isEmpty())
        return false;
    const QUrl next = m_url.resolved(QUrl::fromEncoded(reply->rawHeader("Location").trimmed()));
    if (++m_redirects > MAX_REDIRECTS) {
        m_failure = QStringLiteral("转向次数过多（超过 %1 次）").arg(MAX_REDIRECTS);
        return false;
    }
    if (!common::isRedirectAllowed(m_url, next, true)) {
        m_failure = QStringLiteral("服务器转向了不能下载的地址：%1").arg(next.toString(QUrl::FullyEncoded).left(120));
        return false;
    }
    reply->deleteLater();
    get(next); // the deadline goes on from the first request
    return true;
}

void PackageDownload::checkDeadline()
{
    if (!m_reply)
        return;
    const qint64 paced = m_sizeAnnounced ? m_announced : m_received;
    const qint64 allowedMs = qMin<qint64>(m_deadlineBaseMs + paced * 1000 / MIN_RATE_BYTES_PER_S, m_maxDeadlineMs);
    if (m_clock.elapsed() > allowedMs)
        cutOff(QStringLiteral("下载超时（%1 秒内只收到 %2 字节）").arg(m_clock.elapsed() / 1000).arg(m_received));
}

void PackageDownload::onMetaData()
{
    if (!m_reply)
        return;
    // The same header limits as every other request (see common::HttpLimits).
    if (!common::headerWithinLimits(m_reply->rawHeaderPairs(), common::HttpLimits{})) {
        cutOff(QStringLiteral("服务器的响应头超过上限（至多%1项、%2 KB）或无法读取")
                   .arg(common::HTTP_MAX_HEADER_FIELDS)
                   .arg(common::HTTP_MAX_HEADER_BYTES / 1024));
        return;
    }
    if (m_sizeAnnounced)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 size = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (status == 200 && size > MAX_BYTES) {
        cutOff(QStringLiteral("数据包过大（%1 字节）").arg(size));
        return;
    }
    if (status == 200 && size > 0) {
        m_sizeAnnounced = true;
        m_announced = size;
        emit transferEvent(SizeKnown, size);
    }
}

void PackageDownload::onReadyRead()
{
    if (!m_reply)
        return;
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        m_reply->readAll(); // an error page is not the package
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    if (m_received + chunk.size() > MAX_BYTES) {
        cutOff(QStringLiteral("数据包超过 %1 字节").arg(MAX_BYTES));
        return;
    }
    m_file.write(chunk);
    m_received += chunk.size();
    emit transferEvent(Progress, m_received);
}

void PackageDownload::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    if (m_failure.isEmpty())
        onReadyRead();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (followRedirect(reply, status))
        return;
    m_deadlineTimer.stop();
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200 && m_failure.isEmpty();
    if (!ok && m_failure.isEmpty())
        m_failure =
            status != 0 && status != 200 ? QStringLiteral("服务器回答 HTTP %1").arg(status) : reply->errorString();
    reply->deleteLater();
    m_file.close();
    // An error page is no part of the package: nothing was received. A transfer cut off midway keeps its
    // count, which falls short of the announced size.
    if (status != 200)
        m_received = 0;
    emit transferEvent(ok ? Ended : Failed, 0);
    emit transferEvent(Finished, m_received);
}

PackageDownload::Fetched PackageDownload::fetch(const QUrl& url, const QString& savePath,
                                                const common::TaskControl& control, FetchLimits limits,
                                                const std::function<void(int, qint64)>& onEvent)
{
    PackageDownload download(limits.transferTimeoutMs);
    download.setDeadlineBaseMs(limits.deadlineBaseMs);
    download.setMaxDeadlineMs(limits.maxDeadlineMs);
    QEventLoop loop;
    Fetched fetched;
    bool finished = false;
    connect(&download, &PackageDownload::transferEvent, &loop, [&](int kind, qint64 value) {
        if (kind == SizeKnown)
            fetched.announced = value;
        if (kind == Progress && fetched.announced > 0)
            control.report(static_cast<quint64>(value), static_cast<quint64>(fetched.announced));
        if (onEvent)
            onEvent(kind, value);
        if (kind == Finished) {
            fetched.saved = value;
            finished = true;
            loop.quit();
        }
    });
    QTimer stopPoll;
    stopPoll.setInterval(20);
    connect(&stopPoll, &QTimer::timeout, &loop, [&] {
        if (control.stopRequested() && !fetched.cancelled) {
            fetched.cancelled = true;
            download.cutOff(QStringLiteral("下载已取消"));
        }
    });
    stopPoll.start();
    download.start(url, savePath);
    if (!finished)
        loop.exec();
    fetched.failure = download.failure();
    return fetched;
}

PackageDownload::Fetched PackageDownload::fetch(const QUrl& url, const QString& savePath)
{
    return fetch(url, savePath, common::TaskControl(), FetchLimits());
}

} // namespace draws
