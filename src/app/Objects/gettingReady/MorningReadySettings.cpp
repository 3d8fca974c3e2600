/*
 * Lays out the settings panel and its lines, and carries each change back to the planner. The
 * panel works out the shared measures first, and every line reads them while it is being built. A
 * minus or plus press steps the value shown in the line's own text field, then writes the result
 * to the planner's activityTime or activitySounds. Sound changes also go through the panel, which
 * keeps one preview and one tick at a time.
 */
#include "Objects/gettingReady/MorningReadySettings.h"

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "Objects/gettingReady/MorningReadyActivity.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "states/GettingReadyInMorning.h"

namespace {
std::shared_ptr<engine::Image> picture(engine::TextureAtlas& ta, const std::string& name, double w, double h, double x,
                                       double y, bool touchable = false) {
  auto img = std::make_shared<engine::Image>(ta.getTexture(name));
  img->resize(w, h);
  img->setPosition(x, y);
  img->setTouchable(touchable);
  return img;
}

std::shared_ptr<engine::TextField> valueText(double w, double h, const std::string& text) {
  auto field = std::make_shared<engine::TextField>(w, h, text, Utils::kFontName, engine::BitmapFont::NativeSize, 0xFFFFFF);
  field->setHAlign(engine::HAlign::Center);
  field->setVAlign(engine::VAlign::Center);
  field->setAutoScale(true);
  field->setTouchable(false);
  return field;
}
}  // namespace

// The measures settingLabelWidh, oneLineHeight, gap and startX must be set before the loop creates
// the lines, because their constructors read them through the panel.
MorningReadySettings::MorningReadySettings(GettingReadyInMorning& planner) : grim(planner) {
  const double W = grim.game.stageW, H = grim.game.stageH;
  auto& ta = *grim.ta;
  const double panelW = 0.75 * W;
  addChild(picture(ta, "settingsBack", panelW, 0.75 * H, 0, 0.05 * H, true));
  const auto label = grim.game.utils->calcProportion(panelW * 0.25, (0.75 * H * 0.8) / 6, 8.870967741935484);
  settingLabelWidh = label[0];
  oneLineHeight = label[1];
  // Six lines and seven gaps share 0.6 of the stage height: with H = 1000 and lines of 65, (600 -
  // 390) / 7 leaves gaps of 30.
  gap = (0.8 * 0.75 * H - 6 * oneLineHeight) / 7;
  startX = 0.03 * panelW;
  const double titleH = 0.1 * H, titleW = 5.91129032258064 * titleH;
  addChild(picture(ta, "settingsLabel", titleW, titleH, (panelW - titleW) / 2, 0));
  const double headH = 0.11168831168831168 * settingLabelWidh;
  // The line itself is shifted by startX and its duration plate by 2 * startX + L inside it, so
  // this heading at 3 * startX + L starts flush with the plate.
  addChild(picture(ta, "activityDuration", settingLabelWidh, headH, 3 * startX + settingLabelWidh, 1.25 * titleH));
  addChild(picture(ta, "activitySound", settingLabelWidh, headH, 5 * startX + 2 * settingLabelWidh, 1.25 * titleH));
  for (int i = 0; i < GettingReadyInMorning::kActivities; ++i) {
    auto line = std::make_shared<GettingReadySettingsOneLine>(*this, i);
    line->setPosition(startX, 1.55 * titleH + (gap + oneLineHeight) * i + gap);
    addChild(line);
    settingLabels.push_back(line);
  }
}

void MorningReadySettings::playSoundByNumbers(const std::string& number) {
  auto& sound = *grim.game.playSound;
  // Stops the running preview first, so choosing silence, "6", ends the sound and starts nothing.
  sound.ResetSound();
  // Text that is not exactly one character becomes 0 and so falls outside the playable range 1 to
  // 5.
  const int n = number.size() == 1 ? number[0] - '0' : 0;
  if (n >= 1 && n <= 5) sound.PlaySoundNow(GettingReadyInMorning::soundOptions[static_cast<std::size_t>(n - 1)]);
}

void MorningReadySettings::hideVi() {
  for (auto& line : settingLabels) line->vi->setVisible(false);
}

