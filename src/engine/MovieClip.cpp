/*
 * Steps through a list of textures by elapsed time. Textures and durations sit in parallel
 * vectors; currentTime_ is the position in the run, and the frame to show is found from it by
 * adding up durations. Jumps, rewinds and clock ticks end in showFrame, which hands the texture to
 * the Image base.
 */
#include "engine/MovieClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), fps_(fps > 0 ? fps : 12) {
  for (auto& f : frames) addFrame(std::move(f));
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration) {
  frames_.push_back(std::move(texture));
  durations_.push_back(duration >= 0 ? duration : 1.0 / fps_);
  if (frames_.size() == 1) {
    setTexture(frames_.front());
    readjustSize();
  }
}

double MovieClip::frameDuration(int frame) const {
  return frame >= 0 && frame < numFrames() ? durations_[static_cast<size_t>(frame)] : 0;
}

void MovieClip::setFrameDuration(int frame, double seconds) {
  if (frame >= 0 && frame < numFrames() && seconds >= 0) durations_[static_cast<size_t>(frame)] = seconds;
}

void MovieClip::setFps(double fps) {
  if (fps <= 0 || fps == fps_) return;
  // Old rate over new: going from 12 to 24 gives 0.5, which halves the durations and the position
  // alike, so the same frame stays current.
  double factor = fps_ / fps;
  for (double& d : durations_) d *= factor;
  currentTime_ *= factor;
  fps_ = fps;
}

double MovieClip::totalTime() const {
  double t = 0;
  for (double d : durations_) t += d;
  return t;
}

bool MovieClip::isComplete() const { return !loop_ && !frames_.empty() && currentTime_ >= totalTime(); }

void MovieClip::showFrame(int frame) {
  currentFrame_ = frame;
  setTexture(frames_[static_cast<size_t>(frame)]);
}

void MovieClip::setCurrentFrame(int frame) {
  if (frames_.empty()) return;
  frame = std::clamp(frame, 0, numFrames() - 1);
  currentTime_ = 0;
  for (int i = 0; i < frame; ++i) currentTime_ += durations_[static_cast<size_t>(i)];
  showFrame(frame);
}

void MovieClip::play() {
  if (isComplete()) setCurrentFrame(0);
  playing_ = true;
}

void MovieClip::stop() {
  playing_ = false;
  setCurrentFrame(0);
}

void MovieClip::advanceTime(double seconds) {
  if (!playing_ || frames_.empty() || !(seconds > 0) || !std::isfinite(seconds)) return;
  double total = totalTime();
  // Without this, a looping clip of zero-length frames would call fmod with a divisor of 0 and get
  // NaN as its time.
  if (total <= 0) return;
  if (!loop_ && currentTime_ >= total) return;
  currentTime_ += seconds;
  if (loop_) currentTime_ = std::fmod(currentTime_, total);
  bool complete = false;
  if (!loop_ && currentTime_ >= total) {
    currentTime_ = total;
    complete = true;
  }
  int frame = numFrames() - 1;
  if (!complete) {
    // Finds the first frame that ends after the time: with durations 0.1, 0.2, 0.2 and time 0.25
    // the ends are 0.1 and 0.3, so frame 1. Frames of zero length are passed over.
    double start = 0;
    for (int i = 0; i < numFrames(); ++i) {
      start += durations_[static_cast<size_t>(i)];
      if (currentTime_ < start) {
        frame = i;
        break;
      }
    }
  }
  if (frame != currentFrame_) showFrame(frame);
  if (complete) dispatchEventWith(EventType::Complete);
}

}  // namespace engine
