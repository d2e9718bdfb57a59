#include "core/app/AppInfo.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QtEndian>

namespace app {

namespace {

QString serverPath(const QString& systemDir)
{
    return withTrailingSlash(systemDir) + QStringLiteral("qingyussq");
}

} // namespace

QString runningVersion()
{
    return QStringLiteral(YAOLAN_VERSION_TEXT);
}

AppInfo::AppInfo(AppPaths paths)
    : m_paths(std::move(paths)), m_runningVersion(app::runningVersion()),
      m_lockFile(m_paths.systemDir + QStringLiteral("DavArozodo.txt"))
{
}

AppInfo::~AppInfo()
{
    releaseInstanceLock();
}

bool AppInfo::acquireInstanceLock()
{
    if (holdsInstanceLock())
        return true;
    auto lock = std::make_unique<QLockFile>(m_lockFile);
    // Stale detection by process: a lock whose owner is gone is removed by tryLock; a live owner is never stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

bool AppInfo::holdsInstanceLock() const
{
    return m_lock && m_lock->isLocked();
}

bool AppInfo::publishMainWindow(quint32 handle)
{
    if (!holdsInstanceLock())
        return false;
    m_handle = handle;
    if (!m_server) {
        const QString path = serverPath(m_paths.systemDir);
        // Only the lock holder gets here, so a socket left behind is a crashed copy's.
        QLocalServer::removeServer(path);
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
            while (QLocalSocket* socket = m_server->nextPendingConnection()) {
                char bytes[4];
                qToLittleEndian<quint32>(m_handle, bytes);
                socket->write(bytes, 4);
                socket->flush();
                socket->disconnectFromServer();
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        if (!m_server->listen(path)) {
            m_server.reset();
            return false;
        }
    }
    return true;
}

void AppInfo::releaseInstanceLock()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

quint32 AppInfo::readPublishedHandle(const QString& systemDir, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverPath(systemDir));
    if (!socket.waitForConnected(timeoutMs))
        return 0;
    QByteArray data;
    for (;;) {
        data += socket.readAll();
        if (data.size() >= 4 || !socket.waitForReadyRead(timeoutMs))
            break;
    }
    data += socket.readAll();
    if (data.size() < 4)
        return 0;
    return qFromLittleEndian<quint32>(data.constData());
}

} // namespace app