GettingReadySettingsOneLine::GettingReadySettingsOneLine(MorningReadySettings& p, int i) : panel(p), index(i) {
  auto& grim = panel.grim;
  auto& ta = *grim.ta;
  const double L = panel.settingLabelWidh, h = panel.oneLineHeight, g = panel.gap;
  addChild(picture(ta, GettingReadyInMorning::activityLabels[static_cast<std::size_t>(i)], L, h, 0, 0));
  // Button, plate and text are taller than the line by 0.7, 0.5 and 0.3 of the gap and start half
  // of that above it, so all three stay centred on the line.
  const double buttonH = h + 0.7 * g, buttonW = 0.941935483870967 * buttonH;
  // Builds one minus, value and plus group and stores its parts in the members passed by
  // reference. The method pointer says which value the two buttons change, so duration and sound
  // share this code.
  auto control = [&](double plateX, double plateW, const std::string& value, std::shared_ptr<engine::Button>& less,
                     std::shared_ptr<engine::Button>& more, std::shared_ptr<engine::TextField>& text,
                     void (GettingReadySettingsOneLine::*change)(bool)) {
    addChild(picture(ta, "backPlusMinus", plateW, h + 0.5 * g, plateX, -0.25 * g));
    auto button = [&](const char* name, double x, bool up) {
      auto b = std::make_shared<engine::Button>(ta.getTexture(name));
      b->setWidth(buttonW);
      b->setHeight(buttonH);
      b->setPosition(x, -0.35 * g);
      b->addEventListener(engine::EventType::Triggered,
                          grim.bound([this, change, up](engine::Event&) { (this->*change)(up); }));
      addChild(b);
      return b;
    };
    less = button("minus", plateX - 0.1 * g, false);
    more = button("plus", plateX + plateW + 0.1 * g - buttonW, true);
    const double textX = less->x() + buttonW;
    // Keeps the field at least one pixel wide when the buttons leave no room between them.
    text = valueText(std::max(1.0, more->x() - textX), h + 0.3 * g, value);
    text->setPosition(textX, -0.15 * g);
    addChild(text);
  };
  const std::size_t at = static_cast<std::size_t>(i);
  control(2 * panel.startX + L, L, grim.activityTime[at], minus, plus, activityTime,
          &GettingReadySettingsOneLine::changeDuration);
  const int number = soundNumber(grim.activitySounds[at]);
  control(6 * panel.startX + 2 * L, 0.6 * L, number == 6 ? GettingReadyInMorning::kSilence : std::to_string(number),
          minusSound, plusSound, soundType, &GettingReadySettingsOneLine::changeSound);
  vi = std::make_shared<engine::Button>(ta.getTexture("vi"));
  vi->setWidth(buttonW);
  vi->setHeight(1.0708661417322836 * buttonW);
  // Placed from plusSound, so the sound group must have been built before.
  vi->setPosition(plusSound->x() + 1.2 * buttonW, plusSound->y());
  vi->setVisible(false);
  vi->addEventListener(engine::EventType::Triggered,
                       grim.bound([this](engine::Event&) { panel.grim.game.playSound->ResetSound(); }));
  addChild(vi);
}

// Numbers are list positions plus one; a stored text that matches no option, silence included,
// gives 6.
int GettingReadySettingsOneLine::soundNumber(const std::string& stored) {
  for (std::size_t n = 0; n < GettingReadyInMorning::soundOptions.size(); ++n)
    if (stored == GettingReadyInMorning::soundOptions[n]) return static_cast<int>(n) + 1;
  return 6;
}

// Moves between half minutes: plus turns "1:00" into "1:30" and "1:30" into "2:00", while minus
// turns "2:00" into "1:30". Minus leaves "0:00" as it is, and there is no upper limit. Text that
// cannot be read counts as zero.
std::string GettingReadySettingsOneLine::steppedDuration(const std::string& text, bool plus) {
  const std::int64_t total = GettingReadyInMorning::durationSeconds(text).value_or(0);
  std::int64_t minutes = total / 60, seconds = total % 60;
  if (plus) {
    if (seconds == 30) {
      seconds = 0;
      ++minutes;
    } else {
      seconds = 30;
    }
  } else if (seconds == 30) {
    seconds = 0;
  } else if (minutes > 0) {
    seconds = 30;
    --minutes;
  }
  return std::to_string(minutes) + (seconds == 0 ? ":00" : ":30");
}

void GettingReadySettingsOneLine::changeDuration(bool up) {
  auto& grim = panel.grim;
  const std::size_t at = static_cast<std::size_t>(index);
  const std::string next = steppedDuration(activityTime->text(), up);
  activityTime->setText(next);
  // The activity reads this entry again when it starts; one already started keeps the total it
  // read then.
  grim.activityTime[at] = next;
  // The tile may not exist, or may have dropped its text field in destroy, so both are checked
  // before its text is set.
  if (at < grim.activities.size() && grim.activities[at]->activityTimeTxt) grim.activities[at]->activityTimeTxt->setText(next);
}

void GettingReadySettingsOneLine::changeSound(bool up) {
  // Every line's tick is hidden before this one's is shown, so only the line last changed offers
  // to stop the preview.
  panel.hideVi();
  vi->setVisible(true);
  // The shown text is the only record of the current number, so it is read back here; silence
  // stands for 6.
  int number = soundType->text() == GettingReadyInMorning::kSilence ? 6 : std::atoi(soundType->text().c_str());
  // The number stops at 1 and 6 without wrapping; a press at either end still restarts the
  // preview.
  if (up && number < 6) ++number;
  if (!up && number > 1) --number;
  soundType->setText(number == 6 ? GettingReadyInMorning::kSilence : std::to_string(number));
  panel.playSoundByNumbers(std::to_string(number));
  // The planner stores the sound's name, not its number; 6 has no entry among the options used
  // here and is stored as the silence text.
  panel.grim.activitySounds[static_cast<std::size_t>(index)] =
      number == 6 ? GettingReadyInMorning::kSilence : GettingReadyInMorning::soundOptions[static_cast<std::size_t>(number - 1)];
}
