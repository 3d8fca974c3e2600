#pragma once
#include <memory>
#include <vector>

#include "engine/Animatable.h"
#include "engine/Image.h"

namespace engine {

// A frame animation from a list of textures (usually atlas.getTextures(prefix)), sized by its
// first frame. It plays when added to the animation clock (Engine::current()->clock().add(clip)).
// A run that does not loop stops on its last frame and dispatches "complete" once.
class MovieClip : public Image, public Animatable {
 public:
  explicit MovieClip(std::vector<std::shared_ptr<Texture>> frames, double fps = 12);

  // duration < 0: 1 / fps.
  void addFrame(std::shared_ptr<Texture> texture, double duration = -1);
  int numFrames() const { return static_cast<int>(frames_.size()); }
  int currentFrame() const { return currentFrame_; }
  void setCurrentFrame(int frame);
  double frameDuration(int frame) const;
  void setFrameDuration(int frame, double seconds);

  // Changing the rate rescales every frame's duration.
  double fps() const { return fps_; }
  void setFps(double fps);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

  // play() after a finished run starts it again from the first frame.
  void play();
  void pause() { playing_ = false; }
  // Pauses and returns to the first frame.
  void stop();
  bool isPlaying() const { return playing_ && !isComplete(); }
  bool isComplete() const;
  double totalTime() const;
  double currentTime() const { return currentTime_; }

  void advanceTime(double seconds) override;

 private:
  void showFrame(int frame);
  std::vector<std::shared_ptr<Texture>> frames_;
  std::vector<double> durations_;
  double fps_;
  double currentTime_ = 0;  // within the run, 0..totalTime
  int currentFrame_ = 0;
  bool loop_ = true;
  bool playing_ = true;
};

}  // namespace engine
