#include "core/common/HttpFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace common {

bool isRedirectAllowed(const QUrl& from, const QUrl& to, bool otherHosts)
{
    const QString scheme = to.scheme().toLower();
    if (!to.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) || to.host().isEmpty())
        return false;
    if (otherHosts)
        return true;
    const auto port = [](const QUrl& u) { return u.port(u.scheme().toLower() == QStringLiteral("https") ? 443 : 80); };
    return to.host().compare(from.host(), Qt::CaseInsensitive) == 0 && port(to) == port(from);
}

HttpReply httpGet(QNetworkAccessManager& manager, const QUrl& url, const HttpHeaders& headers, const HttpLimits& limits,
                  const std::atomic<bool>* cancel)
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(limits.idleTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // Qt's own count is one above ours, so the refusal of one too many is always ours (and says where to).
    request.setMaximumRedirectsAllowed(limits.maxRedirects + 1);

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    HttpOutcome stopped = HttpOutcome::Answered;
    bool aborted = false;
    const auto abortWith = [&](HttpOutcome why) {
        if (!aborted)
            stopped = why;
        aborted = true;
        reply->abort();
    };

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    int redirects = 0;
    QUrl current = url;
    QUrl refusedRedirect;
    int redirectStatus = 0;
    QObject::connect(reply.get(), &QNetworkReply::redirected, reply.get(), [&](const QUrl& target) {
        const QUrl next = current.resolved(target);
        if (++redirects > limits.maxRedirects || !isRedirectAllowed(current, next, limits.redirectsToOtherHosts)) {
            refusedRedirect = next;
            redirectStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (redirectStatus == 0)
                redirectStatus = 302;
            abortWith(HttpOutcome::Answered);
            return;
        }
        current = next;
        emit reply->redirectAllowed();
    });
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
    if (aborted && stopped != HttpOutcome::Answered) {
        result.outcome = stopped;
        return result;
    }
    if (!refusedRedirect.isEmpty() || redirectStatus != 0) {
        result.status = redirectStatus;
        result.refusedRedirect = refusedRedirect;
        result.outcome = HttpOutcome::Answered;
        return result;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An HTTP error status is still an answer; anything cut off midway is not.
    const auto error = reply->error();
    const bool whole = error == QNetworkReply::NoError || (status != 0 && error >= QNetworkReply::ContentAccessDenied &&
                                                           error <= QNetworkReply::UnknownServerError);
    if (!whole) {
        const bool dropped = status != 0 || error == QNetworkReply::RemoteHostClosedError ||
                             error == QNetworkReply::ProtocolFailure || error == QNetworkReply::ProtocolUnknownError;
        result.outcome = dropped ? HttpOutcome::Dropped : HttpOutcome::NoAnswer;
        return result;
    }
    if (status == 0)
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
