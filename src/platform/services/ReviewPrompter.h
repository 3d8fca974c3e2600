#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/services/UrlOpener.h"

namespace platform {

struct ReviewConfig {
  std::string title, message, rateLabel, neverLabel, laterLabel;
  int daysUntilPrompt = -1;            // days since the first launch; -1: no day condition
  int timeBeforeReminding = 1;         // days that "later" holds the prompt back
  int launchesUntilPrompt = 0;
  int significantEventsUntilPrompt = 0;
  bool allConditionsRequired = true;   // false: any one of the conditions is enough
  std::string storeId;                 // Android package id or iOS store id
  std::string platformName;            // "iOS" or "Android"
};

// Counts launches and significant events and opens the store's review page. Main thread only.
class ReviewPrompter {
 public:
  virtual ~ReviewPrompter() = default;
  // An empty store id or platform name keeps the one given before (by setStore or configure).
  virtual void configure(const ReviewConfig& config) = 0;
  virtual void setStore(const std::string& storeId, const std::string& platformName) = 0;
  virtual void reportLaunch() = 0;
  virtual void reportSignificantEvent() = 0;
  // The counts have reached the configured thresholds, and the user neither rated, nor chose
  // "never", nor chose "later" less than timeBeforeReminding days ago.
  virtual bool conditionsMet() const = 0;
  virtual void openReviewPage() = 0;
  // The user's answers to a review offer.
  virtual void neverAskAgain() = 0;
  virtual void remindLater() = 0;

  // The same, as one call.
  void configure(std::string title, std::string message, std::string rateLabel, std::string neverLabel,
                 std::string laterLabel, int daysUntilPrompt, int timeBeforeReminding, int launchesUntilPrompt,
                 int significantEventsUntilPrompt, bool allConditionsRequired, std::string storeId,
                 std::string platformName);
};

// Keeps its counts in "review.json" in the storage folder (a damaged file starts the counts
// again, with one log line). The review page's address comes from the settings "review.urlIos"
// or "review.urlAndroid", whose "{id}" is replaced by the percent-encoded store id.
class LocalReviewPrompter : public ReviewPrompter {
 public:
  using WallSeconds = std::function<std::int64_t()>;  // seconds since the epoch
  LocalReviewPrompter(StorageFolder& storage, const Settings& settings, std::shared_ptr<UrlOpener> opener,
                      WallSeconds now = {});

  using ReviewPrompter::configure;
  void configure(const ReviewConfig& config) override;
  void setStore(const std::string& storeId, const std::string& platformName) override;
  void reportLaunch() override;
  void reportSignificantEvent() override;
  bool conditionsMet() const override;
  void openReviewPage() override;
  void neverAskAgain() override;
  void remindLater() override;

  const ReviewConfig& config() const { return config_; }
  int launches() const { return state_.launches; }
  int significantEvents() const { return state_.events; }
  // The review page's address for the configured store, "" when it cannot be built.
  std::string reviewUrl() const;
  // Every address this prompter asked to open.
  const std::vector<std::string>& openedUrls() const { return opened_; }

  static constexpr const char* kFile = "review.json";

 private:
  struct State {
    int launches = 0;
    int events = 0;
    std::int64_t firstLaunch = 0;  // 0: no launch yet
    std::int64_t remindedAt = 0;   // 0: never postponed
    bool declined = false;
    bool rated = false;
  };
  void load();
  void save();

  StorageFolder& storage_;
  const Settings& settings_;
  std::shared_ptr<UrlOpener> opener_;
  WallSeconds now_;
  ReviewConfig config_;
  State state_;
  std::vector<std::string> opened_;
};

}  // namespace platform
