// The animal quiz over the animal catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "AppHarness.h"
#include "CliRun.h"
#include "Objects/AnimalCatalogue.h"
#include "engine/Button.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "states/Animals.h"

namespace {

// The cast gives null when another screen, or no screen, is current, which is why the predicates
// below test q before they read any field.
Animals* quiz(AppHarness& app) { return dynamic_cast<Animals*>(app.game().current_state); }

// A turn has just begun: an animal is asked and its instruction requested (the frame's update
// has counted once).
bool turnAsked(AppHarness& app) {
  Animals* q = quiz(app);
  // An interval of 1 pins the very first frame of a turn; one frame later the condition is false
  // again. A caller that polls with until therefore stops right at the start of the turn, with the
  // whole wait for the reminder still ahead.
  return q && q->listening && q->whichAnimalNow >= 0 && q->firstTimePlaySound && q->interval == 1;
}

// The instruction has been heard out and no reminder has come yet.
bool silentTurn(AppHarness& app) {
  // The lower bound on interval leaves out the frame on which the instruction is requested, when
  // the player may not be busy yet. The upper bound leaves out the frames from kReminderFrames on.
  Animals* q = quiz(app);
  const auto& sound = *app.game().playSound;
  return q && q->listening && q->whichAnimalNow >= 0 && q->interval > 1 && q->interval < Animals::kReminderFrames &&
         !sound.mainBusy() && !sound.twoSounds;
}

// Silence that lasts: the name that follows the instruction takes a frame to load.
bool quietTurn(AppHarness& app) {
  // One silent frame proves little, so silence is checked, two frames are run and it is checked
  // again. If a sound started in that gap, the next try waits for the next silence. The result is
  // false when no silence comes within 1200 frames, or when it fails to hold in all 1200 tries.
  for (int tries = 0; tries < 1200; ++tries) {
    if (!app.until([&] { return silentTurn(app); }, 1200)) return false;
    app.frames(2);
    if (silentTurn(app)) return true;
  }
  return false;
}

// Goes from the menu to the quiz and returns on the first frame of a turn, so a test starts with a
// valid whichAnimalNow and interval at 1. The reference is good while the quiz stays the current
// state. EXPECT is used because gtest's ASSERT macros return without a value and need a void
// function.
Animals& open(AppHarness& app) {
  EXPECT_TRUE(app.startToMenu());
  app.game().changeState(Game::ANIMALS);
  EXPECT_TRUE(app.until([&] { return turnAsked(app); }));
  return *quiz(app);
}

// Needs whichAnimalNow to be zero or more: a negative index would turn into a huge one in the
// cast. turnAsked and silentTurn both check this. The answer changes with each turn, so a test
// that follows one animal copies its pointer or name first.
engine::Button& asked(Animals& q) { return *q.animals[static_cast<std::size_t>(q.whichAnimalNow)]; }

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector and no error, so a missing picture shows up
// at the check on the decoded result.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(AnimalCatalogue, EveryPictureNameAndInstructionExistsAndOnlyTheListedAnimalsHaveAVoice) {
  namespace fs = std::filesystem;
  const fs::path assets = NITZI_ASSETS_DIR;
  // The list is used in both directions further down: an animal named here must have a voice file,
  // and one not named here must have none. A new voice recording therefore needs an entry here
  // too.
  const std::set<std::string> voiced = {"calf", "chick", "duckling", "foal", "kitten", "lamb", "lion_cub", "puppy",
                                        "bee", "fly", "camel", "hen", "cow", "donkey", "duck", "goat", "horse",
                                        "rooster", "sheep", "goose", "frog", "cat", "dog", "mouse", "elephant",
                                        "lion", "snake"};
  auto sound = [&](const std::string& name) { return assets / "audio" / (name + ".mp3"); };
  int animals = 0;
  for (int c = 0; c < 6; ++c) {
    const std::string& category = AnimalCatalogue::atlasAnimals[static_cast<std::size_t>(c)];
    SCOPED_TRACE(category);
    const auto& names = AnimalCatalogue::animalsOf(c);
    // The catalogue holds each category's size twice, as a number and as a list of names. The two
    // must be changed together.
    EXPECT_EQ(static_cast<int>(names.size()), AnimalCatalogue::numberOfElements[static_cast<std::size_t>(c)]);
    const fs::path base = assets / "animals" / category;
    auto texture = engine::Texture::fromBytes(bytesOf(base.string() + ".png"));
    // ASSERT and not EXPECT, because the atlas below is built on this texture and the pictures are
    // then read through that atlas.
    ASSERT_TRUE(texture);
    std::ifstream xml(base.string() + ".xml");
    auto atlas = engine::TextureAtlas::fromXml(texture, std::string(std::istreambuf_iterator<char>(xml), {}));
    ASSERT_TRUE(atlas);
    for (const auto& animal : names) {
      ++animals;
      auto picture = atlas->getTexture(animal);
      ASSERT_TRUE(picture) << animal;
      // Large enough for the picture book's full-height animal.
      EXPECT_GE(picture->width(), 512) << animal;
      // The quiz lays its animals out in square cells, so a picture that is not square would be
      // stretched there.
      EXPECT_EQ(picture->width(), picture->height()) << animal;
      // file_size throws when the file is missing, which fails the test as well. The limit of 1000
      // bytes also catches a file that exists but is empty or a mere stub.
      EXPECT_GT(fs::file_size(sound(AnimalCatalogue::nameSound(c, animal))), 1000u) << animal;
      // Two booleans are compared, so both a listed animal without a voice and an unlisted animal
      // with a stray voice file fail.
      EXPECT_EQ(fs::exists(sound(AnimalCatalogue::voiceSound(animal))), voiced.count(animal) == 1) << animal;
    }
  }
  // Guards the sum over the six categories: an animal dropped from both its list and its
  // category's number would pass the comparison above but not this one.
  EXPECT_EQ(animals, 48);
  for (const char* instruction : Animals::instructions)
    EXPECT_GT(fs::file_size(sound(std::string("animals/instructions/") + instruction)), 1000u) << instruction;
}

