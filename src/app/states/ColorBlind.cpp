/*
 * Steps through the plates with a counter that starts at 1. Once the screen is added, the
 * constructor copies the answer table and loads the button picture; layOut then builds the buttons
 * and requests the first plate. Each request ends in plateArrived, which deals that plate's
 * answers onto the buttons and opens them. A tap goes through answer and nextOrEnd, which either
 * requests another plate or closes the pass. After the closing message and the advert step,
 * comeBackFromInter starts again at plate 1.
 */
#include "states/ColorBlind.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "MainP/Game.h"
#include "Objects/PuzzleKit.h"
#include "Objects/Utils.h"
#include "engine/BitmapFont.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {
const char* const kTable =
#include "tables/colorBlind.inc"
    ;
}  // namespace

const std::vector<ColorBlind::Row>& ColorBlind::answerTable() {
  // The table is parsed on the first call and kept, so later calls return the same rows.
  static const std::vector<Row> rows = [] {
    std::vector<Row> out;
    // The last argument turns exceptions off: malformed text gives a discarded value, which is no
    // array, so the table stays empty and the size check logs it.
    const auto json = nlohmann::json::parse(kTable, nullptr, false);
    if (json.is_array())
      for (const auto& r : json) {
        // Reading stops at the first malformed row instead of skipping it, because a row's index
        // must stay the plate number minus one.
        if (!r.is_array() || r.size() != 5) break;
        Row row;
        for (std::size_t i = 0; i < 5; ++i) row[i] = r[i].is_string() ? r[i].get<std::string>() : std::string();
        out.push_back(row);
      }
    if (out.size() != kPlates) platform::logLine("ColorBlind: the plates' answer table is damaged");
    return out;
  }();
  return rows;
}

ColorBlind::ColorBlind(Game& game) : Screen(game) {
  whenAdded([this] {
    this->game.whichScreenMI = Game::COLORBLIND;
    setOtherAnswers();
    this->game.utils->loadImage("GeneralAssets/colorBlind/buttonBack.png",
                                life.bind([this](std::shared_ptr<engine::Texture> texture) {
                                  buttonTexture = std::move(texture);
                                  layOut();
                                }));
    this->game.showSimpleAlert("אבחון עיוורון צבעים",
                               "הבדיקה לא יכולה להבטיח דיוק מושלם. הבדיקה איננה מחליפה בדיקת רופא ואיננו יכולים "
                               "לקחת אחריות חלקית או מלאה על תוצאות הבדיקה כמאבחנות עיוורון צבעים.",
                               "התחילו באבחון");
  });
}

void ColorBlind::setOtherAnswers() { allAnswers = answerTable(); }

void ColorBlind::layOut() {
  const double W = game.stageW, H = game.stageH;
  band = std::make_shared<engine::Quad>(W, 0.4 * H, 0x737478);
  band->setPosition(0, 0.6 * H);
  band->setTouchable(false);
  addChild(band);
  // Five buttons of W/6 leave W/6 for six equal gaps. With W = 1080 a button is 180 wide and a gap
  // 30, so the buttons start at 30, 240, 450, 660 and 870.
  const double bw = W / 6, bh = bw / 2, gap = (W - 5 * bw) / 6;
  for (int i = 0; i < 5; ++i) {
    auto button = std::make_shared<engine::Button>(buttonTexture);
    button->setFontName(Utils::kFontName);
    button->setFontSize(engine::BitmapFont::NativeSize);
    button->setFontColor(0xFFFFFF);
    button->setTextVAlign(engine::VAlign::Top);
    button->setWidth(bw);
    button->setHeight(bh);
    button->setPosition(gap + i * (bw + gap), 0.6 * H + (0.3 * H - bh) / 2);
    // The listener holds a raw pointer, since a shared one stored in the button's own listener
    // would keep the button alive.
    engine::Button* raw = button.get();
    button->addEventListener(engine::EventType::Triggered, life.bind([this, raw](engine::Event&) { answer(*raw); }));
    addChild(button);
    buttons.push_back(button);
  }
  requestPlate();
}

