/*
 * Keeps a stream of tappable letters moving along a fixed path: ManageLetters adds them one by one
 * on a timer, and each then runs a chain of linear tweens from waypoint to waypoint. After a lap
 * the same object gets a new identity and enters again from the top. The callbacks of timers,
 * tweens and touches are bound to the stream's life, so ending it stops every chain. Taps go to
 * the PlayLetters screen, whose theRightLetter also decides which letters appear.
 */
#include "Objects/letters/MoveLetter.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/EnglishLetters.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "platform/Random.h"
#include "states/PlayLetters.h"

namespace {
double random01() { return platform::Random::shared().next(); }

// The waypoints as fractions of the area, and each leg's seconds: one lap is 31.8 s.
constexpr double kWaypoints[12][3] = {{0.64, 0, 0.6},   {0.65, 0.04, 0.6}, {0.67, 0.07, 0.6}, {0.91, 0.07, 6},
                                      {0.91, 0.31, 2},  {0.89, 0.35, 1},   {0.57, 0.35, 6},   {0.52, 0.41, 1},
                                      {0.52, 0.75, 2},  {0.46, 0.82, 2},   {0.4, 0.82, 2},    {0, 0.82, 8}};
}  // namespace

OneLetter::OneLetter(MoveLetter& mlt, int whichLetter, int placeOfGame) : mlt(mlt) {
  const double side = std::round(0.052 * placeOfGame);
  img = std::make_shared<engine::Image>(
      atlasPicture(mlt.plt.ta.get(), englishletters::nameOf(whichLetter), "letter machine"));
  img->setWidth(side);
  img->setHeight(side);
  addChild(img);
  become(whichLetter);
  addEventListener(engine::EventType::Touch, mlt.life.bind([this](engine::Event& e) {
    // Only the start of a touch counts, so holding or dragging a finger does not report the letter
    // again.
    if (static_cast<engine::TouchEvent&>(e).getTouch(this, engine::TouchPhase::Began)) checkTheLetter();
  }));
}

void OneLetter::become(int whichLetter) {
  setName(englishletters::show(*img, mlt.plt.ta.get(), whichLetter, "letter machine"));
}

void OneLetter::checkTheLetter() { mlt.plt.letterTapped(*this); }

MoveLetter::MoveLetter(PlayLetters& plt, int widthP, int heightP) : plt(plt), widthP(widthP), heightP(heightP) {
  for (const auto& point : kWaypoints) {
    movingPoint.push_back({std::round(point[0] * widthP), std::round(point[1] * heightP)});
    durationPoints.push_back(point[2]);
  }
}

MoveLetter::~MoveLetter() { release(); }

int MoveLetter::identity(bool nearby) const {
  // theRightLetter is read at each call, so letters already travelling keep their identity until
  // their lap ends.
  return nearby ? englishletters::nearbyLetter(plt.theRightLetter) : plt.theRightLetter;
}

void MoveLetter::ManageLetters() {
  // The timer set after the last letter still fires; this check ends the chain there.
  if (releases >= kLetters || released()) return;
  ++releases;
  // Three in ten released letters are nearby ones.
  auto letter = std::make_shared<OneLetter>(*this, identity(std::round(random01() * 5) < 2), widthP);
  // The list keeps the letter alive for the raw pointer that moveToNextPoint gives its tween
  // callback.
  letersToKill.push_back(letter);
  addChild(letter);
  sendFromTop(*letter);
  plt.game.runtime().timers.after(kReleaseMs, life.bind([this] { ManageLetters(); }));
}

void MoveLetter::sendFromTop(OneLetter& letter) {
  // Starts one letter height above the area, so the first leg slides it down to waypoint 0.
  letter.setPosition(movingPoint[0][0], -letter.img->height());
  moveToNextPoint(letter, 0);
}

void MoveLetter::moveToNextPoint(OneLetter& img, int index) {
  auto* engine = engine::Engine::current();
  if (!engine || released()) return;
  if (index >= static_cast<int>(movingPoint.size())) {
    // The end of a lap: the letter comes back from the top as a new letter, half of the time a
    // nearby one.
    img.become(identity(std::round(random01() * 5) < 3));
    img.setVisible(true);
    sendFromTop(img);
    return;
  }
  const auto& to = movingPoint[static_cast<std::size_t>(index)];
  auto target = std::static_pointer_cast<engine::DisplayObject>(img.shared_from_this());
  auto tween = engine->clock().tween(target, durationPoints[static_cast<std::size_t>(index)], "linear");
  tween->moveTo(to[0], to[1]);
  OneLetter* letter = &img;
  tween->onComplete = life.bind([this, letter, index] { moveToNextPoint(*letter, index + 1); });
}

void MoveLetter::release() {
  if (!life.alive()) return;
  // Ended before the letters are dropped, so no bound callback can reach one that is gone.
  life.end();
  auto* engine = engine::Engine::current();
  for (auto& letter : letersToKill) {
    if (engine) engine->clock().removeTweens(letter.get());
    letter->removeEventListeners();
    letter->removeFromParent();
  }
  letersToKill.clear();
}
