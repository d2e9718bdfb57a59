#include "gui/draws/PackageDownload.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace gui {

PackageDownload::PackageDownload(int transferTimeoutMs, QObject* parent)
    : QObject(parent), m_timeoutMs(transferTimeoutMs)
{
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
    m_sizeAnnounced = false;
    m_tooLarge = false;

    m_file.setFileName(savePath);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        emit transferEvent(Started, 0);
        emit transferEvent(Failed, 0);
        emit transferEvent(Finished, 0);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &PackageDownload::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &PackageDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &PackageDownload::onFinished);
    emit transferEvent(Started, 0);
}

void PackageDownload::onMetaData()
{
    if (m_sizeAnnounced || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 size = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (status == 200 && size > 0) {
        m_sizeAnnounced = true;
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
    if (m_received + chunk.size() > MAX_BYTES) {
        m_tooLarge = true;
        m_reply->abort();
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
    onReadyRead();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200 && !m_tooLarge;
    reply->deleteLater();
    m_file.close();
    if (status != 200)
        m_received = 0;
    emit transferEvent(ok ? Ended : Failed, 0);
    emit transferEvent(Finished, m_received);
}

} // namespace gui
