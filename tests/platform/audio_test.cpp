/*
 * Checks when sounds end, what position they report and which input is refused, using tones built
 * in memory instead of sound files. With a device, the mixer's ends travel through the task queue
 * and reach their handlers when the test runs it. Without one, update() compares the stepped clock
 * with each sound's due time and calls the handlers itself. The last tests cover a device that
 * opens late and decoding that begins while other threads use SDL, which takes a fresh process for
 * each try.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"

// POSIX leaves this declaration to the program. The start-up test copies the list to build its
// children's environment.
extern char** environ;

using namespace platform;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A 16-bit PCM WAV of a tone, `frames` long.
Bytes makeWav(int frames, int rate = 44100, int channels = 2) {
  Bytes out;
  // Writes the low byte first, as WAV wants, whatever the host's byte order.
  auto u32 = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Copies exactly four characters and no terminator, which is why "fmt " carries its trailing
  // space.
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  // Two bytes a sample: 4410 stereo frames give 17640 data bytes, and the RIFF size becomes 17676,
  // counting the 36 header bytes that follow that field.
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (int f = 0; f < frames; ++f) {
    // The amplitude of 8000 stays well inside 16 bits, and each channel gets the same sample.
    auto s = static_cast<std::int16_t>(8000 * std::sin(f * 2 * M_PI * 440 / rate));
    for (int c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(s));
  }
  return out;
}

// Two frames of silent MPEG-1 layer III, mono at 44.1 kHz: an MP3 that needs no encoder.
Bytes silentMp3() {
  // The frames start at offsets 0 and 417, so the second header lies exactly where the first frame
  // ends. Bytes other than the headers stay zero.
  Bytes out(2 * 417, 0);
  for (std::size_t f = 0; f < 2; ++f) {
    out[f * 417] = 0xFF;
    out[f * 417 + 1] = 0xFB;
    out[f * 417 + 2] = 0x90;
    out[f * 417 + 3] = 0xC0;
  }
  return out;
}

// Runs the main queue until `done` holds or `limit` passes; true when it held.
template <class F>
bool pumpUntil(TaskQueue& queue, F done, std::chrono::milliseconds limit = 3000ms) {
  // The queue runs before `done` is asked, so `done` sees what the handlers have just changed. A
  // `done` that never holds turns this into running the queue for the whole limit.
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    queue.runPending();
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

// Audio is given the queue and the clock when it is built, so both are declared before it and are
// destroyed after it.
struct DeviceAudio : ::testing::Test {
  TaskQueue queue;
  SystemClock clock;
  Audio audio{queue, clock, Audio::Mode::Device};
  SoundClipPtr clip;  // 100 ms
  void SetUp() override {
    ASSERT_TRUE(audio.hasDevice()) << "the tests run on SDL's dummy audio driver";
    clip = audio.loadMemory(makeWav(4410));
    ASSERT_TRUE(clip);
  }
};

}  // namespace

TEST_F(DeviceAudio, EndsArriveAfterEachPlayWithAGrowingPosition) {
  EXPECT_DOUBLE_EQ(Audio::lengthMs(clip), 100.0);
  for (int plays : {1, 2}) {
    SCOPED_TRACE(plays);
    int ends = 0;
    auto start = std::chrono::steady_clock::now();
    Audio::Channel ch = audio.play(clip, plays, [&] { ++ends; });
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(audio.playing(ch));
    double last = 0, highest = 0;
    bool wrapped = false;
    ASSERT_TRUE(pumpUntil(queue, [&] {
      // Must come before the position is read: an ended channel reports 0, which would look like a
      // wrap.
      if (ends) return true;
      double pos = audio.positionMs(ch);
      EXPECT_LE(pos, 100.0);
      // Only a drop of more than 20 ms since the last look counts as a new play, so a small step
      // back is not mistaken for one.
      wrapped |= pos + 20 < last;
      last = pos;
      highest = std::max(highest, pos);
      return false;
    }));
    auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(ends, 1);
    // For two plays the floor is 120 ms, longer than one 100 ms play, so an end sent after the
    // first play would fail here.
    EXPECT_GT(elapsed, plays * 100.0 * 0.6);
    EXPECT_GT(highest, 50.0);
    EXPECT_EQ(wrapped, plays == 2);  // the position is of the current play
    EXPECT_FALSE(audio.playing(ch));
    EXPECT_EQ(audio.positionMs(ch), 0.0);
  }
}

TEST_F(DeviceAudio, StoppedSoundsNeverReportAnEnd) {
  int ends = 0;
  auto counted = [&] { ++ends; };
  Audio::Channel a = audio.play(clip, 1, counted);
  Audio::Channel b = audio.play(clip, 3, counted);
  ASSERT_NE(a, b);
  std::this_thread::sleep_for(30ms);
  audio.stop(a);
  EXPECT_FALSE(audio.playing(a));
  EXPECT_TRUE(audio.playing(b));
  Audio::Channel c = audio.play(clip, 1, counted);  // may take a's channel again
  audio.stopAll();
  EXPECT_FALSE(audio.playing(b) || audio.playing(c));
  // Longer than the 300 ms that b's three plays would take, so an end that slipped through would
  // show up.
  pumpUntil(queue, [] { return false; }, 400ms);
  EXPECT_EQ(ends, 0);

  // The mixer has finished, but its end is still queued when the sound is stopped: the stop wins,
  // and the channel's next sound gets only its own end.
  Audio::Channel d = audio.play(clip, 1, counted);
  // Only looks at the queue's size. Running the queue here would deliver d's end before the stop
  // could overtake it.
  auto deadline = std::chrono::steady_clock::now() + 3s;
  while (queue.size() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(queue.size(), 1u);
  audio.stop(d);
  int laterEnds = 0;
  Audio::Channel e = audio.play(clip, 1, [&] { ++laterEnds; });
  // The same channel number is the point: an end matched by number alone would now finish the new
  // sound.
  EXPECT_EQ(e, d);
  // The count of 1 shows that the old end did run; the checks after it show that it changed
  // nothing.
  EXPECT_EQ(queue.runPending(), 1u);  // the stale end of d
  EXPECT_TRUE(audio.playing(e));
  EXPECT_EQ(laterEnds, 0);
  EXPECT_TRUE(pumpUntil(queue, [&] { return laterEnds > 0; }));
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(laterEnds, 1);
  EXPECT_FALSE(audio.playing(e));
}

TEST(Audio, ClockedEndsFallExactlyOnTheSteppedClock) {
  TaskQueue queue;
  SteppedClock clock;
  Audio audio(queue, clock, Audio::Mode::Clocked);
  EXPECT_FALSE(audio.hasDevice());
  SoundClipPtr tenth = audio.loadMemory(makeWav(4410));
  // As many frames as the other clip but at half the rate, so it lasts 200 ms: the length must
  // come from the clip's own rate.
  SoundClipPtr fifth = audio.loadMemory(makeWav(4410, 22050, 1));
  ASSERT_TRUE(tenth && fifth);
  ASSERT_DOUBLE_EQ(Audio::lengthMs(tenth), 100.0);
  ASSERT_DOUBLE_EQ(Audio::lengthMs(fifth), 200.0);

  std::vector<std::string> ends;
  Audio::Channel twice = audio.play(tenth, 2, [&] { ends.push_back("twice"); });
  audio.play(fifth, 1, [&] { ends.push_back("fifth"); });
  Audio::Channel stopped = audio.play(tenth, 1, [&] { ends.push_back("stopped"); });
  audio.stop(stopped);
  // 150 ms is 50 ms into the second play of "twice". At 199 ms neither sound is due, and at 200
  // both are: two plays of 100 and one of 200.
  clock.step(150);
  audio.update();
  EXPECT_DOUBLE_EQ(audio.positionMs(twice), 50.0);
  clock.step(49);
  audio.update();
  EXPECT_TRUE(ends.empty());
  EXPECT_DOUBLE_EQ(audio.positionMs(twice), 99.0);
  clock.step(1);  // both due now: they end in the order they were played
  audio.update();
  EXPECT_EQ(ends, (std::vector<std::string>{"twice", "fifth"}));

  // An end handler that plays again: the new sound waits for its own time.
  ends.clear();
  // A std::function, because the handler has to name itself to play again.
  std::function<void()> again = [&] {
    ends.push_back("again");
    if (ends.size() < 3) audio.play(tenth, 1, again);
  };
  audio.play(tenth, 1, again);
  audio.play(tenth, 1, [&] { ends.push_back("other"); });
  clock.step(100);
  audio.update();
  // The replayed sound is not ended in the same update, so "again" appears once and "other" still
  // gets its turn.
  EXPECT_EQ(ends, (std::vector<std::string>{"again", "other"}));
  audio.stopAll();
  clock.step(1000);
  audio.update();
  EXPECT_EQ(ends.size(), 2u);
  // The queue was never run here, yet the ends arrived: on the clock they come straight from
  // update().
  EXPECT_EQ(queue.size(), 0u);
}

TEST(Audio, WithoutADeviceSoundsStillEndOnTheClock) {
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    TaskQueue queue;
    SteppedClock clock;
    Audio audio(queue, clock, Audio::Mode::Device);
    EXPECT_FALSE(audio.hasDevice());
    SoundClipPtr clip = audio.loadMemory(makeWav(4410));
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(Audio::lengthMs(clip), 100.0);
    int ends = 0;
    audio.play(clip, 3, [&] { ++ends; });
    // One millisecond short of three plays of 100 ms; the next step makes the end due.
    clock.step(299);
    audio.update();
    EXPECT_EQ(ends, 0);
    clock.step(1);
    audio.update();
    EXPECT_EQ(ends, 1);
  }
  // The variable belongs to the whole process, and the device tests need their own driver back.
  if (saved.empty()) {
    ::unsetenv("SDL_AUDIODRIVER");
  } else {
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  }
}

TEST(Audio, BadSoundsAreRefused) {
  TaskQueue queue;
  SteppedClock clock;
  Audio audio(queue, clock, Audio::Mode::Clocked);
  EXPECT_FALSE(audio.loadMemory({}));
  EXPECT_FALSE(audio.loadMemory(Bytes(300, 0x5A)));
  Bytes cut = makeWav(4410);
  // Thirty bytes stop inside the format chunk, which runs to byte 36, so neither the format nor
  // any samples are complete.
  cut.resize(30);
  EXPECT_FALSE(audio.loadMemory(cut));
  EXPECT_FALSE(audio.loadFile("/nonexistent/x.mp3"));
  // A refused sound gets channel -1 and its end handler must not run.
  EXPECT_EQ(audio.play(nullptr, 1, [] { FAIL(); }), -1);
  EXPECT_FALSE(audio.playing(-1));
  // Stopping a channel that does not exist has to do nothing; returning normally is the whole
  // check.
  audio.stop(-1);
  audio.stop(1000);
}

TEST(Audio, Mp3DecodesInBothModes) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
  std::string tmpl = (fs::temp_directory_path() / "nitzi-mp3-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
  const fs::path dir = ::mkdtemp(tmpl.data());
  const Bytes wav = makeWav(22050);  // 500 ms
  std::ofstream(dir / "tone.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  const std::string cmd = "lame --quiet -b 96 '" + (dir / "tone.wav").string() + "' '" + (dir / "tone.mp3").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  for (auto mode : {Audio::Mode::Device, Audio::Mode::Clocked}) {
    TaskQueue queue;
    SteppedClock clock;
    Audio audio(queue, clock, mode);
    SoundClipPtr fromFile = audio.loadFile(dir / "tone.mp3");
    std::ifstream in(dir / "tone.mp3", std::ios::binary);
    Bytes mp3((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SoundClipPtr fromMemory = audio.loadMemory(mp3);
    ASSERT_TRUE(fromFile && fromMemory);
    // The encoder pads a little at both ends.
    EXPECT_NEAR(Audio::lengthMs(fromFile), 500.0, 80.0);
    // Reading from a file or from memory must give the same length to the sample, padding
    // included.
    EXPECT_DOUBLE_EQ(Audio::lengthMs(fromMemory), Audio::lengthMs(fromFile));
  }
  fs::remove_all(dir);
}

TEST(Audio, SwitchedOffDecodesFailUntilSwitchedOn) {
  TaskQueue queue;
  SteppedClock clock;
  Audio audio(queue, clock, Audio::Mode::Clocked);
  std::string tmpl = (fs::temp_directory_path() / "nitzi-wav-XXXXXX").string();
  const fs::path dir = ::mkdtemp(tmpl.data());
  const Bytes wav = makeWav(441);
  // WAV bytes under an .mp3 name: the file must still load once decoding is on, so its content
  // decides and not its name.
  std::ofstream(dir / "a.mp3", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // The switch is static and so shared by every Audio. Ending on false leaves decoding on for the
  // tests that follow.
  for (bool off : {true, false}) {
    SCOPED_TRACE(off);
    Audio::failDecodes(off);
    EXPECT_EQ(audio.loadMemory(wav) == nullptr, off);
    EXPECT_EQ(audio.loadMemory(silentMp3()) == nullptr, off);
    EXPECT_EQ(audio.loadFile(dir / "a.mp3") == nullptr, off);
  }
  fs::remove_all(dir);
}

// A sound asked before the device opens starts on it when it opens; with no device it ends on the
// clock from when it was asked, as in a silent run.
TEST(Audio, SoundsAskedBeforeALateDeviceStartOnItOrEndOnTheClock) {
  const std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  for (const char* driver : {"dummy", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    const bool real = std::string(driver) == "dummy";
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    TaskQueue queue;
    SteppedClock clock;
    Audio audio(queue, clock, Audio::Mode::DeviceLater);
    EXPECT_FALSE(audio.hasDevice());
    SoundClipPtr clip = audio.loadMemory(makeWav(4410));
    ASSERT_TRUE(clip);
    ASSERT_DOUBLE_EQ(Audio::lengthMs(clip), 100.0);
    int ends = 0, stoppedEnds = 0;
    Audio::Channel ch = audio.play(clip, 1, [&] { ++ends; });
    Audio::Channel stopped = audio.play(clip, 1, [&] { ++stoppedEnds; });
    ASSERT_GE(ch, 0);
    audio.stop(stopped);
    // Five times the clip's length passes, but with the device still undecided the sound must
    // neither end nor move.
    clock.step(500);
    audio.update();
    queue.runPending();
    EXPECT_EQ(ends, 0) << "no end before the device is asked for";
    EXPECT_TRUE(audio.playing(ch));
    EXPECT_EQ(audio.positionMs(ch), 0.0);

    audio.openDevice();
    EXPECT_EQ(audio.hasDevice(), real);
    EXPECT_TRUE(audio.loadMemory(makeWav(441))) << "decoding goes on after the device opens";
    // The device plays in real time while the stepped clock stands still, so this branch waits by
    // pumping the queue.
    if (real) {
      EXPECT_TRUE(pumpUntil(queue, [&] { return audio.positionMs(ch) > 30; })) << "it is heard";
      EXPECT_TRUE(pumpUntil(queue, [&] { return ends == 1; }));
    } else {
      // No further step is needed: the clock already stands 500 ms after the play was asked, so
      // the 100 ms sound is overdue.
      audio.update();
      EXPECT_EQ(ends, 1);
    }
    EXPECT_FALSE(audio.playing(ch));
    audio.openDevice();  // once only
    EXPECT_EQ(audio.hasDevice(), real);
    EXPECT_EQ(stoppedEnds, 0);
  }
  if (saved.empty()) ::unsetenv("SDL_AUDIODRIVER");
  else ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

// One start of the sound layer in a fresh process (SDL learns the CPU once per process), with
// pictures converted on workers at the moment of the first decodes, as the app's start-up does.
TEST(AudioStartupChild, DecodesBesidePictureWorkers) {
  // Without the variable that the parent test sets, an ordinary run skips this.
  if (!std::getenv("NITZI_AUDIO_STARTUP_CHILD")) GTEST_SKIP() << "run by SoundLayerStartsBesidePictureDecodes";
  TaskQueue queue;
  SteppedClock clock;
  Audio audio(queue, clock, Audio::Mode::Clocked);
  // The workers spin on `go` so that their first conversions fall together with the first decodes,
  // not during thread creation.
  std::atomic<bool> go{false}, stop{false};
  std::vector<std::thread> workers;
  for (int i = 0; i < 6; ++i) {
    workers.emplace_back([&] {
      while (!go) std::this_thread::yield();
      while (!stop) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 24, SDL_PIXELFORMAT_RGB24);
        SDL_Surface* c = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        // SDL_FreeSurface takes null, so a failed create or convert needs no branch.
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
      }
      // These threads were not made by SDL, so they release its per-thread data themselves before
      // they finish.
      SDL_TLSCleanup();
    });
  }
  go = true;
  int failed = 0;
  for (int i = 0; i < 5; ++i) failed += audio.loadMemory(silentMp3()) == nullptr;
  stop = true;
  for (auto& t : workers) t.join();
  EXPECT_EQ(failed, 0);
  // Two frames of 1152 samples at 44.1 a millisecond, about 52.2 ms: neither frame may be lost.
  EXPECT_EQ(Audio::lengthMs(audio.loadMemory(silentMp3())), 2 * 1152 / 44.1);
}

TEST(Audio, SoundLayerStartsBesidePictureDecodes) {
  constexpr int kStarts = 300, kParallel = 8;
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("NITZI_AUDIO_STARTUP_CHILD=1");
  std::vector<char*> envp;
  // The pointers are taken only when the list is complete, since a growing vector would move its
  // strings and leave them dangling.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=AudioStartupChild.*", quiet = "--gtest_brief=1";
  char* argv[] = {self.data(), filter.data(), quiet.data(), nullptr};
  posix_spawn_file_actions_t quietOutput;
  posix_spawn_file_actions_init(&quietOutput);
  posix_spawn_file_actions_addopen(&quietOutput, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quietOutput, 2, "/dev/null", O_WRONLY, 0);
  int started = 0, finished = 0, failures = 0, running = 0;
  // Keeps up to eight children going: fill the free places, wait for whichever exits first, then
  // fill again until all 300 are done.
  while (finished < kStarts) {
    while (running < kParallel && started < kStarts) {
      pid_t pid;
      ASSERT_EQ(posix_spawn(&pid, self.c_str(), &quietOutput, nullptr, argv, envp.data()), 0);
      ++started;
      ++running;
    }
    int status = 0;
    ASSERT_GT(::wait(&status), 0);
    --running;
    ++finished;
    // A child killed by a signal counts as failed too; the exit status means something only after
    // a normal exit.
    failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  posix_spawn_file_actions_destroy(&quietOutput);
  EXPECT_EQ(failures, 0) << "of " << kStarts << " starts";
}
