#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/TaskQueue.h"

class Game;

// Plays every prompt, praise, jingle and loop of the app on three channels:
// main (prompts; a request while it plays is dropped), callback (its sound runs a function
// when it ends or is stopped) and background (loops). Praise from `commentGood` plays on a
// channel of its own that only the global stop silences.
class PlayGenericSound {
 public:
  explicit PlayGenericSound(Game& game);
  PlayGenericSound(platform::Audio& audio, const platform::AssetFolder& assets, platform::WorkerPool& workers,
                   platform::TaskQueue& mainQueue);
  ~PlayGenericSound();

  // Main channel.
  void PlaySoundNow(const std::string& name);
  void PlayTwoSounds(const std::string& first, const std::string& second);
  void PlaySoundFunny();
  void ResetSound();
  // Callback channel.
  void PlaySoundNowWithFuncBack(const std::string& name, std::function<void()> fn);
  void commentGoodWithFuncBack(std::function<void()> fn);
  void killSoundFB();
  // Background channel.
  void PlayBackGroundSound(const std::string& name);
  void killSoundBack();
  // Praise that nothing in the service stops.
  void commentGood();

  // The runtime's stop of every sound. Channels keep their busy state until their own stop.
  void globalStop();
  // Voids every file load still under way, so nothing a leaving screen asked for plays later.
  void cancelLoads();

  // Channel state that callers test. -1 when idle.
  platform::Audio::Channel soundChannel = -1;
  platform::Audio::Channel soundChannelFB = -1;
  bool twoSounds = false;
  // The last name asked of the main and of the callback channel, played or dropped.
  const std::string& lastMainRequest() const { return lastMain_; }
  const std::string& lastCallbackRequest() const { return lastCallback_; }
  bool mainBusy() const { return mainBusy_; }
  bool callbackBusy() const { return fbBusy_; }
  bool backgroundBusy() const { return backBusy_; }
  // Milliseconds played of the callback channel's sound (0 when idle).
  double positionFB() const;

  static std::string soundPath(const std::string& name) { return "GeneralAssets/audio/" + name + ".mp3"; }

 private:
  enum class Slot { Main, Callback, Background };
  // onFailed runs instead when the sound cannot be read or decoded, as late as onLoaded would.
  void load(Slot slot, const std::string& name, std::function<void(platform::SoundClipPtr)> onLoaded,
            std::function<void()> onFailed = {});
  void mainCannotPlay();
  void later(std::function<void()> fn);
  platform::Audio::Channel playKept(const platform::SoundClipPtr& clip, std::uint64_t& serialOfChannel,
                                    void (PlayGenericSound::*ended)(std::uint64_t));
  void playMain(const platform::SoundClipPtr& clip);
  void playCallback(const platform::SoundClipPtr& clip);
  void mainEnded(std::uint64_t serial);
  void callbackEnded(std::uint64_t serial);
  void runPendingFunction();
  const platform::SoundClipPtr& praiseClip();
  const platform::SoundClipPtr& builtin(const std::string& name);

  platform::Audio& audio_;
  const platform::AssetFolder& assets_;
  platform::WorkerPool& workers_;
  platform::TaskQueue& queue_;

  std::map<std::string, platform::SoundClipPtr> builtins_;
  std::string secondName_;
  std::string lastMain_, lastCallback_;
  std::function<void()> pending_;
  bool mainBusy_ = false, fbBusy_ = false, backBusy_ = false;
  platform::Audio::Channel backChannel_ = -1;
  // A newer load on a slot, or cancelLoads, makes an older load's result be dropped.
  std::map<Slot, std::uint64_t> loadSerial_;
  std::uint64_t playSerial_ = 0, mainSerial_ = 0, fbSerial_ = 0;
  // Each request of the callback channel; a sound that cannot play ends only its own request.
  std::uint64_t fbRequest_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>(1);
};
