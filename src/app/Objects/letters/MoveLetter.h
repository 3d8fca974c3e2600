#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/DisplayObjectContainer.h"
#include "platform/Lifetime.h"

namespace engine {
class Image;
}
class PlayLetters;
class MoveLetter;

// One letter travelling through the machine's pipes; its picture and name are its number.
class OneLetter : public engine::Sprite {
 public:
  OneLetter(MoveLetter& mlt, int whichLetter, int placeOfGame);
  // Gives the letter a new identity: its picture and name change.
  void become(int whichLetter);
  // A touch began on the letter.
  void checkTheLetter();

  std::shared_ptr<engine::Image> img;
  MoveLetter& mlt;
};

// The stream of letters through the pipes: 14 letters enter 2 s apart and run the waypoints
// lap after lap. Everything it schedules is bound to its own lifetime, so a stream that has
// been released (the app went to the background, or the screen is left) does nothing more.
class MoveLetter : public engine::Sprite {
 public:
  static constexpr int kLetters = 14;
  static constexpr double kReleaseMs = 2000;

  MoveLetter(PlayLetters& plt, int widthP, int heightP);
  ~MoveLetter() override;

  void ManageLetters();
  void moveToNextPoint(OneLetter& img, int index);
  // Ends the stream's lifetime and takes its letters off the display and the clock.
  void release();
  bool released() const { return !life.alive(); }

  // Waypoints in the area's pixels, and the seconds of the leg that ends at each.
  std::vector<std::array<double, 2>> movingPoint;
  std::vector<double> durationPoints;
  std::vector<std::shared_ptr<OneLetter>> letersToKill;
  int releases = 0;
  PlayLetters& plt;
  const int widthP, heightP;
  platform::LifeToken life;

 private:
  // A released or recycled letter's identity: a nearby letter when the draw says so, else the target.
  int identity(bool nearby) const;
  void sendFromTop(OneLetter& letter);
};
