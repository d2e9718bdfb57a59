#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <atomic>

class QNetworkAccessManager;

namespace common {

/// What a GET brought back: the HTTP status (0 when no answer came) and the body as bytes.
struct HttpReply
{
    int status = 0;
    QByteArray body;
};

/// How long a request may go without receiving anything before it is given up.
inline constexpr int HTTP_TRANSFER_TIMEOUT_MS = 30000;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

/// A blocking GET for worker threads: runs a local event loop on the calling thread until the reply has
/// finished, the transfer has been idle for `timeoutMs`, or `cancel` (checked every 50 ms) becomes true.
/// `manager` must live on the calling thread. Redirects are followed.
HttpReply httpGet(QNetworkAccessManager& manager, const QUrl& url, const HttpHeaders& headers = {},
                  int timeoutMs = HTTP_TRANSFER_TIMEOUT_MS, const std::atomic<bool>* cancel = nullptr);

} // namespace common
