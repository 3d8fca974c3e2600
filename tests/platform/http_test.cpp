#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Http.h"
#include "platform/Json.h"

using namespace platform;

namespace {

// A loopback HTTP server that answers one connection at a time with what `respond` returns
// for the request text; an empty answer closes the connection without one.
class LoopbackServer {
 public:
  using Responder = std::function<std::string(const std::string& request, const std::atomic<bool>& stopping)>;

  explicit LoopbackServer(Responder respond) : respond_(std::move(respond)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 4) != 0) {
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
      return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~LoopbackServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  std::string lastRequest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRequest_;
  }

 private:
  Responder respond_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::string lastRequest_;

  static bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }

  void serve() {
    while (!stopping_) {
      if (!readable(fd_, 50)) continue;
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buf[4096];
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      // Stop reading at the end of the head, or at once for something that is not HTTP (TLS).
      while (request.find("\r\n\r\n") == std::string::npos && (request.empty() || request[0] == 'G') &&
             std::chrono::steady_clock::now() < deadline && !stopping_) {
        if (!readable(client, 50)) continue;
        ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        lastRequest_ = request;
      }
      std::string answer = respond_(request, stopping_);
      for (std::size_t sent = 0; sent < answer.size();) {
        ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }
};

std::string answer(int status, const std::string& body, bool withLength = true, const std::string& extra = "") {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra;
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

std::string routes(const std::string& request, const std::atomic<bool>& stopping) {
  auto is = [&](const char* path) { return request.rfind(std::string("GET ") + path + " ", 0) == 0; };
  if (is("/version.json")) return answer(200, "\"1.0.7\"");
  if (is("/big")) return answer(200, std::string(100000, 'x'));
  if (is("/big-unsized")) return answer(200, std::string(100000, 'x'), false);
  if (is("/slow")) {
    for (int k = 0; k < 40 && !stopping; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return answer(200, "late");
  }
  if (is("/to-file")) return answer(302, "", true, "Location: file:///etc/hostname\r\n");
  if (is("/to-version")) return answer(302, "", true, "Location: /version.json\r\n");
  return answer(404, "no such thing");
}

}  // namespace

TEST(Http, GetSendsHeadersAndReturnsTheBody) {
  LoopbackServer server(routes);
  HttpRequest request;
  request.url = server.url("/version.json");
  request.headers["Content-Type"] = "application/json";
  HttpResponse r = Http::getNow(request);
  EXPECT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "\"1.0.7\"");
  EXPECT_NE(server.lastRequest().find("\r\nContent-Type: application/json\r\n"), std::string::npos) << server.lastRequest();

  request.url = server.url("/to-version");
  r = Http::getNow(request);
  EXPECT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.body, "\"1.0.7\"");
}

TEST(Http, FailuresComeBackAsErrors) {
  LoopbackServer server(routes);
  struct Case {
    std::string what;
    HttpRequest request;
    int error;  // 0: any error
  };
  auto req = [](std::string url, long timeoutMs = 5000, std::size_t maxBytes = 8 << 20) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeoutMs = timeoutMs;
    r.maxBytes = maxBytes;
    return r;
  };
  HttpRequest injected = req(server.url("/version.json"));
  injected.headers["X-A"] = "1\r\nX-B: 2";
  const std::vector<Case> cases = {
      {"not found", req(server.url("/missing")), 404},
      {"answer over the cap", req(server.url("/big"), 5000, 1000), 0},
      {"unsized answer over the cap", req(server.url("/big-unsized"), 5000, 1000), 0},
      {"no scheme means HTTPS", req("127.0.0.1:" + std::to_string(server.port()) + "/version.json"), 0},
      {"redirect to another scheme", req(server.url("/to-file")), 0},
      {"another scheme", req("file:///etc/hostname"), 0},
      {"header with a line break", injected, 0},
      {"empty address", req(""), 0},
      {"time-out", req(server.url("/slow"), 200), 0},  // last: the server stays busy with it
  };
  for (const auto& c : cases) {
    auto start = std::chrono::steady_clock::now();
    HttpResponse r = Http::getNow(c.request);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_FALSE(r.errorText.empty()) << c.what;
    if (c.error) {
      EXPECT_EQ(r.error, c.error) << c.what;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
    if (c.what.find("cap") != std::string::npos) {
      EXPECT_TRUE(r.body.empty()) << c.what;
    }
  }
}

TEST(Http, GetAnswersOnTheMainQueue) {
  LoopbackServer server(routes);
  TaskQueue queue;
  WorkerPool pool(2);
  Http http(pool, queue);
  std::vector<long> statuses;
  HttpRequest request;
  request.url = server.url("/version.json");
  http.get(request, [&](HttpResponse r) { statuses.push_back(r.status); });
  request.url = server.url("/missing");
  http.get(request, [&](HttpResponse r) { statuses.push_back(r.error); });
  pool.waitIdle();
  EXPECT_TRUE(statuses.empty());  // nothing runs until the main thread drains its queue
  EXPECT_EQ(queue.runPending(), 2u);
  std::sort(statuses.begin(), statuses.end());
  EXPECT_EQ(statuses, (std::vector<long>{200, 404}));
}

TEST(Json, BadTextParsesToNothing) {
  EXPECT_EQ(parseJson("\"1.0.7\"")->get<std::string>(), "1.0.7");
  EXPECT_EQ(parseJson(" 45 ")->get<int>(), 45);
  for (const char* bad : {"", "{", "\"open", "45 x", "[1,]"}) EXPECT_FALSE(parseJson(bad)) << bad;
}
