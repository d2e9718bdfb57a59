#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <functional>

#include "core/common/TaskControl.h"

namespace draws {

/// A background download of one file, reported as numbered events:
/// 5 started; 3 size known (bytes, only when announced); 16 progress (bytes so far);
/// then 8 ended normally or 9 failed; last 4 finished with the bytes saved (0 when the server did not
/// answer with the file: no connection, an HTTP error, nothing sent, a limit reached).
///
/// Besides the idle timeout (no byte for the transfer timeout, 30 s), the whole transfer has a deadline:
/// DEADLINE_BASE_MS plus the time the announced size (else the bytes received so far) takes at
/// MIN_RATE_BYTES_PER_S, but never more than MAX_DEADLINE_MS, so a server that announces a huge file and
/// trickles a byte now and then cannot hold it. The body may not grow past MAX_BYTES. Redirects are
/// followed up to MAX_REDIRECTS times, to http(s) addresses on any host (download sites hand files out
/// from other hosts; the package is checked anyway).
class PackageDownload : public QObject
{
    Q_OBJECT

public:
    enum Event
    {
        SizeKnown = 3,
        Finished = 4,
        Started = 5,
        Ended = 8,
        Failed = 9,
        Progress = 16,
    };

    /// A download that grows past this is cut off and reported as failed.
    static constexpr qint64 MAX_BYTES = 512LL * 1024 * 1024;
    static constexpr int DEADLINE_BASE_MS = 30000;
    static constexpr qint64 MIN_RATE_BYTES_PER_S = 32 * 1024;
    static constexpr int MAX_DEADLINE_MS = 10 * 60 * 1000;
    static constexpr int MAX_REDIRECTS = 3;

    explicit PackageDownload(int transferTimeoutMs, QObject* parent = nullptr);

    /// Starts fetching `url` into `savePath` (replaced). A download still running is abandoned.
    void start(const QUrl& url, const QString& savePath);

    /// Gives the download `deadlineBaseMs` before the size-dependent part of its deadline, and at most
    /// `maxDeadlineMs` in all (tests).
    void setDeadlineBaseMs(int deadlineBaseMs) { m_deadlineBaseMs = deadlineBaseMs; }
    void setMaxDeadlineMs(int maxDeadlineMs) { m_maxDeadlineMs = maxDeadlineMs; }

    qint64 bytesReceived() const { return m_received; }
    bool isRunning() const { return m_reply != nullptr; }
    /// Why the last download failed, fit for the user; empty after a whole download.
    const QString& failure() const { return m_failure; }

    /// What a blocking download (fetch) brought.
    struct Fetched
    {
        qint64 saved = 0;     ///< event 4's value: the bytes saved, 0 when nothing usable came
        qint64 announced = 0; ///< the size the server announced, 0 when it announced none
        bool cancelled = false;
        QString failure; ///< why the download did not end normally; empty when it did
        /// The whole announced file arrived.
        bool whole() const { return announced > 0 && saved == announced; }
    };
    struct FetchLimits
    {
        int transferTimeoutMs = 30000;
        int deadlineBaseMs = DEADLINE_BASE_MS;
        int maxDeadlineMs = MAX_DEADLINE_MS;
    };

    /// A blocking download for a thread of its own or the command line: runs `start` in a local event loop
    /// until event 4. Progress goes to `control` (bytes of the announced size) and every event to `onEvent`;
    /// a stop asked through `control` cuts the transfer off within a few milliseconds (cancelled is set).
    static Fetched fetch(const QUrl& url, const QString& savePath, const common::TaskControl& control,
                         FetchLimits limits, const std::function<void(int, qint64)>& onEvent = {});
    /// fetch() with the default limits, reporting nowhere.
    static Fetched fetch(const QUrl& url, const QString& savePath);

signals:
    void transferEvent(int kind, qint64 value);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void get(const QUrl& url);
    /// Follows a redirect answer with a new request; false when `reply` is no redirect or the redirect is
    /// refused (failure() then says why).
    bool followRedirect(QNetworkReply* reply, int status);
    void checkDeadline();
    void cutOff(const QString& why);

    int m_timeoutMs;
    int m_deadlineBaseMs = DEADLINE_BASE_MS;
    int m_maxDeadlineMs = MAX_DEADLINE_MS;
    int m_redirects = 0;
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QUrl m_url; ///< the address now asked, after the redirects followed
    QElapsedTimer m_clock;
    QTimer m_deadlineTimer;
    qint64 m_received = 0;
    qint64 m_announced = 0;
    bool m_sizeAnnounced = false;
    QString m_failure;
};

} // namespace draws
