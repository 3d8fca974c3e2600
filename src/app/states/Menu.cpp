/*
 * Fills the menu from one fixed table and turns a key into the start of its game. Once the screen
 * is added, firstShow() lays out the title, the age buttons and the arrows, then picks a random
 * group. selectAge() hides the old game buttons and loads the group's atlas, and only its arrival
 * calls setGameButtonsOnBoard(), which does nothing without an atlas. The groups share one pool of
 * game buttons, and moveToPlay() looks the key up in the same table.
 */
#include "states/Menu.h"

#include "MainP/Game.h"
#include "MainP/General.h"
#include "Objects/Calculate_proportion.h"
#include "Objects/Layout.h"
#include "Objects/MenuButton.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "platform/Random.h"

namespace {
// The title's height on a 1280x800 stage, in stage pixels.
constexpr double kTitleLeast = 0.65 * (0.26 * 800 - 1.05 * 128);
// The games of each age group, in button order.
const std::vector<std::vector<MenuKey>> kRows = {
    {
        {"paint", "צובעים בכייף", "paint", nullptr, 33},
        {"colors", " צבעים", "colors", "colors", 1},
        {"sort", "מיון", "sort", nullptr, 16},
        {"shapes", "התאמת צורות", "shapes", nullptr, 8},
        {"relax", "רגיעה", "relax", nullptr, 22},
        {"AnimalsSlide", "חיות", "AnimalsSlide", "AnimalsSlide", 39},
        {"Animals", "חידון חיות", "Animals", "Animals", 37},
        {"Lotto", "לוטו חיות", "Lotto", "Lotto", 40},
        {"shadow", "הצל שלי", "shadow", nullptr, 42},
        {"matching", "פאזל שני חלקים", "matching", nullptr, 41},
    },
    {
        {"connectTheDots", "חברו את הנקודות", "connectTheDots", "connectTheDots", 12},
        {"fixImage", "מה חסר בתמונה?", "fixImage", nullptr, 6},
        {"findNitzi", "מצאו אותי!", "findNitzi", "findNitzi", 17},
        {"imagination", "דמיון ויצירתיות", "imagination", nullptr, 13},
        {"changer", "מיקס", "changer", nullptr, 35},
        {"counting", "מנייה", "COUNTING", nullptr, 3},
        {"numbers", "מספרים", "numbersWithColors", "numbersWithColors", 1},
        {"letters", "אותיות", "letters", nullptr, 2},
        {"find", "קשב וריכוז", "findObjects", "find", 44},
    },
    {
        {"Story", "לוגיקה", "Story", nullptr, 7},
        {"monsters", "זיכרון שמיעתי", "monsters", nullptr, 31},
        {"findOneImageNoCopy", "מצאו את האחד!", "findOneImageNoCopy", nullptr, 24},
        {"classic", "זיכרון", "classicMemory", nullptr, 32},
        {"series", "סדרות", "series", nullptr, 14},
        {"engish", "אנגלית", "engish", "engish", 5},
        {"matrix", "מטריצות", "matrix", nullptr, 10},
        {"words", "כתיבת מילים", "words", "words", 4},
        {"puzzle", "אתגר הפאזל", "complicatedPuzzle", nullptr, 15},
    },
    {
        {"2048", "8402", "2048", "2048", 19},
        {"slidePuzzle", "פאזל הזזה", "slidePuzzle", nullptr, 18},
        {"hanoi", "מגדלי הנוי", "hanoi", nullptr, 21},
        {"colorBlind", "אבחון עיוורון צבעים", "colorBlind", nullptr, 23},
        {"stereogram", "הציור הנסתר!", "stereogram", nullptr, 25},
        {"pegSolitare", "פג סוליטר", "pegSolitare", nullptr, 20},
    },
    {
        {"ludo", "לודו", "Ludo", nullptr, 45},
        {"snakesNleaders", "סולמות ונחשים", "snakesNleaders", nullptr, 28},
        {"4InArow", "ארבע בשורה", "4InArow", nullptr, 38},
        {"ticTacToe", "איקס עיגול", "ticTacToe", nullptr, 30},
        {"airHocky", "הוקי שולחן", "airHocky", nullptr, 36},
        {"FindSameParentKid", "קשב וריכוז הורה ילד", "FindSameParentKid", nullptr, 26},
        {"emotions", "רגשות הורה ילד", "emotions", nullptr, 27},
        {"gettingReady", "התארגנות בוקר", "gettingReady", nullptr, 29},
    },
};
}  // namespace

const std::vector<std::vector<MenuKey>>& Menu::rows() { return kRows; }

// Returns the first match in table order. The pointer leads into the constant table, so it stays
// valid for the whole run; an unknown key gives null, which both callers here check.
const MenuKey* Menu::keyInfo(const std::string& key) {
  for (const auto& row : kRows)
    for (const auto& k : row)
      if (key == k.key) return &k;
  return nullptr;
}

std::optional<std::string> Menu::giveMeTheButtonText(const std::string& key) {
  const MenuKey* k = keyInfo(key);
  if (!k) return std::nullopt;
  return std::string(k->title);
}

Menu::Menu(Game& game) : Screen(game) {
  whenAdded([this] { firstShow(); });
}

