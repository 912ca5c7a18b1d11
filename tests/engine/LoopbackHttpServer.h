/*
 * Runs one background thread that takes a connection, reads the request head, sends a whole reply
 * and closes, then takes the next. The port is known once the constructor returns, so Url() can be
 * used straight away. The two threads share the stop flag, guarded by the mutex and signalled by
 * the condition variable, and an atomic request count; the routes do not change after
 * construction. Teardown raises the flag and joins the thread before the listening socket is
 * closed.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for tests of web fetches: picks a free port, answers
// each path from a table, and stops (closing its socket, waking slow answers) when the
// object goes. One connection at a time is plenty for a test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testing_http {

struct Reply {
    int status = 200;
    std::string body;
    double delaySeconds = 0;  // wait before answering (a slow server)
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
        KeepLoopbackOffProxies();
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, in the body: the thread uses the socket and members declared after
        // thread_, which must all exist by now.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        {
            // Set under the lock so that a delayed answer cannot check stop_, miss the notify and
            // then sleep on.
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_.load(); }

private:
    // A proxy set in the environment must not take requests meant for this machine.
    static void KeepLoopbackOffProxies() {
        for (const char* var : {"no_proxy", "NO_PROXY"}) {
            const char* now = std::getenv(var);
            std::string v = now ? now : "";
            if (v.find("127.0.0.1") != std::string::npos) continue;
            ::setenv(var, (v.empty() ? std::string() : v + ",").append("127.0.0.1").c_str(), 1);
        }
    }

    void Serve() {
        while (!Stopping()) {
            // The 50 ms limit brings the loop back to Stopping() when nobody connects.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            Answer(c);
            ::close(c);
        }
    }
    bool Stopping() {
        std::lock_guard<std::mutex> l(m_);
        return stop_;
    }
    void Answer(int c) {
        std::string req;
        char buf[2048];
        while (req.find("\r\n\r\n") == std::string::npos && req.size() < 65536) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            req.append(buf, static_cast<std::size_t>(n));
        }
        // Counted once the head has been read, so unknown paths and answers cut short by a stop
        // count too.
        ++requests_;
        // For "GET /a HTTP/1.0", sp1 is 3 and sp2 is 6, so the path is the 2 characters from index
        // 4, "/a". A query string stays part of it and has to be in the table's key.
        const auto sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
        const std::string path = sp1 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
        auto it = routes_.find(path);
        Reply r = it == routes_.end() ? Reply{404, "not here"} : it->second;
        if (r.delaySeconds > 0) {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait_for(l, std::chrono::duration<double>(r.delaySeconds), [this] { return stop_; });
            if (stop_) return;
        }
        std::string out = "HTTP/1.0 " + std::to_string(r.status) + (r.status == 200 ? " OK" : " Error") +
                          "\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
        std::size_t sent = 0;
        while (sent < out.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a client
            // that has hung up an error return, not a SIGPIPE that would end the test run.
            const ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    std::map<std::string, Reply> routes_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::atomic<int> requests_{0};
};

}  // namespace testing_http