// A young animal a child hears named must not be its parent's picture: another drawing (not the
// parent's emoji), and pixels that differ over much of the card.
TEST(AnimalCatalogue, EachYoungAnimalIsAnotherPictureThanItsParent) {
  const fs::path assets = NITZI_ASSETS_DIR, manifests = fs::path(NITZI_SOURCE_DIR) / "assets/animals";
  struct Atlas {
    engine::DecodedImage pixels;
    std::shared_ptr<engine::TextureAtlas> index;
    std::map<std::string, nlohmann::json> recipes;
  };
  // Gathers one category from two places: the packed picture with its index from the built assets,
  // and the drawing recipes from the manifest in the source tree. A missing or malformed manifest
  // makes parse throw. As the lambda returns a value, the ASSERT on the indexes has to wait until
  // it is back in the test body.
  auto load = [&](const std::string& category) {
    Atlas a;
    const fs::path base = assets / "animals" / category;
    auto decoded = engine::Texture::decode(bytesOf(base.string() + ".png"));
    EXPECT_TRUE(decoded) << category;
    if (decoded) a.pixels = *decoded;
    std::ifstream xml(base.string() + ".xml");
    // The index is built on the very pixels kept in a.pixels, so a region read from it can be used
    // to address that array directly.
    a.index = engine::TextureAtlas::fromXml(engine::Texture::fromPixels(a.pixels.width, a.pixels.height, a.pixels.pixels),
                                            std::string(std::istreambuf_iterator<char>(xml), {}));
    std::ifstream manifest(manifests / (category + ".json"));
    const auto doc = nlohmann::json::parse(manifest);
    for (const auto& e : doc["entries"]) a.recipes[e["name"].get<std::string>()] = e["draw"];
    return a;
  };
  const Atlas young = load("babyAnimals"), farm = load("farm"), pets = load("pets"), safari = load("safari");
  ASSERT_TRUE(young.index && farm.index && pets.index && safari.index);
  // The pointers refer to the local atlases loaded above, which outlive the loop over the pairs.
  const struct {
    const char* young;
    const Atlas* atlas;
    const char* parent;
  } pairs[] = {{"calf", &farm, "cow"},      {"chick", &farm, "hen"},      {"duckling", &farm, "duck"},
               {"foal", &farm, "horse"},    {"lamb", &farm, "sheep"},     {"kitten", &pets, "cat"},
               {"puppy", &pets, "dog"},     {"lion_cub", &safari, "lion"}};
  // Collects the code of each drawing step that has one under "with" and skips the other steps. A
  // recipe without codes gives an empty set, and the loop over youngCodes then checks nothing; the
  // comparison of the whole recipes still applies.
  auto emojiOf = [](const nlohmann::json& draw) {
    std::set<std::string> codes;
    for (const auto& op : draw)
      if (op.contains("with") && op["with"].contains("code")) codes.insert(op["with"]["code"].get<std::string>());
    return codes;
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.young);
    // Checked first because at() throws on a missing key, which would hide which pair lacks its
    // recipe.
    ASSERT_TRUE(young.recipes.count(p.young) && p.atlas->recipes.count(p.parent));
    const auto youngCodes = emojiOf(young.recipes.at(p.young)), parentCodes = emojiOf(p.atlas->recipes.at(p.parent));
    for (const auto& code : youngCodes) EXPECT_EQ(parentCodes.count(code), 0u) << "the parent's emoji " << code;
    EXPECT_NE(young.recipes.at(p.young), p.atlas->recipes.at(p.parent));
    auto a = young.index->getTexture(p.young), b = p.atlas->index->getTexture(p.parent);
    ASSERT_TRUE(a && b);
    // The loop below reads both regions row by row as they lie in the atlas. A rotated region
    // would pair up unrelated pixels and make equal drawings look different.
    ASSERT_FALSE(a->rotated() || b->rotated());
    const auto& ra = a->region();
    const auto& rb = b->region();
    // With equal sizes, one pair of x and y loops stays inside both regions.
    ASSERT_EQ(ra.width, rb.width);
    ASSERT_EQ(ra.height, rb.height);
    long differing = 0, all = 0;
    for (int y = 0; y < static_cast<int>(ra.height); ++y)
      for (int x = 0; x < static_cast<int>(ra.width); ++x, ++all) {
        // Each picture is addressed with the width of its own atlas. In an atlas 2048 wide with a
        // region at x 512, y 1024, the pixel x 3, y 2 is at (1024 + 2) * 2048 + 512 + 3 = 2101763.
        const auto pa = young.pixels.pixels[static_cast<std::size_t>((static_cast<int>(ra.y) + y) * young.pixels.width +
                                                                     static_cast<int>(ra.x) + x)];
        const auto pb = p.atlas->pixels.pixels[static_cast<std::size_t>((static_cast<int>(rb.y) + y) * p.atlas->pixels.width +
                                                                        static_cast<int>(rb.x) + x)];
        if (pa != pb) ++differing;
      }
    // Multiplying keeps the test in whole numbers. A card of 512 by 512 has 262144 pixels, so
    // 26215 of them must differ. An empty region fails too, since 0 is not greater than 0.
    EXPECT_GT(differing * 10, all) << "pixels differ over a tenth of the card at least";
  }
}

