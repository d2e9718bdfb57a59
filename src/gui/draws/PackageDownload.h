#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace gui {

/// A background download of one file, reported as numbered events:
/// 5 started; 3 size known (bytes, only when announced); 16 progress (bytes so far);
/// then 8 ended normally or 9 failed; last 4 finished with the bytes saved (0 when the server did not
/// answer with the file: no connection, an HTTP error, nothing sent).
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

    explicit PackageDownload(int transferTimeoutMs, QObject* parent = nullptr);

    /// Starts fetching `url` into `savePath` (replaced). A download still running is abandoned.
    void start(const QUrl& url, const QString& savePath);

    qint64 bytesReceived() const { return m_received; }
    bool isRunning() const { return m_reply != nullptr; }

signals:
    void transferEvent(int kind, qint64 value);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();

    int m_timeoutMs;
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    qint64 m_received = 0;
    bool m_sizeAnnounced = false;
    bool m_tooLarge = false;
};

} // namespace gui
