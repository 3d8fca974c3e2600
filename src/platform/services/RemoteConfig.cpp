/*
 * Fetches small JSON answers over HTTP and reduces each to a plain text or a kind of failure; it
 * also holds helpers that read version and seconds texts. fetchVersion and fetchInterval just pick
 * a file name for fetch, which sends the request; fromResponse and readValue then build the value
 * that the callback gets. Callbacks are bound to life_, which ties them to this object's lifetime.
 * The version and seconds helpers are free functions and share no state with the class.
 */
#include "platform/services/RemoteConfig.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/Json.h"
#include "platform/Log.h"

namespace platform {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool securityFailure(int curlCode) {
  switch (curlCode) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return true;
    default:
      return false;
  }
}

// Compares two runs of digits as numbers, however long.
int compareDigits(std::string_view a, std::string_view b) {
  // For a run of zeros alone the search gives npos, and min turns that into the whole length.
  // "000" thus becomes empty and equals "0".
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  // Without leading zeros the longer run is the larger number, so "10" beats "9". At equal length,
  // text order is number order. Nothing is converted to an integer, so nothing can overflow.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool allDigits(std::string_view s) {
  // The empty case must be false here: it is how isVersion turns down "1..2" and "1.".
  if (s.empty()) return false;
  for (char c : s) {
    if (!isDigit(c)) return false;
  }
  return true;
}

// A remote text in a log line: control bytes (a NUL among them) shown as escapes, and cut short.
std::string printableText(std::string_view s) {
  std::string out;
  // The limit counts input bytes, not output: an escaped byte takes four characters, so the result
  // can be longer than 64.
  for (char c : s.substr(0, 64)) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  if (s.size() > 64) out += "...";
  return out;
}

}  // namespace

RemoteConfig::RemoteConfig(Http& http, const Settings& settings, TaskQueue& mainQueue)
    : http_(http), settings_(settings), queue_(mainQueue) {}

std::string RemoteConfig::urlFor(const std::string& file) const {
  std::string base = settings_.get("remoteBaseUrl");
  if (!base.empty() && base.back() != '/') base += '/';
  return base + file;
}

void RemoteConfig::fetchVersion(Callback callback) { fetch("version.json", std::move(callback)); }

void RemoteConfig::fetchInterval(bool ios, Callback callback) {
  fetch(ios ? "IntervalIos.json" : "IntervalAndroid.json", std::move(callback));
}

void RemoteConfig::fetch(const std::string& file, Callback callback) {
  HttpRequest request;
  request.url = urlFor(file);
  request.headers["Content-Type"] = "application/json";
  request.timeoutMs = static_cast<long>(settings_.getNumber("remoteTimeoutMs", 15000));
  request.maxBytes = kMaxAnswerBytes;
  if (settings_.get("remoteBaseUrl").empty()) {
    // Still answered later, like any other failure.
    logLine("setting remoteBaseUrl is empty: " + file + " not fetched");
    RemoteValue value;
    value.kind = RemoteValue::Kind::IoError;
    value.error = CURLE_URL_MALFORMAT;
    value.errorText = "no base address";
    // The value is copied into the task because this function returns before the task runs.
    queue_.post(life_.bind([callback = std::move(callback), value] {
      if (callback) callback(value);
    }));
    return;
  }
  http_.get(std::move(request), life_.bind([callback = std::move(callback)](HttpResponse response) {
    if (callback) callback(fromResponse(response));
  }));
}

std::optional<std::string> RemoteConfig::readValue(std::string_view body) {
  auto json = parseJson(body);
  if (!json) return std::nullopt;
  if (json->is_string()) return json->get<std::string>();
  // A number passes through its numeric value, so 1.10 sent as a JSON number comes out as "1.1",
  // which compareVersions ranks below "1.9". The string "1.10" keeps its zero and ranks above it.
  if (json->is_number()) return json->dump();
  logLine(std::string("remote answer is ") + json->type_name() + ", not a text or a number; ignored");
  return std::nullopt;
}

RemoteValue RemoteConfig::fromResponse(const HttpResponse& response) {
  RemoteValue value;
  if (!response.ok()) {
    // Http reports a non-2xx answer by its status; anything else by curl's number.
    const bool httpStatus = response.status != 0 && response.error == response.status;
    // Curl's numbers are looked up only when the error is not an HTTP status. Status 404 with
    // error 404 is IoError; status 0 with CURLE_PEER_FAILED_VERIFICATION is SecurityError.
    value.kind = (!httpStatus && securityFailure(response.error)) ? RemoteValue::Kind::SecurityError
                                                                  : RemoteValue::Kind::IoError;
    value.error = response.error;
    value.errorText = response.errorText;
    return value;
  }
  if (auto text = readValue(response.body)) {
    value.kind = RemoteValue::Kind::Text;
    value.text = std::move(*text);
  } else {
    value.kind = RemoteValue::Kind::Unreadable;
  }
  return value;
}

bool isVersion(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    // For "1." the second round starts at the end of the text, where substr is still valid and
    // gives an empty part, so the answer is false.
    if (!allDigits(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
      return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
  for (std::string_view v : {a, b}) {
    if (isVersion(v)) continue;
    logLine("version text \"" + printableText(v) + "\" is not dotted whole numbers; ignored");
    return std::nullopt;
  }
  // Each round takes one part off both texts. For "2.9" and "2.9.0" the third round finds the
  // first text used up, and cut supplies "0", so they are equal. The two cut calls may run in
  // either order, since each changes only its own view.
  while (!a.empty() || !b.empty()) {
    auto cut = [](std::string_view& s) {
      auto dot = s.find('.');
      std::string_view part = s.substr(0, dot);
      s = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
      return part.empty() ? std::string_view("0") : part;
    };
    if (int c = compareDigits(cut(a), cut(b)); c != 0) return c;
  }
  return 0;
}

std::optional<int> parsePositiveWholeSeconds(std::string_view text) {
  std::size_t k = 0;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\r' || text[k] == '\n')) ++k;
  if (k < text.size() && text[k] == '+') ++k;
  // A minus sign is not skipped above, so "-5" ends here, as do an empty text and a lone "+".
  if (k >= text.size() || !isDigit(text[k])) return std::nullopt;
  long long n = 0;
  for (; k < text.size() && isDigit(text[k]); ++k) {
    n = n * 10 + (text[k] - '0');
    // Tested after each digit, so n stays far below the limit of long long however many digits
    // follow.
    if (n > INT_MAX) return INT_MAX;
  }
  // Digits stop at the first other character, so "0.5" reads as 0 and gives nothing.
  if (n == 0) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace platform
