#include "managers/PlayGenericSound.h"

#include "BuiltinMedia.h"
#include "MainP/Game.h"
#include "Runtime.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {
// praiseClip and PlaySoundFunny build names from this list by number, CC0 to CC4 and title0 to
// title7, so a change to either range must be made there too.
const char* const kBuiltins[] = {"CC0",    "CC1",    "CC2",    "CC3",    "CC4",    "title0",   "title1", "title2",
                                 "title3", "title4", "title5", "title6", "title7", "endLevel", "Tryagain"};
}

PlayGenericSound::PlayGenericSound(Game& game)
    : PlayGenericSound(game.runtime().audio, game.runtime().assets, game.runtime().workers, game.runtime().mainQueue) {}

PlayGenericSound::PlayGenericSound(platform::Audio& audio, const platform::AssetFolder& assets,
                                   platform::WorkerPool& workers, platform::TaskQueue& mainQueue)
    : audio_(audio), assets_(assets), workers_(workers), queue_(mainQueue) {
  for (const char* name : kBuiltins) {
    const builtin::Media* media = builtin::findMedia(name);
    platform::SoundClipPtr clip;
    if (media) clip = audio_.loadMemory(platform::Bytes(media->data, media->data + media->size));
    if (!clip) platform::logLine(std::string("sound: built-in clip ") + name + " is missing");
    // A clip that is missing or fails to decode is stored as null, so users of a built-in clip
    // test it before playing.
    builtins_[name] = clip;
  }
}

// Expires the weak pointers held by queued results and end handlers, which then return before they
// touch this object.
PlayGenericSound::~PlayGenericSound() { alive_.reset(); }

// An unknown name adds a null entry to the map. References to std::map elements stay valid when
// others are inserted, so callers may hold the result.
const platform::SoundClipPtr& PlayGenericSound::builtin(const std::string& name) { return builtins_[name]; }

// Two separate draws: the first picks the family, the second the clip. A first draw of 0.6 picks
// CC and a second of 0.5 then gives CC2; a first draw of 0.2 picks title and the same second draw
// gives title4.
const platform::SoundClipPtr& PlayGenericSound::praiseClip() {
  auto& random = platform::Random::shared();
  if (random.next() > 0.3) return builtin("CC" + std::to_string(static_cast<int>(random.next() * 5)));
  return builtin("title" + std::to_string(static_cast<int>(random.next() * 8)));
}

void PlayGenericSound::load(Slot slot, const std::string& name, std::function<void(platform::SoundClipPtr)> onLoaded,
                            std::function<void()> onFailed) {
  const std::uint64_t serial = ++loadSerial_[slot];
  auto path = assets_.resolve(soundPath(name));
  std::weak_ptr<char> alive = alive_;
  // Reading and decoding happen on a worker; the result is handled between frames.
  workers_.submit([this, &audio = audio_, alive, serial, slot, file = path.value_or(""),
                   onLoaded = std::move(onLoaded), onFailed = std::move(onFailed)]() mutable {
    platform::SoundClipPtr clip = file.empty() ? nullptr : audio.loadFile(file);
    queue_.post([this, alive, serial, slot, clip, onLoaded = std::move(onLoaded), onFailed = std::move(onFailed)] {
      if (alive.expired() || loadSerial_[slot] != serial) return;
      // A clip that could not be read or decoded was logged by Audio with its reason.
      if (clip) onLoaded(clip);
      else if (onFailed) onFailed();
    });
  });
}