void ColorBlind::requestPlate() {
  answersOpen = false;
  // The number is fixed at request time and travels with the callback, so the picture is matched
  // with its own row.
  const int number = counter;
  game.utils->loadImage("GeneralAssets/colorBlind/" + std::to_string(number) + ".png",
                        life.bind([this, number](std::shared_ptr<engine::Texture> texture) {
                          plateArrived(number, std::move(texture));
                        }));
}

void ColorBlind::plateArrived(int number, std::shared_ptr<engine::Texture> texture) {
  // Plate 1 uses row 0. A number below 1 would wrap to a huge index and be turned away by the size
  // check.
  const auto row = static_cast<std::size_t>(number - 1);
  if (row >= allAnswers.size() || buttons.size() != 5) return;
  const double W = game.stageW, H = game.stageH, side = 0.56 * H;
  plateTexture = std::move(texture);
  if (!plate) {
    plate = std::make_shared<engine::Image>(plateTexture);
    plate->setTouchable(false);
    addChild(plate);
  } else {
    plate->setTexture(plateTexture);
  }
  plate->resize(side, side);
  plate->setPosition((W - side) / 2, 0.02 * H);

  const Row& answers = allAnswers[row];
  theRightNumber = answers[0];
  // A random value of 0.5 gives position 2. The clamp covers a value that would round up to 5.
  auto at = static_cast<std::size_t>(std::floor(5 * platform::Random::shared().next()));
  if (at > 4) at = 4;
  // The other answers keep their table order around the right one: with at = 2 the buttons show
  // answers 1, 2, 0, 3, 4.
  std::size_t next = 1;
  for (std::size_t i = 0; i < 5; ++i) buttons[i]->setText(i == at ? answers[0] : answers[next++]);
  answersOpen = true;
}

void ColorBlind::answer(const engine::Button& button) {
  if (!answersOpen) return;
  // Closing before anything else lets one tap count per plate, even while the alert is up.
  answersOpen = false;
  if (button.text() == theRightNumber) {
    ++counter;
    nextOrEnd();
    return;
  }
  ++wrongAnswers;
  game.GAEvent("colorBlindWrong", "series " + std::to_string(counter) + " seeNumber:" + button.text());
  // The counter moves on only after the event text has used it, so the event names the plate just
  // answered.
  ++counter;
  game.showSimpleAlert("שגיאה", "אנשים בעלי ראיה תקינה רואים את המספר- " + theRightNumber, "Ok",
                       life.bind([this] { nextOrEnd(); }));
}

void ColorBlind::nextOrEnd() {
  // Counter 17 still requests a plate; 18 ends the pass.
  if (counter < kPlates + 1) requestPlate();
  else endOfPass();
}

void ColorBlind::showPass(bool shown) {
  for (auto& b : buttons) b->setVisible(shown);
  if (plate) plate->setVisible(shown);
}

void ColorBlind::endOfPass() {
  showPass(false);
  game.GAEvent("ColorBlindNumberOfWongAnswers", std::to_string(wrongAnswers));
  const std::string text = wrongAnswers > 0 ? " מספר התשובות השגויות הינו- " + std::to_string(wrongAnswers)
                                            : std::string("סיימתם את האבחון ללא שגיאות");
  // The count is cleared only after the event and the message text have taken it.
  wrongAnswers = 0;
  game.showSimpleAlert("סיום", text, "Ok",
                       life.bind([this] { kit::tryToShowAd(game, [this] { comeBackFromInter(); }); }));
}

void ColorBlind::comeBackFromInter() {
  wrongAnswers = 0;
  counter = 1;
  requestPlate();
  showPass(true);
}

void ColorBlind::destroy() {
  endLife();
  removeChildren();
  buttons.clear();
  band.reset();
  plate.reset();
  buttonTexture.reset();
  plateTexture.reset();
}
