#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/Lifetime.h"
#include "platform/Log.h"

namespace platform {

class SoundClip {
 public:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  };
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  std::uint32_t bytes = 0;   // decoded length in the mixer's format
  double bytesPerMs = 0;
  double lengthMs = 0;
};

namespace {

constexpr int kChannels = 32;

// The mixer's finished callback carries no user data, so the one Audio that owns the device
// registers itself here. Guarded by gMutex; never held while calling into the mixer, whose
// audio lock the callback already holds.
std::mutex gMutex;
struct DeviceSide;
DeviceSide* gDevice = nullptr;
int gMixerOpens = 0;  // Audio objects that hold the mixer open (for decoding at least)

struct DeviceSide {
  TaskQueue* queue = nullptr;
  // Read on the audio thread: the serial of the play each channel runs now (0: none we want).
  std::array<std::atomic<std::uint64_t>, kChannels> liveSerial{};
  // Bytes mixed for the play each channel runs now.
  std::array<std::atomic<std::uint64_t>, kChannels> bytesMixed{};
  std::function<void(int, std::uint64_t)> deliver;  // bound to the owner's life
};

void SDLCALL onChannelFinished(int channel) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (!gDevice || channel < 0 || channel >= kChannels) return;
  std::uint64_t serial = gDevice->liveSerial[static_cast<std::size_t>(channel)].load();
  if (serial == 0) return;
  gDevice->queue->post([deliver = gDevice->deliver, channel, serial] { deliver(channel, serial); });
}

void SDLCALL countBytes(int, void*, int len, void* counter) {
  static_cast<std::atomic<std::uint64_t>*>(counter)->fetch_add(static_cast<std::uint64_t>(len > 0 ? len : 0));
}

// Two frames of a silent MPEG-1 layer III stream (mono, 44.1 kHz, 128 kbit/s): decoding it goes
// the way every sound of the app goes, through the MP3 decoder and the mixer's conversion.
Bytes silentMp3() {
  constexpr std::size_t kFrame = 417;
  Bytes bytes(2 * kFrame, 0);
  for (std::size_t f = 0; f < 2; ++f) {
    const std::uint8_t header[] = {0xFF, 0xFB, 0x90, 0xC0};
    std::copy(std::begin(header), std::end(header), bytes.begin() + static_cast<std::ptrdiff_t>(f * kFrame));
  }
  return bytes;
}

std::atomic<bool> gFailDecodes{false};

}  // namespace

struct Audio::Impl {
  TaskQueue& queue;
  const Clock& clock;
  bool device = false;   // sound goes to a device, ends come from the mixer
  bool mixerOpen = false;  // clips can be decoded
  bool sdlAudioInit = false;
  bool deviceLater = false;  // openDevice() has the device to open
  bool silent = false;       // MP3 sounds cannot be decoded: every clip is silent
  int freq = 0;
  int outChannels = 0;
  int bytesPerSample = 0;
  std::uint64_t nextSerial = 1;
  LifeToken life;
  DeviceSide side;
  // Decodes run on workers; the mixer is opened again under them when the device comes.
  std::mutex decodeMutex;

  struct Play {
    bool busy = false;
    bool waiting = false;  // asked before the device opened
    std::uint64_t serial = 0;
    SoundClipPtr clip;  // held so the chunk outlives its play
    int plays = 1;
    double startMs = 0;
    double endMs = 0;
    std::function<void()> onEnd;
  };
  std::array<Play, kChannels> plays;

  Impl(TaskQueue& q, const Clock& c) : queue(q), clock(c) {}

