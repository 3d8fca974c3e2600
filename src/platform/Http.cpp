/*
 * Fetches web addresses with libcurl and reads file links from disk, giving both results in the
 * same response form. A queued fetch runs as a pool job, which blocks in getNow and then posts the
 * answer to the main queue; perform does the same work on the calling thread. Both give the
 * request this object's shared abort flag, unless it already has one, and the transfer loop polls
 * that flag through curl's progress callback. Failures set an error number and text and write a
 * log line. File links never touch curl's transfer code, but borrow its error numbers.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/Log.h"

namespace platform {

namespace {

// Runs from the constructor and again from getNow, because getNow is static and may be called with
// no Http object made. The once flag makes the repeats harmless, also across threads.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What onData needs for one transfer. The body is borrowed from the response, which must outlive
// the transfer. The flag tells an answer that was cut off for size from other write errors.
struct Sink {
  std::string* body;
  std::size_t maxBytes;
  bool tooLarge = false;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  std::size_t n = size * count;
  // Comparing with the room left avoids an overflowing sum. The subtraction cannot wrap, since the
  // body never grows past the limit: with a limit of 10 and 8 bytes held, a block of 3 is refused
  // and one of 2 still fits.
  if (n > sink->maxBytes - sink->body->size()) {
    sink->tooLarge = true;
    return 0;  // makes curl abort the transfer
  }
  sink->body->append(data, n);
  return n;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
  for (std::size_t k = 0; prefix[k]; ++k) {
    if (k >= text.size() || std::tolower(static_cast<unsigned char>(text[k])) != prefix[k]) return false;
  }
  return true;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// A request without a flag can never be aborted.
bool aborted(const HttpRequest& request) { return request.abort && request.abort->load(); }

// Curl asks this during the transfer; non-zero stops it.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return aborted(*static_cast<const HttpRequest*>(user)) ? 1 : 0;
}

// curl_easy_perform waits up to a second between its progress calls while nothing arrives; this
// loop waits at most kPollMs, so an abort takes effect at once.
CURLcode performAbortable(CURL* c) {
  constexpr int kPollMs = 25;
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  for (int running = 1; running;) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    // The poll returns early when there is network activity, so 25 ms is a ceiling on idle waits
    // and not a delay per block. It is skipped once nothing is running.
    if (running && curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  int left = 0;
  // curl_multi_perform reports only trouble with the multi handle itself. The outcome of the
  // transfer, such as a time-out or a refused connection, arrives as a message and has to be read
  // here.
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == c) result = message->data.result;
  }
  // The easy handle belongs to the caller, so it is detached before the multi handle is destroyed,
  // and it stays usable for getinfo afterwards.
  curl_multi_remove_handle(multi.get(), c);
  return result;
}

}  // namespace

Http::Http(WorkerPool& pool, TaskQueue& mainQueue) : pool_(pool), queue_(mainQueue) { globalInit(); }

HttpResponse Http::perform(HttpRequest request) const {
  if (!request.abort) request.abort = abort_;
  return getNow(request);
}

void Http::get(HttpRequest request, std::function<void(HttpResponse)> done) {
  // The job captures the queue and the flag's shared pointer, not this object, so it does not
  // touch the Http once submitted. The queue must outlive the job.
  TaskQueue& queue = queue_;
  if (!request.abort) request.abort = abort_;
  pool_.submit([&queue, request = std::move(request), done = std::move(done)]() mutable {
    // Held by shared pointer so that copying the posted task does not copy the body.
    auto response = std::make_shared<HttpResponse>(getNow(request));
    queue.post([done = std::move(done), response] {
      if (done) done(std::move(*response));
    });
  });
}

HttpResponse Http::getNow(const HttpRequest& request) {
  globalInit();
  HttpResponse response;
  auto fail = [&](int error, std::string text) {
    response.error = error;
    response.errorText = std::move(text);
    logLine("GET " + request.url + " failed: " + response.errorText);
    return response;
  };
  if (request.url.empty()) return fail(CURLE_URL_MALFORMAT, "empty address");
  // Jobs that were still waiting in the pool when the flag was set end here, before any connection
  // is made.
  if (aborted(request)) return fail(CURLE_ABORTED_BY_CALLBACK, "aborted: the app is quitting");

  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return fail(CURLE_FAILED_INIT, "curl could not start");
  CURL* c = curl.get();

  // Stays a raw pointer while it grows, because a failed append returns null and leaves the old
  // list to be freed. Each early return in the loop therefore frees it by hand.
  curl_slist* list = nullptr;
  for (const auto& [name, value] : request.headers) {
    // A line break would let a value smuggle in more headers.
    if ((name + value).find_first_of("\r\n") != std::string::npos || name.empty()) {
      curl_slist_free_all(list);
      return fail(CURLE_BAD_FUNCTION_ARGUMENT, "malformed request header '" + name + "'");
    }
    std::string line = name + ": " + value;
    curl_slist* next = curl_slist_append(list, line.c_str());
    if (!next) {
      curl_slist_free_all(list);
      return fail(CURLE_OUT_OF_MEMORY, "out of memory");
    }
    list = next;
  }
  std::unique_ptr<curl_slist, ListDeleter> headers(list);

  Sink sink{&response.body, request.maxBytes};
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // An address without a scheme means HTTPS; redirects may never leave HTTP(S), and an HTTPS
  // request may not be redirected down to plain HTTP.
  const bool secure = !startsWithNoCase(request.url, "http://");
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_DEFAULT_PROTOCOL, "https");
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for time-outs
  // Curl reads 0 as no time limit, so zero or less becomes the shortest limit instead.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeoutMs > 0 ? request.timeoutMs : 1L);
  if (request.lowSpeedBytesPerSecond > 0 && request.lowSpeedSeconds > 0) {
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytesPerSecond);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, request.lowSpeedSeconds);
  }
  // Curl calls the progress function only when this is off; without it the abort flag would go
  // unseen during a transfer.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<HttpRequest*>(&request));
  // Lets curl refuse by the announced length before the body arrives. onData still counts, for
  // answers that announce none.
  if (request.maxBytes > 0) curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(c, CURLOPT_USERAGENT, "nitzi/1.0");
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  CURLcode code = performAbortable(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);

  // Tested first, since a stop from onData reaches here as a plain write error.
  if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.body.clear();
    return fail(CURLE_FILESIZE_EXCEEDED, "answer larger than " + std::to_string(request.maxBytes) + " bytes");
  }
  if (code == CURLE_ABORTED_BY_CALLBACK) {
    response.body.clear();
    return fail(code, "aborted: the app is quitting");
  }
  if (code != CURLE_OK) {
    response.body.clear();
    std::string text = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    return fail(code, text);
  }
  // Unlike the failures above, this one keeps the body, so the caller can read the server's error
  // page.
  if (response.status < 200 || response.status > 299) {
    return fail(static_cast<int>(response.status), "HTTP status " + std::to_string(response.status));
  }
  return response;
}

bool isFileLink(const std::string& url) { return startsWithNoCase(url, "file://"); }

HttpResponse readFileLink(const HttpRequest& request) {
  HttpResponse response;
  auto fail = [&](int error, std::string text) {
    response.error = error;
    response.errorText = std::move(text);
    logLine("reading " + request.url + " failed: " + response.errorText);
    return response;
  };
  if (!isFileLink(request.url)) return fail(CURLE_URL_MALFORMAT, "not a file link");
  std::string rest = request.url.substr(std::string_view("file://").size());
  if (startsWithNoCase(rest, "localhost/")) rest.erase(0, std::string_view("localhost").size());
  if (rest.empty() || rest[0] != '/') return fail(CURLE_URL_MALFORMAT, "a file link needs an absolute path");
  std::string path;
  for (std::size_t k = 0; k < rest.size(); ++k) {
    char c = rest[k];
    // Looks at the raw character, before decoding, so "%3F" still gives a file name with a
    // question mark in it.
    if (c == '?' || c == '#') return fail(CURLE_URL_MALFORMAT, "a file link names only a path");
    if (c == '%') {
      auto hex = [&](std::size_t at) -> int {
        if (at >= rest.size()) return -1;
        const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[at])));
        return h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
      };
      // "%2F" gives 2 * 16 + 15 = 47, a slash. An escape cut short by the end of the link yields
      // -1 and is refused.
      const int hi = hex(k + 1), lo = hex(k + 2);
      if (hi < 0 || lo < 0) return fail(CURLE_URL_MALFORMAT, "bad percent escape in the file link");
      c = static_cast<char>(hi * 16 + lo);
      k += 2;
    }
    // Checked after decoding, so that "%00" is caught too; the system would end the path there and
    // open another file.
    if (c == '\0') return fail(CURLE_URL_MALFORMAT, "a NUL in the file link");
    path += c;
  }
  std::error_code ec;
  const std::filesystem::path file(path);
  // Directories and devices are refused as well as missing files.
  if (!std::filesystem::is_regular_file(file, ec)) return fail(CURLE_FILE_COULDNT_READ_FILE, "no such file");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail(CURLE_FILE_COULDNT_READ_FILE, ec.message());
  if (request.maxBytes > 0 && size > request.maxBytes)
    return fail(CURLE_FILESIZE_EXCEEDED, "file larger than " + std::to_string(request.maxBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(CURLE_FILE_COULDNT_READ_FILE, "cannot open the file");
  response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    response.body.clear();
    return fail(CURLE_FILE_COULDNT_READ_FILE, "cannot read the file");
  }
  if (request.maxBytes > 0 && response.body.size() > request.maxBytes) {  // it grew while read
    response.body.clear();
    return fail(CURLE_FILESIZE_EXCEEDED, "file larger than " + std::to_string(request.maxBytes) + " bytes");
  }
  // The status stays 0 here, so callers should test ok() and not look for 200.
  return response;
}

}  // namespace platform