void Menu::firstShow() {
  const double W = game.stageW, H = game.stageH;
  setUpGiftBarValues();
  game.home->setVisible(false);
  game.whichScreenMI = 0;

  Calculate_proportion proportion;
  auto size = proportion.calcProportion(0.17 * W, 0.25 * H, 1.0535714285);
  buttonW = size[0];
  buttonH = size[1];
  gridLeft = 0.05 * W;
  // Five columns and four gaps fill the 90% of the width between the margins. With W = 1280 and
  // buttonW = 200 the gap is (1152 - 1000) / 4 = 38.
  gap = (0.9 * W - 5.0 * buttonW) / 4;
  gridTop = 0.3 * H;

  // The age buttons leave the title above them at least the height it has on a 1280x800 stage.
  ageWH = 0.1 * layout::fittedWidth(W, 0.26 * H - kTitleLeast / 0.65, 1.05 * 0.1);
  // Above this limit ageTop would drop below zero, as 0.26 H - 1.05 * 0.25 H is -0.0025 H. The cap
  // at 0.2 H leaves ageTop at 0.05 H, so the title keeps a positive height.
  if (ageWH > 0.25 * H) ageWH = 0.2 * H;
  const double ageGap = (W - 8 * ageWH) / 5;
  const double ageTop = 0.26 * H - 1.05 * ageWH;
  const double ageLeft = (W - (5 * ageWH + 4 * ageGap)) / 2;

  title = std::make_shared<engine::Image>(General::ta->getTexture("tittle"));
  title->setTouchable(false);
  title->setHeight(0.65 * ageTop);
  title->setWidth(11.033333333333333 * title->height());
  title->setPosition((W - title->width()) / 2, 0);
  addChild(title);

  for (int n = 1; n <= 5; ++n) {
    auto age = std::make_shared<Age>(std::to_string(n), *this);
    age->setPosition(ageLeft + (n - 1) * (ageWH + ageGap), ageTop);
    addChild(age);
    ages.push_back(age);
  }

  auto arrow = [&](const char* name, double x, int step) {
    auto button = std::make_shared<engine::Button>(General::ta->getTexture(name));
    button->setWidth(0.04 * W);
    button->setHeight(2.6084337349397 * button->width());
    button->setPosition(x, 0.25 * H + (0.75 * H - button->height()) / 2);
    button->setVisible(false);
    button->addEventListener(engine::EventType::Triggered, life.bind([this, step](engine::Event&) {
      // The added 5 keeps the remainder from going negative, so the groups wrap: right from 5
      // gives (4 + 1 + 5) % 5 + 1 = 1, left from 1 gives (0 - 1 + 5) % 5 + 1 = 5.
      int next = (nowAge - 1 + step + 5) % 5 + 1;
      selectAge(std::to_string(next));
    }));
    addChild(button);
    return button;
  };
  rightArrow = arrow("right", 0.9599999 * W, +1);
  leftArrow = arrow("left", 0.000001 * W, -1);

  // Must follow the ages and arrows, since selectAge() marks the ages and its load callback shows
  // both arrows. A draw of 0.5 gives group 3: 2.5 is cut to 2, plus 1.
  selectAge(std::to_string(static_cast<int>(platform::Random::shared().next() * 5) + 1));
  addAlbumAndGiftBar(ageLeft + 4 * (ageWH + ageGap) + ageWH, ageTop);
}

void Menu::selectAge(const std::string& n) {
  // The text must start with a number, or std::stoi throws. A number outside 1 to 5 leaves the
  // menu as it is.
  const int group = std::stoi(n);
  if (group < 1 || group > 5) return;
  // The old buttons go before the load starts, or they would stay on screen under the newly marked
  // age until its atlas arrives.
  if (atlas)
    for (auto& b : games) b->setVisible(false);
  nowAge = group;
  nowAgeText = n;
  game.GAEvent("ageSelected", n);
  for (auto& age : ages) age->setSelected(age->number == n);
  game.utils->loadAtlas("GeneralAssets/", "atlas" + n, life.bind([this, n](std::shared_ptr<engine::TextureAtlas> a) {
    const bool first = !atlas;
    atlas = std::move(a);
    if (first) {
      rightArrow->setVisible(true);
      leftArrow->setVisible(true);
    }
    setGameButtonsOnBoard(n);
  }));
}

void Menu::setGameButtonsOnBoard(const std::string& n) {
  const int group = std::stoi(n);
  if (group < 1 || group > 5 || !atlas) return;
  const auto& row = kRows[group - 1];
  // A button this group leaves unused lets go of its icon, or the previous group's whole atlas
  // would stay alive behind it.
  for (std::size_t i = 0; i < games.size(); ++i) {
    games[i]->setVisible(false);
    if (i >= row.size()) games[i]->gameIcon->setTexture(nullptr);
  }
  for (std::size_t i = 0; i < row.size(); ++i) {
    // The pool grows only when a group needs more buttons than exist: after group 4 with its 6
    // games, group 1 reuses 6 and adds 4.
    if (i >= games.size()) {
      auto button = std::make_shared<MenuButton>(*this, row[i].key);
      games.push_back(button);
      addChild(button);
    } else {
      games[i]->setKey(row[i].key);
    }
    // Taken after the push_back above, which may move the vector's storage and would leave an
    // earlier reference dangling.
    auto& button = games[i];
    button->setVisible(true);
    // Five buttons to a line: index 7 stands in column 2 of the second line. No group has more
    // than ten games, so two lines are enough.
    const double left = gridLeft + static_cast<double>(i % 5) * (buttonW + gap);
    const double top = i < 5 ? gridTop : gridTop + buttonH + 0.06 * game.stageH;
    button->setPosition(left, top);
  }
}

void Menu::moveToPlay(const std::string& key) {
  const MenuKey* k = keyInfo(key);
  if (!k) return;
  game.home->setVisible(true);
  game.GAScreen(k->screenName);
  // Set before the state changes, so the new state finds its value in place. An unknown key has
  // already returned above with nothing changed.
  if (k->whichGame) game.whichGame = k->whichGame;
  game.changeState(k->state);
}

void Menu::destroy() { endLife(); }