  // The clips keep the format they were decoded in whichever device plays them, so the mixer
  // takes no other: SDL converts for the device.
  bool openMixer(int chunkSamples = 1024) {
    if (Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 2, chunkSamples, nullptr, 0) != 0) return false;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &outChannels) == 0) {
      Mix_CloseAudio();
      return false;
    }
    bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    mixerOpen = true;
    return true;
  }

  void closeMixer() {
    if (mixerOpen) Mix_CloseAudio();
    mixerOpen = false;
  }

  bool initAudio(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    sdlAudioInit = ok;
    return ok;
  }

  void quitAudio() {
    if (sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInit = false;
  }

  // The device SDL picks (nullptr) or a named driver; on failure nothing stays open.
  bool openOn(const char* driver, int chunkSamples = 1024) {
    if (initAudio(driver) && openMixer(chunkSamples)) return true;
    quitAudio();
    return false;
  }

  // Silent runs still decode, so every clip has its true length: on a mixer already open,
  // else on SDL's dummy driver, which needs no hardware.
  // Closing SDL's dummy device waits for up to two of its periods; a mixer open only until the
  // device comes gets short ones.
  void openForDecoding(bool alreadyOpen, bool untilTheDevice = false) {
    const int chunk = untilTheDevice ? 256 : 1024;
    bool ok = (alreadyOpen || SDL_WasInit(SDL_INIT_AUDIO)) ? openMixer(chunk) : openOn("dummy", chunk);
    if (!ok) logLine(std::string("sound: cannot decode sounds (") + SDL_GetError() + "); every sound lasts 0 ms");
  }

  // Whether MP3 sounds decode on the mixer now open. Without, the run is silent and says so once.
  void checkDecoding() {
    if (!mixerOpen) return;
    std::string why;
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
      why = Mix_GetError();
    } else {
      const Bytes probe = silentMp3();
      SDL_RWops* rw = SDL_RWFromConstMem(probe.data(), static_cast<int>(probe.size()));
      Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
      if (chunk) Mix_FreeChunk(chunk);
      else why = Mix_GetError();
    }
    if (!why.empty() && !silent) logLine("sound: MP3 sounds cannot be decoded (" + why + "); running silent");
    silent = !why.empty();
  }

  void attachDevice() {
    {
      std::lock_guard<std::mutex> lock(gMutex);
      side.queue = &queue;
      side.deliver = life.bind([this](int channel, std::uint64_t serial) { deliverEnd(channel, serial); });
      gDevice = &side;
    }
    if (Mix_AllocateChannels(kChannels) < kChannels) logLine("sound: the mixer gave fewer than 32 channels");
    Mix_ChannelFinished(onChannelFinished);
  }

  void start(Mode mode) {
    // SDL learns the CPU's features once, on first use, without a lock: a picture converted on a
    // worker at the moment of the first sound conversion here can leave it without SSE2 for
    // good, and then no sound converts at all. Learn them before any worker runs.
    SDL_HasSSE2();

    std::unique_lock<std::mutex> lock(gMutex);
    const bool deviceTaken = gDevice != nullptr;
    const bool alreadyOpen = gMixerOpens > 0;
    lock.unlock();

    const bool wantDevice = mode != Mode::Clocked;
    if (wantDevice && deviceTaken) logLine("sound: the device is already in use; running silent");
    if (mode == Mode::Device && !deviceTaken) {
      if (openOn(nullptr)) device = true;
      else logLine(std::string("sound: no audio device (") + SDL_GetError() + "); running silent");
    }
    if (!mixerOpen) openForDecoding(alreadyOpen, mode == Mode::DeviceLater);

    lock.lock();
    if (mixerOpen) ++gMixerOpens;
    deviceLater = mode == Mode::DeviceLater && !deviceTaken && gMixerOpens == 1;
    lock.unlock();
    if (mode == Mode::DeviceLater && !deviceTaken && !deviceLater)
      logLine("sound: the mixer is shared; running silent");

    checkDecoding();
    if (device) attachDevice();
  }

  void openDeviceNow() {
    if (!deviceLater) return;
    deviceLater = false;
    {
      std::lock_guard<std::mutex> decodes(decodeMutex);
      // Only this Audio holds the mixer (see start), and nothing plays on it yet.
      const bool wasOpen = mixerOpen;
      closeMixer();
      quitAudio();
      if (openOn(nullptr)) {
        device = true;
      } else {
        logLine(std::string("sound: no audio device (") + SDL_GetError() + "); running silent");
        openForDecoding(false);
      }
      if (wasOpen != mixerOpen) {
        std::lock_guard<std::mutex> lock(gMutex);
        gMixerOpens += mixerOpen ? 1 : -1;
      }
      checkDecoding();
    }
    if (device) attachDevice();
    for (int c = 0; c < kChannels; ++c) {
      Play& p = plays[static_cast<std::size_t>(c)];
      if (!p.busy || !p.waiting) continue;
      p.waiting = false;
      if (device && !startOnMixer(c)) {
        // Counts as ended on the next turn, as a sound that cannot play does.
        p.endMs = clock.nowMs();
        p.clip = std::make_shared<SoundClip>();
      }
    }
  }

  bool startOnMixer(int channel) {
    Play& p = plays[static_cast<std::size_t>(channel)];
    // The channel is ours alone: its earlier play has ended and been delivered, or was halted,
    // so no finished callback of that play can still read the serial set here.
    auto index = static_cast<std::size_t>(channel);
    side.bytesMixed[index].store(0);
    side.liveSerial[index].store(p.serial);
    Mix_UnregisterAllEffects(channel);
    if (Mix_RegisterEffect(channel, countBytes, nullptr, &side.bytesMixed[index]) == 0)
      logLine(std::string("sound: no position for this sound: ") + Mix_GetError());
    if (Mix_PlayChannel(channel, p.clip->chunk.get(), p.plays - 1) < 0) {
      logLine(std::string("sound cannot play: ") + Mix_GetError());
      side.liveSerial[index].store(0);
      return false;
    }
    return true;
  }

  void shutdown() {
    life.end();  // ends already posted do nothing now
    if (device) {
      {
        std::lock_guard<std::mutex> lock(gMutex);
        gDevice = nullptr;
      }
      Mix_ChannelFinished(nullptr);
      Mix_HaltChannel(-1);
    }
    bool last = false;
    if (mixerOpen) {
      Mix_CloseAudio();
      std::lock_guard<std::mutex> lock(gMutex);
      last = --gMixerOpens == 0;
    }
    if (last) Mix_Quit();
    for (auto& p : plays) p = Play{};
    quitAudio();
  }

  SoundClipPtr makeClip(Mix_Chunk* chunk) {
    auto clip = std::make_shared<SoundClip>();
    clip->chunk.reset(chunk);
    clip->bytes = chunk->alen;
    double frameBytes = static_cast<double>(outChannels) * bytesPerSample;
    clip->bytesPerMs = freq * frameBytes / 1000.0;
    clip->lengthMs = clip->bytesPerMs > 0 ? clip->bytes / clip->bytesPerMs : 0;
    return clip;
  }

  int freeChannel() const {
    for (int c = 0; c < kChannels; ++c) {
      if (!plays[static_cast<std::size_t>(c)].busy) return c;
    }
    return -1;
  }

  // A natural end of the play `serial` on `channel`, on the main thread. A play that was
  // stopped meanwhile, or an earlier play of a channel used again, no longer matches.
  void deliverEnd(int channel, std::uint64_t serial) {
    Play& p = plays[static_cast<std::size_t>(channel)];
    if (!p.busy || p.serial != serial) return;
    auto onEnd = std::move(p.onEnd);
    release(channel);
    if (onEnd) onEnd();
  }

  void release(int channel) {
    plays[static_cast<std::size_t>(channel)] = Play{};
    side.liveSerial[static_cast<std::size_t>(channel)].store(0);
  }

  bool valid(Channel channel) const { return channel >= 0 && channel < kChannels; }
};

