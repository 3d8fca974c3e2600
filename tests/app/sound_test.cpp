/*
 * Exercises PlayGenericSound on its main, callback and background channels, asking for sounds by
 * name and checking which channel is busy and when the caller's function runs. The fixture writes
 * silent clips of known length to a temporary folder. Worker threads load them, the task queue
 * hands the results back, and run() steps a manual clock, so playing time does not depend on the
 * machine. The last test instead opens a device and waits in real time.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "managers/PlayGenericSound.h"
#include "platform/Audio.h"
#include "screen_support.h"

namespace fs = std::filesystem;

namespace {
// A silent 16-bit mono WAV of the given length; the mixer tells formats by their content.
std::vector<char> silentWav(int ms) {
  // Multiplying before dividing keeps short lengths from truncating to zero: 100 ms gives 22050 *
  // 100 / 1000 = 2205 samples, or 4410 bytes at two bytes a sample.
  const int rate = 22050, samples = rate * ms / 1000, bytes = samples * 2;
  std::vector<char> out;
  // WAV fields are little-endian, so the lowest byte goes first: 4410 (0x113A) is written as 3A 11
  // 00 00.
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
  auto put16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  // The RIFF size leaves out its own tag and size field: the header is 44 bytes long, so 36 of
  // them count, plus the samples.
  tag("RIFF"); put32(36 + bytes); tag("WAVE");
  // In order: a 16-byte block, PCM, one channel, the sample rate, bytes per second (22050 * 2 =
  // 44100), bytes per sample frame and bits per sample. The two derived values must follow the
  // rate and width if those change.
  tag("fmt "); put32(16); put16(1); put16(1); put32(rate); put32(rate * 2); put16(2); put16(16);
  tag("data"); put32(bytes);
  out.resize(out.size() + bytes, 0);
  return out;
}
}  // namespace

class SoundService : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs of the same test on one machine apart.
    root_ = fs::temp_directory_path() / ("nitzi-sound-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "audio");
    // The tests' run() times are worked out from these lengths, so changing one means checking
    // each wait that depends on it.
    for (auto [name, ms] : {std::pair{"short", 100}, {"mid", 200}, {"long", 1000}, {"loop", 300}}) {
      auto wav = silentWav(ms);
      std::ofstream(root_ / "audio" / (std::string(name) + ".mp3"), std::ios::binary).write(wav.data(), static_cast<std::streamsize>(wav.size()));
    }
    assets_ = std::make_unique<platform::AssetFolder>(root_);
    // In this mode a sound ends when clock_ has moved past its length, and only run() moves that
    // clock.
    audio_ = std::make_unique<platform::Audio>(queue_, clock_, platform::Audio::Mode::Clocked);
    sound_ = std::make_unique<PlayGenericSound>(*audio_, *assets_, workers_, queue_);
  }
  void TearDown() override {
    // The order matters: the service goes first, then its loads finish and their queued results
    // run while the audio they may refer to still exists. The files go last, when no worker can
    // still be reading them.
    sound_.reset();
    workers_.waitIdle();
    queue_.runPending();
    audio_.reset();
    fs::remove_all(root_);
  }
  // Lets loads arrive and the clock move on by `ms`, a frame at a time.
  void run(double ms) {
    // One frame is 10 ms: finished loads are delivered, time moves, the mixer notices ended
    // sounds, and the second runPending() runs what that update queued. run(20) is thus two
    // frames, enough for a file to load and start.
    for (double t = 0; t < ms; t += 10) {
      workers_.waitIdle();
      queue_.runPending();
      clock_.step(10);
      audio_->update();
      queue_.runPending();
    }
    // Collects loads that the last frame started, so a test sees their result without another step
    // of the clock.
    workers_.waitIdle();
    queue_.runPending();
  }
  // Members are destroyed in reverse order, so the clock, queue and pool outlive the objects built
  // on them.
  fs::path root_;
  platform::SteppedClock clock_;
  platform::TaskQueue queue_;
  platform::WorkerPool workers_{2};
  std::unique_ptr<platform::AssetFolder> assets_;
  std::unique_ptr<platform::Audio> audio_;
  std::unique_ptr<PlayGenericSound> sound_;
};

TEST_F(SoundService, MainChannelDropsRequestsWhileBusyAndChainsTwoSounds) {
  sound_->PlaySoundNow("long");
  run(20);
  ASSERT_TRUE(sound_->mainBusy());
  sound_->PlaySoundNow("Tryagain");  // dropped, even the built-in clip
  sound_->PlaySoundNow("short");
  // In total 1010 ms have passed, just beyond the 1000 ms clip. Had "short" been queued rather
  // than dropped, its 100 ms would still keep the channel busy.
  run(990);
  EXPECT_FALSE(sound_->mainBusy()) << "only the first sound played";

  // The clips last 100 and 200 ms. The checks fall at about 50 ms (first playing), 150 ms (second
  // under way) and 400 ms (both over).
  sound_->PlayTwoSounds("short", "mid");
  run(50);
  EXPECT_TRUE(sound_->mainBusy());
  run(100);  // the first has ended; the second is loading or playing
  EXPECT_TRUE(sound_->mainBusy());
  // The flag stands for a second sound still to be asked for, so it clears when that sound is
  // requested, not when it ends.
  EXPECT_FALSE(sound_->twoSounds);
  run(250);
  EXPECT_FALSE(sound_->mainBusy());

  // ResetSound during the first leaves the second pending for the next sound that ends.
  sound_->PlayTwoSounds("short", "mid");
  run(20);
  sound_->ResetSound();
  EXPECT_TRUE(sound_->twoSounds);
  sound_->PlaySoundNow("short");
  // 130 ms outlasts "short" (100 ms), so a busy channel here can only be the left-over "mid".
  run(130);
  EXPECT_TRUE(sound_->mainBusy()) << "the pending second follows";
}

TEST_F(SoundService, CallbackChannelRunsItsFunctionByTheRules) {
  int f = 0, g = 0;
  sound_->PlaySoundNowWithFuncBack("missing", [&] { ++f; });
  EXPECT_EQ(f, 1) << "a missing file runs the function inside the call";

  f = 0;
  sound_->PlaySoundNowWithFuncBack("long", [&] { ++f; });
  run(20);
  ASSERT_TRUE(sound_->callbackBusy());
  // The new function also takes the place of the waiting one: f never runs, while g runs now and
  // once more when "long" ends.
  sound_->PlaySoundNowWithFuncBack("short", [&] { ++g; });
  EXPECT_EQ(g, 1) << "a busy channel runs the new function at once";
  run(1000);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(g, 2) << "and again when the playing sound ends";

  f = g = 0;
  sound_->PlaySoundNowWithFuncBack("long", [&] { ++f; });
  run(20);
  // Praise asked for during a sound stores its function without running it, and drops the earlier
  // one. killSoundFB() then runs the stored function exactly once.
  sound_->commentGoodWithFuncBack([&] { ++g; });
  EXPECT_EQ(g, 0);
  sound_->killSoundFB();
  EXPECT_EQ(f, 0);
  EXPECT_EQ(g, 1);
  sound_->killSoundFB();  // idle: nothing runs
  EXPECT_EQ(g, 1);
}

TEST_F(SoundService, GlobalStopKeepsChannelsBusyUntilTheirOwnStop) {
  int f = 0;
  sound_->PlaySoundNow("long");
  sound_->PlaySoundNowWithFuncBack("long", [&] { ++f; });
  run(20);
  // Playback halts but the channels keep their busy state, so even 2000 ms later, twice the clip's
  // length, no end has been reported.
  sound_->globalStop();
  run(2000);
  EXPECT_TRUE(sound_->mainBusy());
  EXPECT_EQ(f, 0) << "the global stop runs no function";
  // Dropped, since the main channel still counts as busy. After ResetSound() the same request is
  // accepted.
  sound_->PlaySoundNow("short");
  run(20);
  EXPECT_TRUE(sound_->mainBusy());
  sound_->ResetSound();
  sound_->killSoundFB();
  EXPECT_EQ(f, 1);
  sound_->PlaySoundNow("short");
  run(20);
  EXPECT_TRUE(sound_->mainBusy());
}

TEST_F(SoundService, BackgroundLoopIsReplacedOnlyByAFileThatExists) {
  sound_->PlayBackGroundSound("loop");
  run(20);
  EXPECT_TRUE(sound_->backgroundBusy());
  sound_->PlayBackGroundSound("missing");
  // More than six passes of the 300 ms loop, so one that played only once would have ended.
  run(2000);
  EXPECT_TRUE(sound_->backgroundBusy()) << "the loop plays on, 400 times";
  sound_->PlaySoundNow("short");
  run(20);
  sound_->killSoundBack();
  EXPECT_FALSE(sound_->backgroundBusy());
  EXPECT_TRUE(sound_->mainBusy());
}

TEST_F(SoundService, BuiltInClipsBelongToTheirChannel) {
  // "endLevel" is built in for the callback channel only; "Tryagain" for the main one only.
  int f = 0;
  // Built-in clips need no load: the channel is busy as soon as the call returns, without run().
  sound_->PlaySoundNowWithFuncBack("endLevel", [&] { ++f; });
  EXPECT_TRUE(sound_->callbackBusy());
  EXPECT_EQ(f, 0);
  sound_->PlaySoundNowWithFuncBack("Tryagain", [&] { ++f; });
  EXPECT_EQ(f, 1);  // busy channel: runs at once
  sound_->killSoundFB();
  // Reset because killSoundFB() has just run the function kept from the request before.
  f = 0;
  sound_->PlaySoundNowWithFuncBack("Tryagain", [&] { ++f; });
  EXPECT_EQ(f, 1) << "no file of that name: runs at once";
  sound_->PlaySoundNow("endLevel");
  EXPECT_FALSE(sound_->mainBusy());
  sound_->PlaySoundNow("Tryagain");
  EXPECT_TRUE(sound_->mainBusy());
}

TEST_F(SoundService, CancelledLoadsNeverPlay) {
  int f = 0;
  sound_->PlaySoundNowWithFuncBack("long", [&] { ++f; });
  sound_->PlaySoundNow("long");
  // Called before any run(), so neither load has been delivered yet. Cancelling drops the callback
  // as well as the sound.
  sound_->cancelLoads();
  run(1500);
  EXPECT_FALSE(sound_->callbackBusy());
  EXPECT_FALSE(sound_->mainBusy());
  EXPECT_EQ(f, 0);
}

// With every decode failing, whatever waits on a sound goes on exactly once, as if it had ended.
TEST_F(SoundService, EveryWaitGoesOnWhenNoSoundDecodes) {
  EveryDecodeFails failing;
  PlayGenericSound sound(*audio_, *assets_, workers_, queue_);  // its built-in clips fail too
  int stale = 0;
  // One way of waiting on a sound. Rows for the main channel take no function, so they supply
  // wentOn to show that the second sound was requested, and their `ran` must stay 0.
  struct Row {
    const char* what;
    std::function<void(std::function<void()>)> ask;
    std::function<bool()> wentOn;  // else: the function ran
  };
  const Row rows[] = {
      {"the callback channel's sound", [&](auto done) { sound.PlaySoundNowWithFuncBack("short", done); }, {}},
      {"the level-break jingle", [&](auto done) { sound.PlaySoundNowWithFuncBack("endLevel", done); }, {}},
      {"the answer's praise", [&](auto done) { sound.commentGoodWithFuncBack(done); }, {}},
      {"a request that replaced one still loading",
       [&](auto done) {
         // The request for "mid" replaces this one while it loads, so this function must never
         // run; `stale` counts it if it does.
         sound.PlaySoundNowWithFuncBack("long", [&] { ++stale; });
         sound.PlaySoundNowWithFuncBack("mid", done);
       },
       {}},
      {"praise after a sound still loading",
       [&](auto done) {
         sound.PlaySoundNowWithFuncBack("long", [&] { ++stale; });
         sound.commentGoodWithFuncBack(done);
       },
       {}},
      {"the second of two sounds", [&](auto) { sound.PlayTwoSounds("short", "mid"); },
       [&] { return sound.lastMainRequest() == "mid" && !sound.twoSounds; }},
      {"the second after a built-in first", [&](auto) { sound.PlayTwoSounds("Tryagain", "short"); },
       [&] { return sound.lastMainRequest() == "short" && !sound.twoSounds; }},
      {"the second after a missing first", [&](auto) { sound.PlayTwoSounds("missing", "long"); },
       [&] { return sound.lastMainRequest() == "long" && !sound.twoSounds; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    int ran = 0;
    row.ask([&] { ++ran; });
    // Three frames are shorter than the shortest file (100 ms), so going on this early comes from
    // the failed decode and not from a sound's end.
    run(30);
    if (row.wentOn) EXPECT_TRUE(row.wentOn());
    else EXPECT_EQ(ran, 1);
    // Long enough for a second, late call of the function to show up in `ran`.
    run(2000);
    EXPECT_EQ(ran, row.wentOn ? 0 : 1) << "once only";
    EXPECT_FALSE(sound.mainBusy() || sound.callbackBusy());
    EXPECT_EQ(stale, 0);
  }
}

// The quiz's first instruction is asked before a window's late device opens: it is heard on it.
TEST_F(SoundService, AnInstructionAskedBeforeTheDeviceOpensIsHeardOnIt) {
  sound_.reset();
  audio_.reset();  // the device is for one Audio alone
  audio_ = std::make_unique<platform::Audio>(queue_, clock_, platform::Audio::Mode::DeviceLater);
  sound_ = std::make_unique<PlayGenericSound>(*audio_, *assets_, workers_, queue_);
  int f = 0;
  sound_->PlaySoundNowWithFuncBack("mid", [&] { ++f; });
  // The clock passes the 200 ms of "mid" more than twice over, yet the request neither ends nor
  // runs its function without a device.
  run(500);
  EXPECT_EQ(sound_->lastCallbackRequest(), "mid");
  EXPECT_TRUE(sound_->callbackBusy()) << "it waits for the device";
  EXPECT_EQ(f, 0);
  audio_->openDevice();
  ASSERT_TRUE(audio_->hasDevice()) << "the tests run on SDL's dummy audio driver";
  double heard = 0;
  const auto start = std::chrono::steady_clock::now();
  // The device plays at its own pace, so this loop waits in real time and leaves clock_ alone. The
  // three seconds only bound a failure.
  while (f == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    queue_.runPending();
    // The highest position is kept, because a reading taken after the end would not tell how far
    // the sound got.
    heard = std::max(heard, sound_->positionFB());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(heard, 100.0) << "played on the device";
  EXPECT_EQ(f, 1);
  EXPECT_FALSE(sound_->callbackBusy());
}
