/*
 * Runs Http against a small server on the local machine, so headers, redirects, size caps,
 * time-outs and aborts are tested over real sockets. routes picks a canned answer by path, and
 * neverAnswers leaves a request waiting. getNow and perform return the response to their caller,
 * while get works on the WorkerPool and passes its response to a TaskQueue, which has to be
 * drained before the handler runs.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/Http.h"
#include "support/LoopbackHttpServer.h"
#include "platform/Json.h"

using namespace platform;

namespace {

// base() ends in a slash, so the leading one of path is cut. path therefore has to begin with a
// slash.
std::string url(const testsupport::LoopbackHttpServer& server, const std::string& path) {
  return server.base() + path.substr(1);
}

// Without a length, the client learns the end of the body from the closing connection. extra goes
// in as it is, so it must be whole header lines, each with its line break.
std::string answer(int status, const std::string& body, bool withLength = true, const std::string& extra = "") {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra;
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

std::string routes(const std::string& request, const std::atomic<bool>& stopping) {
  // The space after the path makes the match exact: /big does not take requests for /big-unsized.
  auto is = [&](const char* path) { return request.rfind(std::string("GET ") + path + " ", 0) == 0; };
  if (is("/version.json")) return answer(200, "\"1.0.7\"");
  if (is("/big")) return answer(200, std::string(100000, 'x'));
  if (is("/big-unsized")) return answer(200, std::string(100000, 'x'), false);
  if (is("/slow")) {
    // Waits at most 40 * 50 ms = 2 s, and less when the server is stopping.
    for (int k = 0; k < 40 && !stopping; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return answer(200, "late");
  }
  if (is("/to-file")) return answer(302, "", true, "Location: file:///etc/hostname\r\n");
  if (is("/to-version")) return answer(302, "", true, "Location: /version.json\r\n");
  return answer(404, "no such thing");
}

}  // namespace

TEST(Http, GetSendsHeadersAndReturnsTheBody) {
  testsupport::LoopbackHttpServer server(routes);
  HttpRequest request;
  request.url = url(server, "/version.json");
  request.headers["Content-Type"] = "application/json";
  HttpResponse r = Http::getNow(request);
  EXPECT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "\"1.0.7\"");
  // The line breaks on both sides make this match a whole header line and not part of one.
  EXPECT_NE(server.lastRequest().find("\r\nContent-Type: application/json\r\n"), std::string::npos) << server.lastRequest();

  request.url = url(server, "/to-version");
  r = Http::getNow(request);
  EXPECT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.body, "\"1.0.7\"");
}

TEST(Http, FailuresComeBackAsErrors) {
  testsupport::LoopbackHttpServer server(routes);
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
  HttpRequest injected = req(url(server, "/version.json"));
  // Sent as it stands, this value would add a second header, X-B, to the request.
  injected.headers["X-A"] = "1\r\nX-B: 2";
  // The server speaks plain HTTP, so the address without a scheme fails when TLS is tried on it.
  // The unsized answer announces no length, so its cap can only take effect by counting what
  // arrives.
  const std::vector<Case> cases = {
      {"not found", req(url(server, "/missing")), 404},
      {"answer over the cap", req(url(server, "/big"), 5000, 1000), 0},
      {"unsized answer over the cap", req(url(server, "/big-unsized"), 5000, 1000), 0},
      {"no scheme means HTTPS", req("127.0.0.1:" + std::to_string(server.port()) + "/version.json"), 0},
      {"redirect to another scheme", req(url(server, "/to-file")), 0},
      {"another scheme", req("file:///etc/hostname"), 0},
      {"header with a line break", injected, 0},
      {"empty address", req(""), 0},
      {"time-out", req(url(server, "/slow"), 200), 0},  // last: the server stays busy with it
  };
  for (const auto& c : cases) {
    auto start = std::chrono::steady_clock::now();
    HttpResponse r = Http::getNow(c.request);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_FALSE(r.errorText.empty()) << c.what;
    if (c.error) {
      EXPECT_EQ(r.error, c.error) << c.what;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    // The case's name picks this check: those with "cap" in it must not hand back the part
    // received before the cap.
    if (c.what.find("cap") != std::string::npos) {
      EXPECT_TRUE(r.body.empty()) << c.what;
    }
  }
}

TEST(Http, GetAnswersOnTheMainQueue) {
  testsupport::LoopbackHttpServer server(routes);
  TaskQueue queue;
  WorkerPool pool(2);
  Http http(pool, queue);
  std::vector<long> statuses;
  HttpRequest request;
  request.url = url(server, "/version.json");
  http.get(request, [&](HttpResponse r) { statuses.push_back(r.status); });
  request.url = url(server, "/missing");
  http.get(request, [&](HttpResponse r) { statuses.push_back(r.error); });
  // After this both answers are queued. The two workers may finish in either order, hence the sort
  // below; the failed request contributes its error, 404.
  pool.waitIdle();
  EXPECT_TRUE(statuses.empty());  // nothing runs until the main thread drains its queue
  EXPECT_EQ(queue.runPending(), 2u);
  std::sort(statuses.begin(), statuses.end());
  EXPECT_EQ(statuses, (std::vector<long>{200, 404}));
}

TEST(Json, BadTextParsesToNothing) {
  EXPECT_EQ(parseJson("\"1.0.7\"")->get<std::string>(), "1.0.7");
  EXPECT_EQ(parseJson(" 45 ")->get<int>(), 45);
  // "45 x" starts with a valid number, so this also shows that text after the value is refused.
  for (const char* bad : {"", "{", "\"open", "45 x", "[1,]"}) EXPECT_FALSE(parseJson(bad)) << bad;
}

namespace {
bool waitFor(const std::function<bool()>& condition) {
  // Gives up after 500 * 10 ms = 5 s. The condition is asked once more at the end, so the result
  // is current.
  for (int i = 0; i < 500 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return condition();
}
}  // namespace

TEST(Http, AnAbortEndsTransfersUnderWayAndRefusesNewOnes) {
  testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::neverAnswers);
  TaskQueue queue;
  WorkerPool pool(2);
  Http http(pool, queue);
  std::vector<HttpResponse> answers;
  HttpRequest request;
  request.url = url(server, "/version.json");
  request.timeoutMs = 60000;
  http.get(request, [&](HttpResponse r) { answers.push_back(std::move(r)); });
  // The abort is meant to hit a transfer under way, so the server must have the request first.
  ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));

  const auto start = std::chrono::steady_clock::now();
  http.abortTransfers();
  pool.waitIdle();
  // Generous: without the abort the transfer would run for its whole minute.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // A refused get still calls its handler through the queue, so each call gets one answer. perform
  // returns its failure directly, which is why two tasks are queued below and not three.
  http.get(request, [&](HttpResponse r) { answers.push_back(std::move(r)); });
  EXPECT_FALSE(http.perform(request).ok());
  pool.waitIdle();
  EXPECT_EQ(queue.runPending(), 2u);
  ASSERT_EQ(answers.size(), 2u);
  for (const auto& r : answers) {
    EXPECT_EQ(r.error, CURLE_ABORTED_BY_CALLBACK) << r.errorText;
    EXPECT_TRUE(r.body.empty());
  }
  EXPECT_EQ(server.requests().size(), 1u) << "nothing is sent once aborted";
}

TEST(Http, AnAnswerThatDoesNotComeIsGivenUpByTheLowSpeedLimit) {
  testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::neverAnswers);
  HttpRequest request;
  request.url = url(server, "/version.json");
  request.timeoutMs = 60000;
  request.lowSpeedSeconds = 1;
  const auto start = std::chrono::steady_clock::now();
  HttpResponse r = Http::getNow(request);
  // libcurl reports a transfer that is too slow and a spent time-out with the same code. Only the
  // elapsed time, under 10 s against a time-out of 60 s, tells which limit ended it.
  EXPECT_EQ(r.error, CURLE_OPERATION_TIMEDOUT) << r.errorText;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}