TEST(AnimalQuiz, EachOfSixLevelsPlaysAnotherCategoryInTwoRowsOfSquareCells) {
  AppHarness app(1280, 800);
  Animals& q = open(app);
  // The expected layout is worked out here from the home button and the advert height instead of
  // being read from the quiz, so that the comparison below means something.
  const double W = 1280, startY = app.game().home->y() + 1.3 * app.game().home->height();
  const double screenH = 800 - app.game().admobHeight - (startY + 0.8);
  std::set<int> played, counts;
  for (int level = 0; level < 6; ++level) {
    // The first level is already open, so comeBackFromInter is called five times. Each call has to
    // lead to a fresh turn before the board is measured.
    if (level > 0) {
      q.comeBackFromInter();
      ASSERT_TRUE(app.until([&] { return turnAsked(app); }));
    }
    SCOPED_TRACE(q.whichAtlas);
    played.insert(q.whichAtlas);
    const auto& names = AnimalCatalogue::animalsOf(q.whichAtlas);
    ASSERT_EQ(q.animals.size(), names.size());
    const int perRow = static_cast<int>(names.size()) / 2;
    counts.insert(static_cast<int>(names.size()));
    // The tighter direction decides: ten animals make rows of five, so a cell can be at most 1280
    // / 5 = 256 wide, and less if half of screenH is smaller.
    const double cell = std::min(W / perRow, screenH / 2);
    EXPECT_DOUBLE_EQ(q.cell, cell);
    // When the height limits the cell, the width left over is split evenly. Five cells of 200
    // would leave 280, so the row would start at 140.
    const double startX = (W - perRow * cell) / 2;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto& b = *q.animals[i];
      EXPECT_EQ(b.name(), names[i]);
      // The index runs along the row first: with four in a row, animal 6 is in column 2 of row 1.
      EXPECT_NEAR(b.x(), startX + static_cast<double>(i % perRow) * cell, 1e-6);
      EXPECT_NEAR(b.y(), startY + static_cast<double>(i / perRow) * cell, 1e-6);
      EXPECT_NEAR(b.width(), cell, 1e-6);
      EXPECT_NEAR(b.height(), cell, 1e-6);
    }
    EXPECT_EQ(q.quBack->color(), Animals::colorOptions[static_cast<std::size_t>(q.whichAtlas)]);
  }
  // Six different entries after six levels mean that no category was repeated.
  EXPECT_EQ(played.size(), 6u);
  EXPECT_EQ(counts, (std::set<int>{6, 8, 10}));
  // With none left, all six come back.
  q.comeBackFromInter();
  // The list holds the categories still to come. It is filled up with six again and one is taken
  // for the new level, which leaves five.
  EXPECT_EQ(q.categories.whichAtlases.size(), 5u);
}

