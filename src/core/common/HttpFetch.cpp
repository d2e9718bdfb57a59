#include "core/common/HttpFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace common {

HttpReply httpGet(QNetworkAccessManager& manager, const QUrl& url, const HttpHeaders& headers, int timeoutMs,
                  const std::atomic<bool>* cancel)
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(timeoutMs);

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer cancelPoll;
    if (cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, reply.get(), [&] {
            if (cancel->load())
                reply->abort();
        });
        cancelPoll.start(50);
    }
    if (!reply->isFinished())
        loop.exec();
    cancelPoll.stop();

    HttpReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError || result.status != 0)
        result.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError && result.status == 200)
        result.status = 0; // cut off midway: a partial body is no answer
    return result;
}

} // namespace common
