#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/TaskQueue.h"

namespace platform {

struct HttpRequest {
  std::string url;
  std::map<std::string, std::string> headers;
  long timeoutMs = 15000;
  std::size_t maxBytes = 8 * 1024 * 1024;
  // An answer that comes slower than this for that long is given up (a server that trickles).
  long lowSpeedBytesPerSecond = 64;
  long lowSpeedSeconds = 10;
  // Once set, the transfer stops within a few hundredths of a second (the app is quitting).
  std::shared_ptr<const std::atomic<bool>> abort;
};

struct HttpResponse {
  long status = 0;       // the HTTP status, 0 when no answer came
  std::string body;
  int error = 0;         // 0 on success; otherwise a number (curl's, or the HTTP status for non-2xx)
  std::string errorText;
  bool ok() const { return error == 0; }
};

// GET on a worker thread; the answer is posted to the main thread's queue. Non-2xx answers,
// answers above maxBytes, time-outs, too slow answers, aborts and TLS failures come back as errors.
class Http {
 public:
  Http(WorkerPool& pool, TaskQueue& mainQueue);
  void get(HttpRequest request, std::function<void(HttpResponse)> done);
  // Blocking, on the calling worker; aborted with the others by abortTransfers().
  HttpResponse perform(HttpRequest request) const;
  // Blocking form without this object's abort, for tests.
  static HttpResponse getNow(const HttpRequest& request);

  // Every transfer of this object, under way or still to start, ends at once with an error, so
  // that quitting never waits for the network.
  void abortTransfers() { abort_->store(true); }

 private:
  WorkerPool& pool_;
  TaskQueue& queue_;
  std::shared_ptr<std::atomic<bool>> abort_ = std::make_shared<std::atomic<bool>>(false);
};

// A file:// link ("file:///path", percent-encoded) read as if it were an answer: the file's
// bytes, or an error with curl's number for a malformed link (3), a missing or unreadable file
// (37) or one larger than maxBytes (63). Http itself never follows such links.
bool isFileLink(const std::string& url);
HttpResponse readFileLink(const HttpRequest& request);

}  // namespace platform