TEST(AnimalQuiz, ATapDuringTheFirstInstructionIsIgnoredButAfterAReminderItIsTakenMidSound) {
  AppHarness app(1280, 800);
  Animals& q = open(app);
  PlayGenericSound& sound = *app.game().playSound;
  // The finger lands during the instruction and lifts while it still plays.
  const std::string name = asked(q).name();
  // The bounds are taken once, so the press and the lift hit the same point.
  const auto b = asked(q).getBounds(nullptr);
  app.runtime->onPointerDown(0, static_cast<float>(b.x + b.width / 2), static_cast<float>(b.y + b.height / 2));
  ASSERT_TRUE(app.until([&] { return sound.mainBusy(); }));
  app.runtime->onPointerUp(0, static_cast<float>(b.x + b.width / 2), static_cast<float>(b.y + b.height / 2));
  app.frames(1);
  // Without this the lift might fall after the instruction, and the checks below would say nothing
  // about a tap made during it.
  ASSERT_TRUE(sound.mainBusy());
  EXPECT_TRUE(q.listening);
  EXPECT_EQ(asked(q).name(), name);
  EXPECT_TRUE(q.firstTimePlaySound);

  // The reminder comes on the 301st frame after the turn began, and every 301 frames again.
  ASSERT_TRUE(app.until([&] { return !q.firstTimePlaySound; }, 400));
  // The reminder sets interval back to 0, and this zero is the starting point for the count that
  // follows.
  EXPECT_EQ(q.interval, 0);
  // For 300 frames interval must stay off zero; the single frame after the loop is the 301st and
  // brings the next reminder.
  for (int i = 0; i < 300; ++i) {
    app.frames(1);
    ASSERT_NE(q.interval, 0) << "frame " << i;
  }
  app.frames(1);
  EXPECT_EQ(q.interval, 0);

  // Mid-sound, once reminded, the tap is taken: the animal flies off with no reminder after it.
  sound.ResetSound();
  sound.PlaySoundNow(AnimalCatalogue::nameSound(q.whichAtlas, name));
  ASSERT_TRUE(app.until([&] { return sound.mainBusy(); }));
  // A copy of the shared pointer keeps the button alive after the quiz drops it, so its parent can
  // still be read at the end of the flight.
  const auto flying = q.animals[static_cast<std::size_t>(q.whichAnimalNow)];
  app.tap(*flying);
  EXPECT_FALSE(q.listening);
  EXPECT_FALSE(flying->touchable());
  EXPECT_EQ(q.interval, 999);
  ASSERT_TRUE(app.until([&] { return !flying->parent(); }, 120));
  // Leaving the stage is not enough: the animal must also be gone from the list from which the
  // quiz asks.
  EXPECT_EQ(std::count(q.animals.begin(), q.animals.end(), flying), 0);
}

TEST(AnimalQuiz, ABoardClearedByTheChildBringsTheNextCategory) {
  AppHarness app(1280, 800);
  Animals& q = open(app);
  const int first = q.whichAtlas;
  const std::size_t count = q.animals.size();
  for (std::size_t turn = 0; turn < count; ++turn) {
    // A tap during the first instruction is ignored, so each turn waits for lasting silence before
    // it touches anything.
    ASSERT_TRUE(quietTurn(app)) << turn;
    // Other animals do not answer.
    for (auto& b : q.animals)
      if (b.get() != &asked(q)) app.tap(*b);
    // Each earlier turn removed one animal and the wrong taps just made removed none. On a board
    // of eight, six are left when turn 2 is reached. The loop above also walks the live list, so
    // it depends on those taps leaving the list alone.
    ASSERT_EQ(q.animals.size(), count - turn);
    app.tap(asked(q));
    ASSERT_FALSE(q.listening);
  }
  // The change of category is part of the condition, so that a turn on the old board cannot end
  // the wait.
  ASSERT_TRUE(app.until([&] { return q.whichAtlas != first && turnAsked(app); }, 1200));
  // Two of the six categories have been taken by now, the first board's and this one's.
  EXPECT_EQ(q.categories.whichAtlases.size(), 4u);
  EXPECT_EQ(q.animals.size(), AnimalCatalogue::animalsOf(q.whichAtlas).size());
  EXPECT_EQ(q.quBack->color(), Animals::colorOptions[static_cast<std::size_t>(q.whichAtlas)]);
}

