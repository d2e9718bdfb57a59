#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <atomic>

class QNetworkAccessManager;

namespace common {

/// How a GET ended.
enum class HttpOutcome
{
    Answered,  ///< the server sent a whole answer (any status)
    NoAnswer,  ///< no connection, or no byte of an answer before the idle timeout
    Dropped,   ///< the server closed the connection, or it broke, before the answer was whole
    Deadline,  ///< the whole request took longer than its deadline
    TooLarge,  ///< the body grew past its limit
    Cancelled, ///< the caller's cancel flag was raised
};

/// What a GET brought back: the HTTP status (0 unless a whole answer came) and the body as bytes. A
/// redirect that is not followed (no Location, not to an http(s) page allowed by the limits, one too many)
/// is an answer too: its 3xx status, with the address it pointed to in `refusedRedirect`.
struct HttpReply
{
    int status = 0;
    QByteArray body;
    HttpOutcome outcome = HttpOutcome::NoAnswer;
    QUrl refusedRedirect;
};

/// How long a request may go without receiving anything before it is given up.
inline constexpr int HTTP_TRANSFER_TIMEOUT_MS = 30000;
/// How long one small request (a results page, the version file) may take from start to end.
inline constexpr int HTTP_DEADLINE_MS = 30000;
/// Largest results page read.
inline constexpr qint64 RESULTS_PAGE_LIMIT_BYTES = 1024 * 1024;
/// Largest version file read.
inline constexpr qint64 VERSION_FILE_LIMIT_BYTES = 4096;

/// Bounds of one request. A server that trickles a byte now and then never trips the idle timeout, so
/// every request also has a deadline for the whole exchange, and every body a size limit.
struct HttpLimits
{
    int idleTimeoutMs = HTTP_TRANSFER_TIMEOUT_MS;
    int deadlineMs = HTTP_DEADLINE_MS;
    qint64 maxBytes = RESULTS_PAGE_LIMIT_BYTES;
    int maxRedirects = 3;
    bool redirectsToOtherHosts = false; ///< false: only to http(s) pages on the asked host and port
};

/// Whether a request to `from` may follow a redirect to `to`: an http or https address, and on the same
/// host and port unless `otherHosts`.
bool isRedirectAllowed(const QUrl& from, const QUrl& to, bool otherHosts);

/// True for the statuses that redirect a GET: 301, 302, 303, 307, 308.
bool isRedirectStatus(int status);

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

/// A blocking GET for worker threads: runs a local event loop on the calling thread until the reply has
/// finished, a limit of `limits` is reached, or `cancel` (checked every 50 ms) becomes true. Only an
/// Answered reply carries a status and a body. `manager` must live on the calling thread. Redirects are
/// followed up to `limits.maxRedirects` and only where isRedirectAllowed says so.
HttpReply httpGet(QNetworkAccessManager& manager, const QUrl& url, const HttpHeaders& headers = {},
                  const HttpLimits& limits = {}, const std::atomic<bool>* cancel = nullptr);

} // namespace common
