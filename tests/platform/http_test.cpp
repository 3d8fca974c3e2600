/*
 * Checks HTTP transfers, file links and JSON parsing against real sockets and real files. The
 * routes function answers requests on a loopback server by path, and tests that need a silent peer
 * use a server that never answers. One-shot transfers return their response directly, while those
 * started through an Http object run on a worker pool and deliver their callbacks only when the
 * test drains the task queue. Those tests therefore wait for the pool to go idle before they drain
 * the queue and look at the results.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/Http.h"
#include "support/LoopbackHttpServer.h"
#include "platform/Json.h"

using namespace platform;

namespace {

// Drops the path's leading slash because base() supplies one. The path must not be empty, since
// substr(1) would throw.
std::string url(const testsupport::LoopbackHttpServer& server, const std::string& path) {
  return server.base() + path.substr(1);
}

// Builds a raw response. Each header line in extra must end with its own CRLF, because the blank
// line that closes the head follows directly. Without a length, only the closing connection marks
// the end of the body.
std::string answer(int status, const std::string& body, bool withLength = true, const std::string& extra = "") {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra;
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

std::string routes(const std::string& request, const std::atomic<bool>& stopping) {
  // The space after the path makes the match exact, so a request for /big-unsized is not taken for
  // /big.
  auto is = [&](const char* path) { return request.rfind(std::string("GET ") + path + " ", 0) == 0; };
  if (is("/version.json")) return answer(200, "\"1.0.7\"");
  if (is("/big")) return answer(200, std::string(100000, 'x'));
  if (is("/big-unsized")) return answer(200, std::string(100000, 'x'), false);
  if (is("/slow")) {
    // Sleeps for up to 40 x 50 ms = 2 s, far past the 200 ms time-out of the request that asks for
    // it. Checking the flag between short sleeps lets the server stop without sitting out the
    // rest.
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
  // The CRLF on both sides makes this match a whole header line rather than part of another one.
  EXPECT_NE(server.lastRequest().find("\r\nContent-Type: application/json\r\n"), std::string::npos) << server.lastRequest();

  // The redirect answer itself has an empty body, so getting the version text back proves that the
  // redirect was followed.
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
  // Sent as it stands, this value would end the X-A line and add a second header, X-B.
  injected.headers["X-A"] = "1\r\nX-B: 2";
  // Both oversized answers carry 100000 bytes against a cap of 1000. The first announces its
  // length, but the second can only be measured as it arrives. The address without a scheme
  // reaches a server that speaks plain HTTP, so an HTTPS attempt there has to fail.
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
    // Only the 404 case pins the number, which shows that an HTTP failure status becomes the error
    // code.
    if (c.error) {
      EXPECT_EQ(r.error, c.error) << c.what;
    }
    // The bound equals the default 5000 ms time-out, so a case that fails merely by running out
    // its time does not pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    // Picks the two size cases by the word "cap" in their labels; rewording a label would silently
    // drop this check.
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
  // Both transfers must be finished here, or the empty list below would prove nothing and the
  // queue might not yet hold its two callbacks.
  pool.waitIdle();
  EXPECT_TRUE(statuses.empty());  // nothing runs until the main thread drains its queue
  EXPECT_EQ(queue.runPending(), 2u);
  // Two workers may finish in either order, so the results are sorted before comparing.
  std::sort(statuses.begin(), statuses.end());
  EXPECT_EQ(statuses, (std::vector<long>{200, 404}));
}

// File links are read apart from Http (which refuses them): the file's bytes within the same
// size cap, or an error with curl's number.
TEST(Http, FileLinksReadLocalFilesOrFailWithANumber) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("nitzi-file-link-" + std::to_string(::getpid()));
  fs::create_directories(dir / "a folder");
  // The explicit length of 9 keeps the zero byte and the text behind it; a plain C string would
  // stop after four bytes.
  std::ofstream(dir / "a folder" / "pic 5.png", std::ios::binary) << std::string("\x89PNG\0data", 9);
  std::ofstream(dir / "big.bin", std::ios::binary) << std::string(5000, 'x');
  const std::string base = "file://" + dir.generic_string();
  struct Case {
    std::string url;
    std::size_t maxBytes;
    int error;  // 0: read
  };
  // The cap is inclusive: 5000 bytes pass at 5000 and fail at 4999. A scheme in capitals and the
  // host localhost are accepted, while another host, a cut-off escape, an encoded zero byte or a
  // query makes the link malformed.
  const std::vector<Case> cases = {
      {base + "/a%20folder/pic%205.png", 1000, 0},
      {"FILE://localhost" + dir.generic_string() + "/a%20folder/pic%205.png", 1000, 0},
      {base + "/big.bin", 5000, 0},
      {base + "/big.bin", 4999, CURLE_FILESIZE_EXCEEDED},
      {base + "/missing.png", 1000, CURLE_FILE_COULDNT_READ_FILE},
      {base + "/a%20folder", 1000, CURLE_FILE_COULDNT_READ_FILE},
      {"file://relative/pic.png", 1000, CURLE_URL_MALFORMAT},
      {base + "/a%2", 1000, CURLE_URL_MALFORMAT},
      {base + "/a%00b", 1000, CURLE_URL_MALFORMAT},
      {base + "/big.bin?x=1", 1000, CURLE_URL_MALFORMAT},
      {"http://127.0.0.1:9/pic.png", 1000, CURLE_URL_MALFORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " within " + std::to_string(c.maxBytes));
    HttpRequest request;
    request.url = c.url;
    request.maxBytes = c.maxBytes;
    // Malformed file links must still be recognised as file links; only the http address is not
    // one.
    EXPECT_EQ(isFileLink(c.url), c.url.rfind("http", 0) != 0);
    const HttpResponse r = readFileLink(request);
    EXPECT_EQ(r.error, c.error) << r.errorText;
    if (c.error) {
      EXPECT_TRUE(r.body.empty());
      EXPECT_FALSE(r.errorText.empty());
    } else {
      EXPECT_EQ(r.body.size(), c.url.find("big") != std::string::npos ? 5000u : 9u);
    }
  }
  HttpRequest picture;
  picture.url = base + "/a%20folder/pic%205.png";
  EXPECT_EQ(readFileLink(picture).body, std::string("\x89PNG\0data", 9));
  fs::remove_all(dir);
}

TEST(Json, BadTextParsesToNothing) {
  EXPECT_EQ(parseJson("\"1.0.7\"")->get<std::string>(), "1.0.7");
  EXPECT_EQ(parseJson(" 45 ")->get<int>(), 45);
  // Spaces around a value are accepted above, but other text after it is not, as "45 x" shows.
  for (const char* bad : {"", "{", "\"open", "45 x", "[1,]"}) EXPECT_FALSE(parseJson(bad)) << bad;
}

namespace {
// Polls for about 500 x 10 ms = 5 s. The condition is called once more at the end, so it must bear
// repeated calls.
bool waitFor(const std::function<bool()>& condition) {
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
  // Waits until the server has the request, so that the abort hits a transfer under way and not
  // one still waiting for a worker.
  ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));

  const auto start = std::chrono::steady_clock::now();
  http.abortTransfers();
  pool.waitIdle();
  // Generous: without the abort the transfer would run for its whole minute.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  http.get(request, [&](HttpResponse r) { answers.push_back(std::move(r)); });
  EXPECT_FALSE(http.perform(request).ok());
  pool.waitIdle();
  // One callback is for the aborted transfer and one for the refused get; perform hands its
  // response straight back and queues nothing.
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
  EXPECT_EQ(r.error, CURLE_OPERATION_TIMEDOUT) << r.errorText;
  // Curl reports the low-speed limit and the overall time-out with the same code, so only the
  // elapsed time shows that the 1 s limit acted and not the 60 s one.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}
