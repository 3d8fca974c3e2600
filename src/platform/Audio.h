#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TaskQueue.h"

namespace platform {

// A decoded sound (from an MP3 file or from bytes in memory), shared by whoever plays it.
class SoundClip;
using SoundClipPtr = std::shared_ptr<SoundClip>;

// Sound on channels. An end event fires only when a sound ends by itself, never when it is
// stopped. With a device the events come from the mixer; without one (no device, or the
// clocked mode of headless runs and tests) the app runs silent and each sound still ends on
// the app's clock after the clip's length times its plays, so no callback waits forever.
class Audio {
 public:
  // DeviceLater decodes at once and opens the device on openDevice(), so a start-up need not
  // wait for SDL's search for a device before the window.
  enum class Mode { Device, DeviceLater, Clocked };
  using Channel = int;  // -1: nothing was played

  Audio(TaskQueue& mainQueue, const Clock& clock, Mode mode);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  bool hasDevice() const;
  // Main thread. Opens the device of a DeviceLater start, once; sounds asked before it start
  // now, or, with no device, end on the clock as a silent run's do.
  void openDevice();

  // For tests: every decode fails (as a broken sound file would) while on. Process-wide.
  static void failDecodes(bool on);

  // The loads may run on a worker thread (the Audio must outlive them); everything else runs on
  // the main thread. A clip decodes to its true length in both modes.
  SoundClipPtr loadFile(const std::filesystem::path& file);  // null when missing or unreadable
  SoundClipPtr loadMemory(const Bytes& bytes);               // null when it cannot be decoded
  static double lengthMs(const SoundClipPtr& clip);

  // plays = how many times the clip plays in a row (1 = once; less counts as 1). onEnd runs on the
  // main thread. -1 (no clip, every channel busy) means nothing plays and no end will come.
  Channel play(const SoundClipPtr& clip, int plays, std::function<void()> onEnd);
  void stop(Channel channel);  // no end event
  void stopAll();              // every sound; no end events
  bool playing(Channel channel) const;
  double positionMs(Channel channel) const;  // of the current play, 0 when not playing

  // Once per frame: delivers clocked ends that are due.
  void update();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
