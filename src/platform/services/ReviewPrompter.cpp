/*
 * Keeps the launch and event counts and the user's answers that decide whether a review may be
 * offered, and opens the store page. State is loaded once in the constructor and written back
 * after each report or answer. conditionsMet only reads that state against the configuration,
 * which is held in memory and not saved, so configure has to be called in each run. Opening the
 * page or choosing never ends the offers for good; choosing later only delays them.
 */
#include "platform/services/ReviewPrompter.h"

#include <chrono>
#include <climits>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {

namespace {

// In seconds, the unit of now_ and of the saved times.
constexpr std::int64_t kDay = 24 * 60 * 60;

// Stops at INT_MAX, since going past it would overflow; load also refuses counts above that limit.
int bump(int n) { return n < INT_MAX ? n + 1 : n; }

}  // namespace

void ReviewPrompter::configure(std::string title, std::string message, std::string rateLabel, std::string neverLabel,
                               std::string laterLabel, int daysUntilPrompt, int timeBeforeReminding,
                               int launchesUntilPrompt, int significantEventsUntilPrompt, bool allConditionsRequired,
                               std::string storeId, std::string platformName) {
  ReviewConfig c;
  c.title = std::move(title);
  c.message = std::move(message);
  c.rateLabel = std::move(rateLabel);
  c.neverLabel = std::move(neverLabel);
  c.laterLabel = std::move(laterLabel);
  c.daysUntilPrompt = daysUntilPrompt;
  c.timeBeforeReminding = timeBeforeReminding;
  c.launchesUntilPrompt = launchesUntilPrompt;
  c.significantEventsUntilPrompt = significantEventsUntilPrompt;
  c.allConditionsRequired = allConditionsRequired;
  c.storeId = std::move(storeId);
  c.platformName = std::move(platformName);
  // Goes to the virtual overload, so the rule for an empty store id or platform name holds for
  // this form too.
  configure(c);
}

LocalReviewPrompter::LocalReviewPrompter(StorageFolder& storage, const Settings& settings,
                                         std::shared_ptr<UrlOpener> opener, WallSeconds now)
    : storage_(storage), settings_(settings), opener_(std::move(opener)), now_(std::move(now)) {
  if (!now_) {
    now_ = [] {
      return static_cast<std::int64_t>(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    };
  }
  // Must come after settings_ is set, which the initializer list has done by now.
  if (!opener_) opener_ = makeUrlOpener(settings_);
  load();
}

void LocalReviewPrompter::load() {
  auto bytes = storage_.read(kFile);
  if (!bytes) return;  // first run
  auto damaged = [&](const std::string& why) {
    logLine(std::string(kFile) + " is damaged (" + why + "); review counts start again");
    state_ = State{};
  };
  // Parsed without exceptions, so that a damaged file costs exactly one log line.
  const nlohmann::json json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return damaged(json.is_discarded() ? "not JSON" : "not an object");
  // Values are gathered here and reach state_ only after all have passed, so a file with one bad
  // value is not half used.
  State s;
  // The readers below treat a missing key as fine and leave the default in place; only a value of
  // the wrong type or out of range returns false and makes the whole file count as damaged.
  auto count = [&](const char* key, int& out) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > INT_MAX) return false;
    out = static_cast<int>(it->get<long long>());
    return true;
  };
  auto seconds = [&](const char* key, std::int64_t& out) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_number_integer() || it->get<long long>() < 0) return false;
    out = it->get<long long>();
    return true;
  };
  auto flag = [&](const char* key, bool& out) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
  };
  if (!count("launches", s.launches) || !count("significantEvents", s.events) ||
      !seconds("firstLaunch", s.firstLaunch) || !seconds("remindedAt", s.remindedAt) ||
      !flag("declined", s.declined) || !flag("rated", s.rated)) {
    return damaged("a value of the wrong kind");
  }
  state_ = s;
}

void LocalReviewPrompter::save() {
  nlohmann::json j = {{"launches", state_.launches},        {"significantEvents", state_.events},
                      {"firstLaunch", state_.firstLaunch},  {"remindedAt", state_.remindedAt},
                      {"declined", state_.declined},        {"rated", state_.rated}};
  std::string text = j.dump();
  if (!storage_.write(kFile, Bytes(text.begin(), text.end()))) logLine("review counts not saved");
}

