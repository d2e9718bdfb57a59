#pragma once

// A real HTTP server on 127.0.0.1 for network tests (cpp-httplib). Header-only: only the test programs
// that include it link cpp-httplib.

#include <httplib.h>

#include "support/DrawFixtures.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

/// Register handlers on `server`, then start(); the server listens on an ephemeral loopback port until the
/// object is destroyed. Every request's path and User-Agent are recorded.
class LoopbackHttp
{
public:
    httplib::Server server;
    /// Answers go out as they are unless this is set: the server would otherwise compress every text page
    /// with brotli, which costs far more time than the program under test spends on the page.
    std::atomic<bool> compressAnswers{false};

    LoopbackHttp() = default;
    ~LoopbackHttp() { stop(); }
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    void start()
    {
        // Recorded before the answer goes out, so a client that has its reply sees its request listed.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(m_mutex);
            m_paths << QString::fromStdString(req.path);
            m_agents << QString::fromStdString(req.get_header_value("User-Agent"));
            // The server compresses when the client accepts it; the request object is the server's own.
            if (!compressAnswers)
                const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // Headers and body leave in separate writes; without this each answer waits for a delayed ACK.
        server.set_tcp_nodelay(true);
        m_port = server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { server.listen_after_bind(); });
    }

    void stop()
    {
        if (m_thread.joinable()) {
            server.stop();
            m_thread.join();
        }
    }

    /// "http://127.0.0.1:<port>"
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    QStringList paths() const
    {
        std::lock_guard lock(m_mutex);
        return m_paths;
    }
    QStringList userAgents() const
    {
        std::lock_guard lock(m_mutex);
        return m_agents;
    }

    /// Serves `body` (bytes) at `path` with status 200.
    void serve(const std::string& path, std::string body, const char* type = "text/html")
    {
        server.Get(path, [body = std::move(body), type](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type);
        });
    }

    /// Serves every draw of `draws` at its results page (resultsPagePath), each a real GB2312 page
    /// (resultsPageOf); other results pages answer 404.
    void serveResultsPages(const QList<draws::DrawRecord>& draws)
    {
        auto pages = std::make_shared<std::map<std::string, std::string>>();
        for (const auto& d : draws)
            (*pages)[resultsPagePath(d.qihao).toStdString()] = resultsPageOf(d).toStdString();
        server.Get(R"(/shtml/ssq/\d+\.shtml)", [pages](const httplib::Request& req, httplib::Response& res) {
            const auto found = pages->find(req.path);
            if (found == pages->end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "text/html");
        });
    }

private:
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QStringList m_paths;
    QStringList m_agents;
};

} // namespace testsupport
