#include "core/common/HttpFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace common {

HttpReply httpGet(QNetworkAccessManager& manager, const QUrl& url, const HttpHeaders& headers, const HttpLimits& limits,
                  const std::atomic<bool>* cancel)
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(limits.idleTimeoutMs);

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    HttpOutcome stopped = HttpOutcome::Answered;
    const auto abortWith = [&](HttpOutcome why) {
        if (stopped == HttpOutcome::Answered)
            stopped = why;
        reply->abort();
    };

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // An announced length over the limit is refused before the body comes; a body without one is
    // counted as it arrives.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&](qint64 received, qint64 total) {
        if (received > limits.maxBytes || total > limits.maxBytes)
            abortWith(HttpOutcome::TooLarge);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] { abortWith(HttpOutcome::Deadline); });
    deadline.start(limits.deadlineMs);
    QTimer cancelPoll;
    if (cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, reply.get(), [&] {
            if (cancel->load())
                abortWith(HttpOutcome::Cancelled);
        });
        cancelPoll.start(50);
    }
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    cancelPoll.stop();

    HttpReply result;
    if (stopped != HttpOutcome::Answered) {
        result.outcome = stopped;
        return result;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An HTTP error status is still an answer; anything cut off midway is not.
    const bool whole = reply->error() == QNetworkReply::NoError ||
                       (status != 0 && reply->error() >= QNetworkReply::ContentAccessDenied &&
                        reply->error() <= QNetworkReply::UnknownServerError);
    if (!whole || status == 0)
        return result;
    result.body = reply->read(limits.maxBytes + 1);
    if (result.body.size() > limits.maxBytes) {
        result.body.clear();
        result.outcome = HttpOutcome::TooLarge;
        return result;
    }
    result.status = status;
    result.outcome = HttpOutcome::Answered;
    return result;
}

} // namespace common