void LocalReviewPrompter::configure(const ReviewConfig& config) {
  ReviewConfig next = config;
  // config_ still holds the former values here, so it must not be overwritten before these two
  // lines.
  if (next.storeId.empty()) next.storeId = config_.storeId;
  if (next.platformName.empty()) next.platformName = config_.platformName;
  config_ = std::move(next);
}

void LocalReviewPrompter::setStore(const std::string& storeId, const std::string& platformName) {
  // Unlike configure, this stores empty texts as given.
  config_.storeId = storeId;
  config_.platformName = platformName;
}

void LocalReviewPrompter::reportLaunch() {
  state_.launches = bump(state_.launches);
  // 0 means not yet set, so the day count runs from the first launch or event reported, whichever
  // came first, and later reports leave it alone.
  if (state_.firstLaunch == 0) state_.firstLaunch = now_();
  save();
}

void LocalReviewPrompter::reportSignificantEvent() {
  state_.events = bump(state_.events);
  if (state_.firstLaunch == 0) state_.firstLaunch = now_();
  save();
}

bool LocalReviewPrompter::conditionsMet() const {
  if (state_.declined || state_.rated) return false;
  const std::int64_t now = now_();
  // With timeBeforeReminding at 1, a "later" chosen 86399 seconds ago still holds the prompt back,
  // and one chosen 86400 seconds ago no longer does. The product is 64-bit because 24856 days in
  // seconds would already overflow a 32-bit int.
  if (state_.remindedAt != 0 && now - state_.remindedAt < static_cast<std::int64_t>(config_.timeBeforeReminding) * kDay) {
    return false;
  }
  std::vector<bool> conditions;
  // 0 days is a real condition, met as soon as firstLaunch is set; only a negative number turns it
  // off. For the two counts below, 0 already turns the condition off.
  if (config_.daysUntilPrompt >= 0) {
    conditions.push_back(state_.firstLaunch != 0 &&
                         now - state_.firstLaunch >= static_cast<std::int64_t>(config_.daysUntilPrompt) * kDay);
  }
  if (config_.launchesUntilPrompt > 0) conditions.push_back(state_.launches >= config_.launchesUntilPrompt);
  if (config_.significantEventsUntilPrompt > 0) {
    conditions.push_back(state_.events >= config_.significantEventsUntilPrompt);
  }
  // With every condition turned off, nothing is left to wait for.
  if (conditions.empty()) return true;
  bool all = true, any = false;
  for (bool c : conditions) {
    all = all && c;
    any = any || c;
  }
  // With 5 launches of 3 needed and 1 event of 2 needed, all is false and any is true, so the
  // answer depends on this setting.
  return config_.allConditionsRequired ? all : any;
}

std::string LocalReviewPrompter::reviewUrl() const {
  if (config_.storeId.empty()) return "";
  const bool ios = config_.platformName == "iOS";
  std::string pattern = settings_.get(ios ? "review.urlIos" : "review.urlAndroid");
  auto at = pattern.find("{id}");
  if (at == std::string::npos) return "";
  // 4 is the length of "{id}"; only its first occurrence is replaced.
  return pattern.replace(at, 4, percentEncode(config_.storeId));
}

void LocalReviewPrompter::openReviewPage() {
  std::string url = reviewUrl();
  if (url.empty()) {
    logLine("no review page: the store id or the setting review.url" +
            std::string(config_.platformName == "iOS" ? "Ios" : "Android") + " is missing");
    return;
  }
  opened_.push_back(url);
  // Recorded and saved before the opener is called, so it holds whatever comes of the opening.
  // conditionsMet is false from then on.
  state_.rated = true;
  save();
  opener_->open(url);
}

void LocalReviewPrompter::neverAskAgain() {
  state_.declined = true;
  save();
}

void LocalReviewPrompter::remindLater() {
  // A repeated "later" overwrites the time, so the wait starts again from now.
  state_.remindedAt = now_();
  save();
}

}  // namespace platform
