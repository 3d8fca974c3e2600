/*
 * Builds one activity tile from atlas pictures sized as fractions of the planner's activityWH, and
 * runs its countdown. A press of the button goes to the planner with the tile's index, and the
 * planner decides whether to start or finish. Starting records the clock time and sets timeDown;
 * while that flag holds, each update derives the bar and the text from the time elapsed since
 * then. Finishing clears the flag and swaps the button for the tick picture and particles.
 */
#include "Objects/gettingReady/MorningReadyActivity.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "Runtime.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/TextureAtlas.h"
#include "managers/particleManagerGeneral.h"
#include "states/GettingReadyInMorning.h"

namespace {
constexpr double kPlate = 0.7681159420289, kLabel = 0.69130434782601, kLabelH = 0.112727272727272;
}

// The planner's atlas, activityWH and activityTime must be ready before this runs, since sizes,
// pictures and the first text are read from them here.
MorningReadyActivity::MorningReadyActivity(GettingReadyInMorning& p, int i) : planner(p), index(i) {
  auto& ta = *planner.ta;
  const double s = planner.activityWH;
  auto image = [&](const std::string& name, double w, double h, double x, double y) {
    auto img = std::make_shared<engine::Image>(ta.getTexture(name));
    img->resize(w, h);
    img->setPosition(x, y);
    img->setTouchable(false);
    addChild(img);
    return img;
  };
  activityImage = image(GettingReadyInMorning::imagesNames[static_cast<std::size_t>(i)], s, s, 0, 0);
  const double plateW = kPlate * s, plateH = 0.2838709677 * plateW;
  activityLabelBack = image(i == 0 ? "downDoing" : "downProgress", plateW, plateH, (s - plateW) / 2, s);
  const double labelW = kLabel * s, labelH = kLabelH * labelW;
  activityLabel = image(GettingReadyInMorning::activityLabels[static_cast<std::size_t>(i)], labelW, labelH,
                        (s - labelW) / 2, s + (plateH - labelH) / 2);
  greenProgress = image("down", 0.92 * s, 0.12452107279693486 * 0.92 * s, 0.04 * s, 0.86 * s);
  // The bar is sized in full first for its height, then narrowed to nothing; update widens it
  // again up to 0.92 * s.
  greenProgress->setWidth(0);

  activityTimeTxt = std::make_shared<engine::TextField>(s, 0.13 * s, planner.activityTime[static_cast<std::size_t>(i)],
                                                        Utils::kFontName, engine::BitmapFont::NativeSize, 0xFFFFFF);
  activityTimeTxt->setHAlign(engine::HAlign::Center);
  activityTimeTxt->setAutoScale(true);
  activityTimeTxt->setTouchable(false);
  activityTimeTxt->setY(0.875 * s);
  addChild(activityTimeTxt);

  const double buttonW = kLabel * s, buttonH = 0.39722222 * buttonW;
  startStopCmplete = std::make_shared<engine::Button>(ta.getTexture("start"));
  startStopCmplete->setWidth(buttonW);
  startStopCmplete->setHeight(buttonH);
  startStopCmplete->setPosition((s - buttonW) / 2, s + (s - kPlate * s) / 2 + 2 * kLabel * s * kLabelH);
  // Only the first activity shows its button at the start; the others get theirs in
  // startActivityNow.
  startStopCmplete->setVisible(i == 0);
  startStopCmplete->addEventListener(engine::EventType::Triggered,
                                     planner.bound([this](engine::Event&) { planner.startOrFinish(index); }));
  addChild(startStopCmplete);

  const double viW = 0.2 * s, viH = 1.0708661417 * viW;
  vi = image("vi", viW, viH, 0.8 * s, s - viH);
  vi->setVisible(false);
  readTotal();
}

// Defined here because the header only forward-declares particleManagerGeneral, and the unique_ptr
// needs the complete type to delete it.
MorningReadyActivity::~MorningReadyActivity() = default;

void MorningReadyActivity::readTotal() {
  // A text that yields no duration counts as 0 seconds, which update treats as already over.
  totalSec = GettingReadyInMorning::durationSeconds(planner.activityTime[static_cast<std::size_t>(index)]).value_or(0);
}

std::string MorningReadyActivity::countdownText(std::int64_t secondsLeft) {
  const std::int64_t minutes = secondsLeft / 60, seconds = secondsLeft - 60 * minutes;
  // Seconds below ten get a leading zero: 125 gives 2 minutes and 5 seconds, so "2:05".
  return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void MorningReadyActivity::startActivityNow() {
  // A duration changed in the settings before this activity began counts.
  readTotal();
  running = true;
  startStopCmplete->setUpState(planner.ta->getTexture("finish"));
  startStopCmplete->setVisible(true);
  activityLabelBack->setTexture(planner.ta->getTexture("downDoing"));
  timeFromStartActivity = planner.game.runtime().clock().nowMs();
  // Must be set before the update call below, which returns at once without it; that call shows
  // the first state without waiting for the next tick.
  timeDown = true;
  update();
}

void MorningReadyActivity::update() {
  if (!timeDown) return;
  const double s = planner.activityWH;
  // Taken from the clock in milliseconds, not summed per call, so late or uneven updates cause no
  // drift.
  const double elapsed = (planner.game.runtime().clock().nowMs() - timeFromStartActivity) / 1000;
  const double total = static_cast<double>(totalSec);
  const auto left = static_cast<std::int64_t>(std::floor(total - elapsed));
  // A zero duration is over at once: a full bar, never a division by zero.
  const double fraction = totalSec > 0 ? std::clamp(elapsed / total, 0.0, 1.0) : 1.0;
  // With a total of 120 and 30 seconds elapsed the fraction is 0.25, so the bar is 0.23 * s wide.
  greenProgress->setWidth(0.92 * s * fraction);
  if (left > 1) {
    activityTimeTxt->setText(countdownText(left));
  } else {
    activityTimeTxt->setText("0:00");
    // Only the counting ends here; running stays true until finish.
    timeDown = false;
  }
}

void MorningReadyActivity::finish() {
  startStopCmplete->setEnabled(false);
  startStopCmplete->setVisible(false);
  if (!prt) prt = std::make_unique<particleManagerGeneral>(planner.game);
  const double s = planner.activityWH;
  // The x is the middle of the slot numbered activityNow in a row of slots s wide: slot 2 with s =
  // 100 gives 250.
  prt->spawn(planner.activityNow * s + s / 2, 0.6 * planner.game.stageH);
  vi->setVisible(true);
  timeDown = false;
  running = false;
}

void MorningReadyActivity::destroy() {
  // Cleared before the text field is let go, so that a later update returns before it would use
  // the null pointer.
  timeDown = false;
  activityTimeTxt.reset();
  if (prt) {
    prt->destroy();
    prt.reset();
  }
  removeChildren();
}