TEST(AnimalQuiz, LeavingMidFlightOrDuringTheEndJingleLeavesNothingBehind) {
  AppHarness app(1280, 800);
  Animals& q = open(app);
  ASSERT_TRUE(quietTurn(app));
  app.tap(asked(q));
  // Ten frames after the tap the animal is still on its way, so home is pressed in the middle of
  // the flight.
  app.frames(10);
  app.tap(*app.game().home);
  ASSERT_TRUE(app.until([&] { return app.game().whichScreenMI == Game::MENU_STATE; }));
  // Runs on well past the leave, so that a flight or callback still pending would act on the
  // closed quiz within the test.
  app.frames(120);
  EXPECT_EQ(app.game().current_state, nullptr);
}

namespace {
// Adds nothing to cli::Run; it gives the test a suite name of its own along with the base's dir_
// and common().
class AnimalQuizRun : public cli::Run {};
}  // namespace

TEST_F(AnimalQuizRun, AChildClearsABoardFromTheMenuAndTheBackdropChangesColour) {
  // The executable gets the same setting and window size on its command line, so points measured
  // in this harness also fit the separate process.
  auto noAds = [](RuntimeOptions& o) { o.settings.set("enableAds", "false"); };
  AppHarness app(1280, 800, noAds);
  const cli::MenuTaps taps = cli::menuTaps(app, 1, "Animals");
  Animals& q = open(app);
  // Every cell of the three board shapes: a tap on an empty place or another animal does nothing.
  std::vector<cli::Point> cells;
  // Rows of 3, 4 and 5 match boards of 6, 8 and 10 animals. The random order of play need not be
  // known: 24 points cover every cell of all three shapes, each hit in its middle.
  for (int perRow : {3, 4, 5}) {
    const double cell = std::min(q.screenW / perRow, q.screenH / 2), startX = (q.screenW - perRow * cell) / 2;
    for (int i = 0; i < 2 * perRow; ++i)
      cells.push_back({static_cast<int>(startX + (i % perRow + 0.5) * cell),
                       static_cast<int>(q.startY + (i / perRow + 0.5) * cell)});
  }
  const fs::path script = dir_ / "input.txt", first = dir_ / "first.png", last = dir_ / "last.png";
  {
    // The inner block closes the file, so the whole script is on disk before the executable starts
    // to read it.
    std::ofstream out(script);
    out << "60 tap " << taps.age.x << " " << taps.age.y << "\n"
        << "70 tap " << taps.game.x << " " << taps.game.y << "\n"
        << "100 screenshot " << first.string() << "\n";
    int frame = 110;
    // Tapping blindly works because wrong taps do nothing. One pass over the 24 points takes 48
    // frames. The last pass starts at frame 5774 and ends with a tap at 5820, before the run stops
    // at 5900.
    while (frame < 5800)
      for (const auto& c : cells) {
        out << frame << " tap " << c.x << " " << c.y << "\n";
        frame += 2;
      }
  }
  cli::Outcome run = cli::runNitzi(common() + " --set enableAds=false --size 1280x800 --frames 5900 --input " +
                                   script.string() + " --screenshot " + last.string());
  ASSERT_EQ(run.status, 0) << run.output;
  const std::uint32_t before = cli::pixel(first, 640, 20), after = cli::pixel(last, 640, 20);
  EXPECT_NE(std::find(Animals::colorOptions.begin(), Animals::colorOptions.end(), before), Animals::colorOptions.end())
      << std::hex << before;
  EXPECT_NE(std::find(Animals::colorOptions.begin(), Animals::colorOptions.end(), after), Animals::colorOptions.end())
      << std::hex << after;
  // The backdrop's colour goes by category, so another colour at the same pixel shows that the
  // child reached a new board.
  EXPECT_NE(before, after);
}
