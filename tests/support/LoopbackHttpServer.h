#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: a thread that answers each GET from a table of
// canned answers by path (404 for any other path), or with whole answers that a test writes
// itself (redirects, answers without a length, slow answers). Header-only; each connection is answered
// on a thread of its own, so a slow answer holds up no other.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    int delayMs = 0;  // waits this long before answering (time-out tests)
    std::string contentType = "application/json";
  };

  // Writes the whole answer (status line, head and body) for a request's text; it may wait, and
  // should stop waiting once `stopping` is set.
  using Responder = std::function<std::string(const std::string& request, const std::atomic<bool>& stopping)>;

  explicit LoopbackHttpServer(Responder responder = {}) : responder_(std::move(responder)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0) {
      return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackHttpServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    for (auto& t : clients_) t.join();
    if (fd_ >= 0) ::close(fd_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // A responder that accepts every request and never answers, until the server stops.
  static std::string neverAnswers(const std::string&, const std::atomic<bool>& stopping) {
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return "";
  }

  bool listening() const { return port_ != 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/" followed by path (without its leading '/').
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  void set(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(answer);
  }
  // The head of every request received, in order.
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  std::string lastRequest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.empty() ? std::string() : requests_.back();
  }

 private:
  static bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }

  void serve() {
    while (!stopping_) {
      if (!readable(fd_, 20)) continue;
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      clients_.emplace_back([this, client] { respond(client); });
    }
  }

  void respond(int client) {
    std::string request;
    char buf[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Stops at the end of the head, or at once for something that is not HTTP (a TLS hello).
    while (request.find("\r\n\r\n") == std::string::npos && (request.empty() || request[0] == 'G') &&
           std::chrono::steady_clock::now() < deadline && !stopping_) {
      if (!readable(client, 20)) continue;
      ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    if (responder_) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      send(client, responder_(request, stopping_));
      return;
    }
    Answer reply{404, "not here", 0, "text/plain"};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      std::string path;
      if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);
      auto it = answers_.find(path);
      if (it != answers_.end()) reply = it->second;
    }
    for (int waited = 0; waited < reply.delayMs && !stopping_; waited += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    send(client, "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\nContent-Type: " +
                     reply.contentType + "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" +
                     reply.body);
  }

  static void send(int client, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
      ssize_t n = ::send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(client);
  }

  Responder responder_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::vector<std::thread> clients_;  // touched by the accepting thread only, then joined
  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> requests_;
};

}  // namespace testsupport
