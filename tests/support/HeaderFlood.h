#pragma once

// A server on 127.0.0.1 whose answers never finish their header: after the status line it sends header
// bytes without end, a piece every few milliseconds, so no idle timeout ever trips. Plain sockets, so the
// benchmarks can use it too. Header-only.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class HeaderFlood
{
public:
    enum class Kind
    {
        ManyLines, ///< "X-Flood-N: …" lines, one after another
        OneLine,   ///< one field whose value never ends
    };

    /// Listens at once; every connection is answered with the flood until the object is destroyed.
    explicit HeaderFlood(Kind kind, int pauseMs = 5) : m_kind(kind), m_pauseMs(pauseMs)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~HeaderFlood()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    HeaderFlood(const HeaderFlood&) = delete;
    HeaderFlood& operator=(const HeaderFlood&) = delete;

    /// "http://127.0.0.1:<port>"; the port is 0 when the socket could not be set up.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    int port() const { return m_port; }
    /// Header bytes sent so far, over all connections.
    long long bytesSent() const { return m_sent.load(); }

private:
    void serve()
    {
        struct Client
        {
            int socket;
            bool started = false;
        };
        std::vector<Client> clients;
        long long line = 0;
        // Paced: a small piece every pause. Unpaced: a larger piece whenever the socket takes one.
        const int lines = m_pauseMs > 0 ? 16 : 256;
        while (!m_stop) {
            std::vector<pollfd> ready{{m_listener, POLLIN, 0}};
            for (const auto& c : clients)
                ready.push_back({c.socket, POLLOUT, 0});
            if (::poll(ready.data(), ready.size(), 20) <= 0)
                continue;
            for (size_t i = 0; i < clients.size(); ++i) {
                if (!(ready[i + 1].revents & (POLLOUT | POLLERR | POLLHUP)))
                    continue;
                std::string piece;
                if (!clients[i].started) {
                    clients[i].started = true;
                    piece = m_kind == Kind::OneLine ? "HTTP/1.1 200 OK\r\nX-Flood: " : "HTTP/1.1 200 OK\r\n";
                }
                for (int k = 0; k < lines; ++k)
                    piece += m_kind == Kind::OneLine
                                 ? std::string(64, 'x')
                                 : "X-Flood-" + std::to_string(line++) + ": " + std::string(48, 'x') + "\r\n";
                const ssize_t sent = ::send(clients[i].socket, piece.data(), piece.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0)
                    m_sent += sent;
                else if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    ::close(clients[i].socket);
                    clients[i].socket = -1; // the program gave up: dropped below
                }
            }
            std::erase_if(clients, [](const Client& c) { return c.socket < 0; });
            if (ready[0].revents & POLLIN) {
                const int client = ::accept(m_listener, nullptr, nullptr);
                if (client >= 0)
                    clients.push_back({client});
            }
            if (m_pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
        }
        for (const auto& c : clients)
            ::close(c.socket);
    }

    Kind m_kind;
    int m_pauseMs;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_sent{0};
    std::thread m_thread;
};

} // namespace testsupport