Audio::Audio(TaskQueue& mainQueue, const Clock& clock, Mode mode) : impl_(std::make_unique<Impl>(mainQueue, clock)) {
  impl_->start(mode);
}

Audio::~Audio() { impl_->shutdown(); }

bool Audio::hasDevice() const { return impl_->device; }

void Audio::openDevice() { impl_->openDeviceNow(); }

void Audio::failDecodes(bool on) { gFailDecodes = on; }

SoundClipPtr Audio::loadFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    logLine("sound file missing: " + file.string());
    return nullptr;
  }
  // The mixer decodes the whole file into memory.
  if (auto size = std::filesystem::file_size(file, ec); !ec && size > AssetFolder::kMaxAssetBytes) {
    logLine("sound file " + file.string() + " is " + std::to_string(size) + " bytes, over the limit of " +
            std::to_string(AssetFolder::kMaxAssetBytes) + "; not read");
    return nullptr;
  }
  if (gFailDecodes) {
    logLine("sound file " + file.string() + " cannot be decoded: decoding is switched off");
    return nullptr;
  }
  std::lock_guard<std::mutex> decodes(impl_->decodeMutex);
  if (!impl_->mixerOpen || impl_->silent) return std::make_shared<SoundClip>();
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    logLine("sound file " + file.string() + " cannot be decoded: " + Mix_GetError());
    return nullptr;
  }
  return impl_->makeClip(chunk);
}

