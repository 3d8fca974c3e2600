#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/TaskQueue.h"

namespace platform {

struct HttpRequest {
  std::string url;
  std::map<std::string, std::string> headers;
  long timeoutMs = 15000;
  std::size_t maxBytes = 8 * 1024 * 1024;
};

struct HttpResponse {
  long status = 0;       // the HTTP status, 0 when no answer came
  std::string body;
  int error = 0;         // 0 on success; otherwise a number (curl's, or the HTTP status for non-2xx)
  std::string errorText;
  bool ok() const { return error == 0; }
};

// GET on a worker thread; the answer is posted to the main thread's queue. Non-2xx answers,
// answers above maxBytes, time-outs and TLS failures come back as errors.
class Http {
 public:
  Http(WorkerPool& pool, TaskQueue& mainQueue);
  void get(HttpRequest request, std::function<void(HttpResponse)> done);
  // Blocking form, for the worker itself and for tests.
  static HttpResponse getNow(const HttpRequest& request);

 private:
  WorkerPool& pool_;
  TaskQueue& queue_;
};

}  // namespace platform