void PlayGenericSound::later(std::function<void()> fn) {
  std::weak_ptr<char> alive = alive_;
  queue_.post([alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

void PlayGenericSound::cancelLoads() {
  // A slot that never loaded has no entry and needs none. A load that holds serial 3 now finds 4
  // and is dropped.
  for (auto& [slot, serial] : loadSerial_) ++serial;
}

// Plays on one of the kept channels. `ended` learns of the natural end by the play's serial,
// so a stop or a newer sound on that channel makes an older end count for nothing. With no
// channel to play on, the sound counts as ended on the next turn, so nothing waits on it.
platform::Audio::Channel PlayGenericSound::playKept(const platform::SoundClipPtr& clip, std::uint64_t& serialOfChannel,
                                                    void (PlayGenericSound::*ended)(std::uint64_t)) {
  // One counter serves both kept channels, so a play's serial is not shared with a sound on the
  // other.
  const std::uint64_t serial = ++playSerial_;
  serialOfChannel = serial;
  std::weak_ptr<char> alive = alive_;
  auto onEnd = [this, alive, serial, ended] {
    if (!alive.expired()) (this->*ended)(serial);
  };
  const platform::Audio::Channel channel = audio_.play(clip, 1, onEnd);
  // The end is posted, not called here, because the caller has yet to store the returned channel;
  // a direct call would set the channel idle too early.
  if (channel < 0) queue_.post(onEnd);
  return channel;
}

// ---- main channel ----

void PlayGenericSound::playMain(const platform::SoundClipPtr& clip) {
  // Set before the play begins, so a request made from now on sees the channel as taken.
  mainBusy_ = true;
  soundChannel = playKept(clip, mainSerial_, &PlayGenericSound::mainEnded);
}

void PlayGenericSound::mainEnded(std::uint64_t serial) {
  // Ignores the end of a sound that was stopped, where busy is already false, or replaced, where
  // the serial has moved on.
  if (!mainBusy_ || serial != mainSerial_) return;
  mainBusy_ = false;
  soundChannel = -1;
  if (twoSounds) {
    // Cleared before the second sound starts; otherwise its own end would start it again without
    // stop.
    twoSounds = false;
    PlaySoundNow(secondName_);
  }
}

// A main sound that cannot play ends on the next turn: the second of two sounds still comes.
void PlayGenericSound::mainCannotPlay() {
  if (!twoSounds) return;
  later([this] {
    if (mainBusy_ || !twoSounds) return;
    twoSounds = false;
    PlaySoundNow(secondName_);
  });
}

void PlayGenericSound::PlaySoundNow(const std::string& name) {
  lastMain_ = name;
  if (mainBusy_) return;
  if (name == "Tryagain") {
    if (builtin("Tryagain")) playMain(builtin("Tryagain"));
    else mainCannotPlay();
    return;
  }
  if (!assets_.exists(soundPath(name))) {
    mainCannotPlay();
    return;
  }
  load(
      Slot::Main, name,
      [this](platform::SoundClipPtr clip) {
        if (!mainBusy_) playMain(clip);
      },
      [this] {
        if (!mainBusy_) mainCannotPlay();
      });
}

// If the main channel is busy, the first sound is dropped and the second follows the one already
// playing.
void PlayGenericSound::PlayTwoSounds(const std::string& first, const std::string& second) {
  secondName_ = second;
  twoSounds = true;
  PlaySoundNow(first);
}

void PlayGenericSound::PlaySoundFunny() {
  if (mainBusy_) return;
  const auto& clip = builtin("title" + std::to_string(static_cast<int>(platform::Random::shared().next() * 8)));
  if (clip) playMain(clip);
}

void PlayGenericSound::ResetSound() {
  if (!mainBusy_) return;
  audio_.stop(soundChannel);
  // An end of the stopped sound that arrives later finds the channel idle, or a newer serial, and
  // does nothing.
  mainBusy_ = false;
  soundChannel = -1;
}

// ---- callback channel ----

void PlayGenericSound::playCallback(const platform::SoundClipPtr& clip) {
  fbBusy_ = true;
  soundChannelFB = playKept(clip, fbSerial_, &PlayGenericSound::callbackEnded);
}

void PlayGenericSound::callbackEnded(std::uint64_t serial) {
  if (!fbBusy_ || serial != fbSerial_) return;
  // The channel is made idle before the function runs, so that function can start the next
  // callback sound.
  fbBusy_ = false;
  soundChannelFB = -1;
  runPendingFunction();
}

void PlayGenericSound::runPendingFunction() {
  // The function is taken out and the member emptied before the call. The function may ask for
  // another sound and store a new follower, which clearing afterwards would erase.
  auto fn = std::move(pending_);
  pending_ = nullptr;
  if (fn) fn();
}

void PlayGenericSound::PlaySoundNowWithFuncBack(const std::string& name, std::function<void()> fn) {
  lastCallback_ = name;
  pending_ = fn;
  ++fbRequest_;
  if (fbBusy_) {
    // The function runs now, and again when the sound that plays ends or is stopped.
    if (fn) fn();
    return;
  }
  if (name == "endLevel" && builtin("endLevel")) {
    playCallback(builtin("endLevel"));
    return;
  }
  if (!assets_.exists(soundPath(name))) {
    if (fn) fn();
    return;
  }
  // A sound that cannot be decoded ends its own request as it would have ended, unless a newer
  // request has taken the channel meanwhile.
  load(
      Slot::Callback, name,
      [this](platform::SoundClipPtr clip) {
        if (!fbBusy_) playCallback(clip);
      },
      [this, request = fbRequest_] {
        if (request == fbRequest_ && !fbBusy_) runPendingFunction();
      });
}

void PlayGenericSound::commentGoodWithFuncBack(std::function<void()> fn) {
  pending_ = std::move(fn);
  ++fbRequest_;
  if (fbBusy_) return;
  const auto& clip = praiseClip();
  if (clip) playCallback(clip);
  else runPendingFunction();  // no clip to wait for: the caller still goes on
}

// Stopping counts as an end: the waiting function runs here, before this call returns. On an idle
// channel nothing runs.
void PlayGenericSound::killSoundFB() {
  if (!fbBusy_) return;
  audio_.stop(soundChannelFB);
  fbBusy_ = false;
  soundChannelFB = -1;
  runPendingFunction();
}

double PlayGenericSound::positionFB() const { return fbBusy_ ? audio_.positionMs(soundChannelFB) : 0; }

// ---- background channel ----

void PlayGenericSound::PlayBackGroundSound(const std::string& name) {
  if (!assets_.exists(soundPath(name))) return;
  load(Slot::Background, name, [this](platform::SoundClipPtr clip) {
    // The old loop goes on until the new clip is decoded, so there is no silent gap during the
    // load.
    if (backBusy_) audio_.stop(backChannel_);
    backChannel_ = audio_.play(clip, 400, nullptr);
    // No end handler is passed, so this stays true until killSoundBack clears it.
    backBusy_ = true;
  });
}

void PlayGenericSound::killSoundBack() {
  if (!backBusy_) return;
  audio_.stop(backChannel_);
  backBusy_ = false;
  backChannel_ = -1;
}

// ---- praise and the global stop ----

void PlayGenericSound::commentGood() {
  const auto& clip = praiseClip();
  if (clip) audio_.play(clip, 1, nullptr);
}

// A kept channel that was playing still counts as busy afterwards: PlaySoundNow drops requests
// until ResetSound, and killSoundFB still runs the waiting function.
void PlayGenericSound::globalStop() { audio_.stopAll(); }