SoundClipPtr Audio::loadMemory(const Bytes& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    logLine("sound bytes cannot be decoded: " + std::to_string(bytes.size()) + " bytes");
    return nullptr;
  }
  if (gFailDecodes) {
    logLine("sound bytes cannot be decoded: decoding is switched off");
    return nullptr;
  }
  std::lock_guard<std::mutex> decodes(impl_->decodeMutex);
  if (!impl_->mixerOpen || impl_->silent) return std::make_shared<SoundClip>();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    logLine(std::string("sound bytes cannot be decoded: ") + Mix_GetError());
    return nullptr;
  }
  return impl_->makeClip(chunk);
}

double Audio::lengthMs(const SoundClipPtr& clip) { return clip ? clip->lengthMs : 0; }

Audio::Channel Audio::play(const SoundClipPtr& clip, int plays, std::function<void()> onEnd) {
  if (!clip) return -1;
  plays = std::max(plays, 1);  // the mixer would read 0 as "forever"
  Impl& m = *impl_;
  int channel = m.freeChannel();
  if (channel < 0) {
    logLine("sound: every channel is busy; sound dropped");
    return -1;
  }
  auto& p = m.plays[static_cast<std::size_t>(channel)];
  p.busy = true;
  p.serial = m.nextSerial++;
  p.clip = clip;
  p.plays = plays;
  p.startMs = m.clock.nowMs();
  p.endMs = p.startMs + clip->lengthMs * plays;
  p.onEnd = std::move(onEnd);

  if (m.deviceLater && clip->chunk) {
    p.waiting = true;  // starts when the device opens
  } else if (m.device && clip->chunk && !m.startOnMixer(channel)) {
    m.release(channel);
    return -1;
  }
  return channel;
}

void Audio::stop(Channel channel) {
  Impl& m = *impl_;
  if (!m.valid(channel) || !m.plays[static_cast<std::size_t>(channel)].busy) return;
  const auto& p = m.plays[static_cast<std::size_t>(channel)];
  const bool halt = m.device && p.clip->chunk && !p.waiting;
  m.release(channel);
  if (halt) Mix_HaltChannel(channel);  // its finished callback now finds no serial
}

void Audio::stopAll() {
  Impl& m = *impl_;
  for (int c = 0; c < kChannels; ++c) m.release(c);
  if (m.device) Mix_HaltChannel(-1);
}

bool Audio::playing(Channel channel) const {
  return impl_->valid(channel) && impl_->plays[static_cast<std::size_t>(channel)].busy;
}

double Audio::positionMs(Channel channel) const {
  const Impl& m = *impl_;
  if (!playing(channel)) return 0;
  const auto& p = m.plays[static_cast<std::size_t>(channel)];
  const double length = p.clip->lengthMs;
  if (length <= 0 || p.waiting) return 0;
  double elapsed;
  if (m.device && p.clip->chunk) {
    elapsed = static_cast<double>(m.side.bytesMixed[static_cast<std::size_t>(channel)].load()) / p.clip->bytesPerMs;
  } else {
    elapsed = m.clock.nowMs() - p.startMs;
  }
  elapsed = std::clamp(elapsed, 0.0, length * p.plays);
  // Within the current play; the last one reads its full length once it is through.
  double index = std::min(std::floor(elapsed / length), static_cast<double>(p.plays - 1));
  return elapsed - index * length;
}

void Audio::update() {
  Impl& m = *impl_;
  const double now = m.clock.nowMs();
  // Sounds started by an end handler wait for the next update, even when they last 0 ms.
  const std::uint64_t newest = m.nextSerial;
  for (;;) {
    int due = -1;
    for (int c = 0; c < kChannels; ++c) {
      const auto& p = m.plays[static_cast<std::size_t>(c)];
      if (!p.busy || p.waiting || p.serial >= newest || p.endMs > now) continue;
      if (m.device && p.clip->chunk) continue;  // the mixer reports these
      if (due < 0) {
        due = c;
        continue;
      }
      const auto& d = m.plays[static_cast<std::size_t>(due)];
      if (p.endMs < d.endMs || (p.endMs == d.endMs && p.serial < d.serial)) due = c;
    }
    if (due < 0) return;
    m.deliverEnd(due, m.plays[static_cast<std::size_t>(due)].serial);
  }
}

}  // namespace platform
