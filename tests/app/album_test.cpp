/*
 * Runs the sticker album through the whole app: a test seeds the stored page, the stickers still
 * to earn and the placed ones, opens the album from the menu and compares what is drawn with what
 * is stored. The helpers wait for loading, release stickers from the gift box one at a time, and
 * recognise drawn stickers by their position. Stored state has to be written before the album
 * opens, because the album reads it on entry. The tests cover browsing, filling and finishing
 * pages, leaving midway, the colour palette, damaged storage, unreadable pictures and the release
 * of pictures on leaving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "AppHarness.h"
#include "AssetOverlay.h"
#include "MainP/General.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/stickerBookGiftBox.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "managers/PlayGenericSound.h"
#include "platform/Json.h"
#include "states/Menu.h"
#include "states/StickersBook.h"

namespace {
using Ids = std::vector<std::string>;

// Keeps the order of the remaining ids. That matters because the list of stickers to earn is
// compared in order.
Ids without(Ids all, const Ids& gone) {
  std::erase_if(all, [&](const std::string& id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); });
  return all;
}

// Builds the stored form of the stickers to earn: a plain list of id strings.
StoredArray idsArray(const Ids& ids) {
  StoredArray a;
  for (const auto& id : ids) a.dense.emplace_back(id);
  return a;
}

// Placed stickers as stored, at made-up stage pixels: the album must place them from its table.
StoredArray placedArray(const Ids& ids) {
  StoredArray a;
  for (const auto& id : ids) {
    StoredArray entry;
    // A placed sticker is stored as id, x, y, in that order; expectStoredAgrees reads the entries
    // back by the same indexes.
    entry.dense = {StoredValue(id), StoredValue(3.0), StoredValue(4.0)};
    a.dense.emplace_back(std::move(entry));
  }
  return a;
}

// Writes the three keys that together describe a page. Call it before the album opens, and keep
// the two lists complementary unless the test wants the album to repair them.
void seedPage(Game& game, int page, const Ids& toEarn, const Ids& placed) {
  game.rt->writeObject(page, "stickerBookPage");
  game.rt->writeObjectArray(idsArray(toEarn), "stickerBookPossibleStickers");
  game.rt->writeObjectArray(placedArray(placed), "stickersOnPage");
}

// Null when the current screen is not the album.
StickersBook* albumOf(AppHarness& app) { return dynamic_cast<StickersBook*>(app.game().current_state); }

// A gift box counts as drawn once its front picture exists, and a missing box is fine. Without
// that part a test could tap a box that has nothing to hit yet.
bool drawn(StickersBook& a) { return a.nextArrow && !a.loading && (!a.box || a.box->frontBox); }

// Opens the album from the menu's button, with the gift due or not, and waits for its page.
StickersBook& openAlbum(AppHarness& app, bool giftDue) {
  Menu& menu = *app.game().Menu_state;
  // False leaves the flag as it is and does not clear it, so a gift already due in the game still
  // brings a box.
  if (giftDue) menu.swipeTheGift = true;
  app.tap(*menu.stickerBookButton);
  StickersBook* a = albumOf(app);
  EXPECT_NE(a, nullptr);
  EXPECT_TRUE(app.until([&] { return drawn(*a); }));
  return *a;
}

// Works back from positions to ids. Exact comparison is intended, since a sticker is put at the
// very value placeOf returns. One drawn anywhere else yields no id, which makes the caller's
// comparison fail.
Ids shownIds(StickersBook& a) {
  Ids ids;
  for (const auto& image : a.shownStickers) {
    for (const auto& id : StickersBook::allStickers(a.pageShown))
      if (image->x() == a.placeOf(id).x && image->y() == a.placeOf(id).y) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

Ids sorted(Ids ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// What is stored agrees with the album after a landing: every sticker of the page is placed or
// still to earn, never both.
void expectStoredAgrees(Game& game, StickersBook& a) {
  auto placed = game.rt->readObjectArray("stickersOnPage");
  // Stops here on a difference in size, because the loop below uses one index for both lists.
  ASSERT_EQ(placed.dense.size(), a.stickersOnPage.size());
  Ids ids;
  for (std::size_t i = 0; i < placed.dense.size(); ++i) {
    const auto& entry = std::get<StoredArray>(placed.dense[i].v).dense;
    const std::string id = std::get<std::string>(entry[0].v);
    EXPECT_EQ(id, a.stickersOnPage[i].id);
    EXPECT_DOUBLE_EQ(entry[1].number(), a.stickersOnPage[i].x);
    EXPECT_DOUBLE_EQ(entry[2].number(), a.stickersOnPage[i].y);
    ids.push_back(id);
  }
  Ids toEarn;
  for (const auto& v : game.rt->readObjectArray("stickerBookPossibleStickers").dense)
    toEarn.push_back(std::get<std::string>(v.v));
  // Compared unsorted: the order of the stickers still to earn is part of the stored state.
  EXPECT_EQ(toEarn, a.stickerBookPossibleStickers);
  Ids both = ids;
  both.insert(both.end(), toEarn.begin(), toEarn.end());
  // A sticker found in both lists would appear twice here and a lost one not at all, so this
  // single comparison catches both.
  EXPECT_EQ(sorted(both), sorted(StickersBook::allStickers(a.pageToFill)));
  EXPECT_EQ(game.rt->readObject("stickerBookPage"), a.pageToFill);
}

// Touches the box, waits for the sticker to land and returns its id.
std::string releaseOne(AppHarness& app, StickersBook& a) {
  // The count is taken before the tap, since it is what shows that exactly one sticker has left
  // the box.
  const int before = a.howManyStickersInBox;
  app.tap(*a.box->frontBox);
  EXPECT_TRUE(app.until([&] { return a.flying != nullptr; }, 300));
  // Read during the flight, because the box may be gone once its last sticker has landed.
  const std::string id = a.box->stickerId;
  // Touches during the flight do nothing.
  app.tap(*a.box->frontBox);
  EXPECT_TRUE(app.until([&] { return a.howManyStickersInBox == before - 1; }, 300));
  // Two more frames give the second tap a chance to take another sticker, which the unchanged
  // count then rules out.
  app.frames(2);
  EXPECT_EQ(a.howManyStickersInBox, before - 1);
  // Stored where it landed, in stage pixels.
  if (!a.stickersOnPage.empty() && a.stickersOnPage.back().id == id) {
    EXPECT_DOUBLE_EQ(a.stickersOnPage.back().x, a.placeOf(id).x);
    EXPECT_DOUBLE_EQ(a.stickersOnPage.back().y, a.placeOf(id).y);
  }
  return id;
}

// The number in an id names the picture and the letters its part, so 13DL and 13DR belong
// together. While this returns true the picture is incomplete and no praise is due. The id must be
// valid, as the split result is dereferenced directly.
bool pictureLeft(const StickersBook& a, const std::string& id) {
  const int n = StickersBook::splitId(id)->first;
  return std::any_of(a.stickerBookPossibleStickers.begin(), a.stickerBookPossibleStickers.end(),
                     [&](const std::string& other) { return StickersBook::splitId(other)->first == n; });
}
}  // namespace

TEST(Album, PlaceTableKeepsTheArrangementWithinItsBounds) {
  const auto& dots = StickersBook::dots();
  for (int n = 1; n <= 60; ++n) {
    const auto& row = dots[static_cast<std::size_t>(n - 1)];
    // Pages hold 12 pictures and repeat one arrangement: row 13 is compared with row 1, row 26
    // with row 2. The first 12 rows are compared with themselves.
    const auto& first = dots[static_cast<std::size_t>((n - 1) % 12)];
    EXPECT_GE(row[0], 0.1183) << n;
    EXPECT_LE(row[0], 0.7814) << n;
    EXPECT_GE(row[1], 0.0571) << n;
    EXPECT_LE(row[1], 0.6460) << n;
    // The small extra term absorbs floating-point rounding for a row that lies right on the limit.
    EXPECT_LE(std::abs(row[0] - first[0]), 0.01 + 1e-9) << n;
    EXPECT_LE(std::abs(row[1] - first[1]), 0.032 + 1e-9) << n;
  }
  // The page pictures are drawn around the same places.
  std::ifstream file(std::string(NITZI_SOURCE_DIR) + "/assets/stickerBook/album.json");
  std::stringstream text;
  text << file.rdbuf();
  auto manifest = platform::parseJson(text.str());
  // A missing file also ends here, because empty text is not valid JSON.
  ASSERT_TRUE(manifest);
  const auto& places = (*manifest)["places"];
  ASSERT_EQ(places.size(), 60u);
  for (std::size_t i = 0; i < 60; ++i) {
    EXPECT_DOUBLE_EQ(dots[i][0], places[i][0].get<double>()) << i + 1;
    EXPECT_DOUBLE_EQ(dots[i][1], places[i][1].get<double>()) << i + 1;
  }
  // Earned in one order, shown in another.
  EXPECT_EQ(StickersBook::stickersToEarn(2)[0], "13DL");
  EXPECT_EQ(StickersBook::allStickers(2)[3], "13DR");
  // Rejected in turn: a number above 60, a number with a leading zero and an unknown suffix.
  EXPECT_FALSE(StickersBook::splitId("61UL"));
  EXPECT_FALSE(StickersBook::splitId("01UL"));
  EXPECT_FALSE(StickersBook::splitId("12XX"));
  EXPECT_EQ(StickersBook::splitId("13DR")->first, 13);
}

TEST(Album, FirstVisitShowsPageOneBareAndBrowsesTheLaterPages) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  StickersBook& a = openAlbum(app, false);
  EXPECT_EQ(game.whichScreenMI, Game::STICKERSBOOK);
  EXPECT_EQ(game.rt->readObject("stickerBookPage"), 1);
  // The empty stored list goes with a full list in memory, so an empty list means the page's
  // starting list and not that nothing is left to earn.
  EXPECT_TRUE(game.rt->readObjectArray("stickerBookPossibleStickers").dense.empty()) << "rebuilt, not stored";
  EXPECT_EQ(a.stickerBookPossibleStickers, StickersBook::stickersToEarn(1));
  EXPECT_EQ(a.box, nullptr);
  EXPECT_EQ(app.count("sticker Book Box " + game.analyticsRandomNumber, "See Box"), 0);
  const auto& colours = StickersBook::colorOptions();
  // No colour has been chosen yet, so the background may be any of the offered ones; the test does
  // not depend on which.
  EXPECT_NE(std::find(colours.begin(), colours.end(), a.background->color()), colours.end());
  EXPECT_EQ(app.count("stickerBook Color final Selection"), 0);
  EXPECT_NEAR(a.backW / a.backH, 1.998754669987, 0.01);
  EXPECT_LE(a.backW, 0.95 * game.stageW);
  EXPECT_LE(a.backH, 0.9 * game.stageH);
  EXPECT_FALSE(a.backArrow->enabled());
  EXPECT_TRUE(a.nextArrow->enabled());

  for (int q = 2; q <= 5; ++q) {
    app.tap(*a.nextArrow);
    EXPECT_TRUE(a.loading);
    // Arrow taps while the page is drawn do nothing.
    a.nextArrow->dispatchEventWith(engine::EventType::Triggered, true);
    a.backArrow->dispatchEventWith(engine::EventType::Triggered, true);
    EXPECT_EQ(a.pageShown, q);
    ASSERT_TRUE(app.until([&] { return !a.loading; }));
    EXPECT_TRUE(a.shownStickers.empty());
    EXPECT_TRUE(a.backArrow->enabled());
    // On page 5 there is nothing further, so the forward arrow goes off there.
    EXPECT_EQ(a.nextArrow->enabled(), q < 5);
  }
  EXPECT_EQ(game.rt->readObject("stickerBookPage"), 1) << "browsing stores nothing";
}

TEST(Album, BrowsingShowsFinishedPagesCompleteAndLaterPagesBare) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  const Ids placed = {"25UL", "30DR"};
  // Page 3 is the one being filled, with 2 of its 48 stickers placed. Pages before it count as
  // finished, pages after it as untouched.
  seedPage(game, 3, without(StickersBook::stickersToEarn(3), placed), placed);
  StickersBook& a = openAlbum(app, false);
  EXPECT_EQ(shownIds(a), sorted(placed));
  EXPECT_TRUE(a.backArrow->enabled());

  // What each page must show. Only the page being filled depends on the stored list; the others
  // follow from their number.
  const std::map<int, Ids> expected = {
      {2, StickersBook::allStickers(2)}, {1, StickersBook::allStickers(1)}, {3, placed}, {4, {}}, {5, {}}};
  for (int q : {2, 1}) {
    app.tap(*a.backArrow);
    ASSERT_TRUE(app.until([&] { return !a.loading; }));
    EXPECT_EQ(a.pageShown, q);
    EXPECT_EQ(shownIds(a), sorted(expected.at(q))) << "page " << q;
  }
  EXPECT_FALSE(a.backArrow->enabled());
  // Goes forward again over the same pages, so leftovers from a page shown earlier would turn up
  // as extra stickers.
  for (int q : {2, 3, 4, 5}) {
    app.tap(*a.nextArrow);
    ASSERT_TRUE(app.until([&] { return !a.loading; }));
    EXPECT_EQ(shownIds(a), sorted(expected.at(q))) << "page " << q;
  }
  EXPECT_FALSE(a.nextArrow->enabled());
  // Looking through pages changes pageShown but not the page that gifts go to.
  EXPECT_EQ(a.pageToFill, 3);
}

TEST(Album, DueGiftOnAnEmptyPageFillsFromTheBoxAndStoresEveryLanding) {
  struct Case {
    int giftsIndex;
    const char* kind;
    int holds;
  };
  // The gift index picks the kind of box: 0 is green with 4 stickers, 2 is orange with 8.
  for (const Case c : {Case{0, "green", 4}, Case{2, "orange", 8}}) {
    AppHarness app;
    ASSERT_TRUE(app.startToMenu());
    Game& game = app.game();
    // The index is set in the store and in the running game, which has already started by now, so
    // the two agree when the box is made.
    game.rt->writeObjectNumber(c.giftsIndex, "giftsIndex");
    game.giftsIndex = c.giftsIndex;
    const std::string category = "sticker Book Box " + game.analyticsRandomNumber;
    StickersBook& a = openAlbum(app, true);
    ASSERT_NE(a.box, nullptr) << c.kind;
    EXPECT_EQ(app.count(category, "See Box"), 1);
    EXPECT_EQ(a.box->kind.name, c.kind);
    EXPECT_EQ(a.howManyStickersInBox, c.holds);
    EXPECT_DOUBLE_EQ(a.boxTotalW, 0.15 * a.backW);
    EXPECT_DOUBLE_EQ(a.box->x(), (game.stageW - a.boxTotalW) * 0.485);
    // While a box is waiting the page cannot be changed, so the stickers land on the page being
    // filled.
    EXPECT_FALSE(a.backArrow->enabled());
    EXPECT_FALSE(a.nextArrow->enabled());
    // The closed box breathes.
    const double y0 = a.box->y();
    app.frames(10);
    EXPECT_GT(a.box->y(), y0);
    EXPECT_LT(a.box->scaleX(), 1);

    for (int k = 1; k <= c.holds; ++k) {
      const int praises = a.praises;
      const std::string id = releaseOne(app, a);
      // Praise is expected exactly when the landed sticker completes its picture. The sticker
      // released is not fixed, so the expected number is worked out from what is left.
      EXPECT_EQ(a.praises - praises, pictureLeft(a, id) ? 0 : 1) << id;
      EXPECT_EQ(a.stickersOnPage.size(), static_cast<std::size_t>(k));
      EXPECT_EQ(a.stickersOnPage.back().id, id);
      EXPECT_EQ(a.shownStickers.back()->x(), a.placeOf(id).x);
      EXPECT_EQ(a.shownStickers.back()->y(), a.placeOf(id).y);
      expectStoredAgrees(game, a);
      // The box stays and the forward arrow stays off until the last sticker has landed.
      if (k < c.holds) {
        EXPECT_NE(a.box, nullptr);
        EXPECT_FALSE(a.nextArrow->enabled());
      }
    }
    EXPECT_EQ(a.box, nullptr);
    EXPECT_EQ(app.count(category, "got Empty"), 1);
    // The gift is used up when the box is empty and not when it opens: the bar starts again at
    // 0.35, the index moves on by one and the due flags are cleared.
    EXPECT_DOUBLE_EQ(game.rt->readObjectNumber("barWidth"), 0.35);
    EXPECT_EQ(game.rt->readObject("giftsIndex"), c.giftsIndex + 1);
    EXPECT_FALSE(game.gotPresent);
    EXPECT_FALSE(game.Menu_state->swipeTheGift);
    EXPECT_FALSE(a.backArrow->enabled());
    EXPECT_TRUE(a.nextArrow->enabled());
    // A page has 48 stickers, so 44 are left after the green box and 40 after the orange one.
    EXPECT_EQ(a.stickerBookPossibleStickers.size(), static_cast<std::size_t>(48 - c.holds));
  }
}

TEST(Album, ABoxWithThePagesLastStickersPraisesEachPictureAndMovesOn) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  // Picture 1 lacks one part and picture 2 three, so whatever the order of release, four landings
  // complete two pictures.
  const Ids left = {"1DR", "2DL", "2DR", "2UL"};
  seedPage(game, 1, left, without(StickersBook::allStickers(1), left));
  game.rt->writeObjectNumber(2, "giftsIndex");  // orange: 8, but only 4 are left
  StickersBook& a = openAlbum(app, true);
  EXPECT_EQ(a.shownStickers.size(), 44u);
  ASSERT_NE(a.box, nullptr);
  EXPECT_EQ(a.box->kind.name, "orange");
  // The box holds the smaller of its kind's number and what the page still needs: here 4 and not
  // 8.
  EXPECT_EQ(a.howManyStickersInBox, 4);

  for (int k = 1; k <= 4; ++k) {
    const int praises = a.praises;
    const std::string id = releaseOne(app, a);
    EXPECT_EQ(a.praises - praises, pictureLeft(a, id) ? 0 : 1) << id;
    // The fourth landing moves the album on to page 2, so the stored state is checked after the
    // loop against the new page.
    if (k < 4) expectStoredAgrees(game, a);
  }
  EXPECT_EQ(a.praises, 2) << "one for picture 1, one for picture 2";
  EXPECT_TRUE(game.playSound->mainBusy()) << "winGame";
  EXPECT_EQ(a.box, nullptr);
  EXPECT_EQ(app.count("sticker Book Box " + game.analyticsRandomNumber, "got Empty"), 1);
  EXPECT_EQ(app.count("sticker Book Page", "2"), 1);
  EXPECT_DOUBLE_EQ(game.rt->readObjectNumber("barWidth"), 0.35);
  EXPECT_EQ(a.pageToFill, 2);
  EXPECT_EQ(a.pageShown, 2);
  // The store must already describe page 2 here, before its picture has been loaded.
  expectStoredAgrees(game, a);
  EXPECT_EQ(a.stickerBookPossibleStickers, StickersBook::stickersToEarn(2));
  EXPECT_TRUE(a.stickersOnPage.empty());
  ASSERT_TRUE(app.until([&] { return !a.loading; }));
  EXPECT_TRUE(a.shownStickers.empty()) << "the next page shows bare";
  EXPECT_TRUE(a.backArrow->enabled());
  EXPECT_TRUE(a.nextArrow->enabled());
}

TEST(Album, TheLastStickerOfPageFiveFinishesTheAlbum) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  // One sticker is missing on the last page, so a single release ends both the page and the album.
  seedPage(game, 5, {"60DR"}, without(StickersBook::allStickers(5), {"60DR"}));
  StickersBook& a = openAlbum(app, true);
  ASSERT_NE(a.box, nullptr);
  EXPECT_EQ(a.howManyStickersInBox, 1);
  releaseOne(app, a);
  EXPECT_EQ(a.praises, 1);
  EXPECT_TRUE(game.playSound->mainBusy()) << "winGame";
  EXPECT_TRUE(game.albumFinished);
  // The finished state is kept in the running game and in the store.
  EXPECT_EQ(game.rt->readObject("albumFinished"), 999);
  EXPECT_EQ(app.count("sticker Book", "albumFinished"), 1);
  EXPECT_EQ(app.count("sticker Book Box " + game.analyticsRandomNumber, "got Empty"), 1);
  EXPECT_EQ(a.box, nullptr);
  // There is no page 6: the album stays on 5 and keeps its 48 stickers on show, where an earlier
  // page would give way to the next.
  EXPECT_EQ(a.pageToFill, 5);
  EXPECT_EQ(a.shownStickers.size(), 48u);
  EXPECT_TRUE(a.backArrow->enabled());
  EXPECT_FALSE(a.nextArrow->enabled());

  // No box is offered again, even with a due gift, and the bar no longer grows.
  game.changeState(Game::MENU_STATE);
  StickersBook& again = openAlbum(app, true);
  EXPECT_EQ(again.box, nullptr);
  EXPECT_EQ(again.shownStickers.size(), 48u);
  game.changeState(Game::MENU_STATE);
  // Puts the bar half way and stays on another screen for a while. With the album finished, the
  // value must come back exactly unchanged.
  game.giftBarProgressContinue = 0.5;
  game.changeState(Game::SCREENPARENTS);
  app.frames(50);
  EXPECT_DOUBLE_EQ(*game.giftBarProgressContinue, 0.5);
}

TEST(Album, LeavingHalfWayOffersAFullBoxOfTheSameKindAgain) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  game.rt->writeObjectNumber(1, "giftsIndex");
  StickersBook* a = &openAlbum(app, true);
  ASSERT_EQ(a->box->kind.name, "blue");
  // Elements of a braced list are evaluated from left to right, so the two releases happen in
  // order, one after the other.
  const Ids first = {releaseOne(app, *a), releaseOne(app, *a)};
  app.back();
  EXPECT_EQ(game.whichScreenMI, 0);
  // Two stickers have landed but the box was not emptied, so the gift is still due and its index
  // has not moved.
  EXPECT_TRUE(game.gotPresent);
  EXPECT_TRUE(game.Menu_state->swipeTheGift);
  EXPECT_EQ(game.rt->readObject("giftsIndex"), 1);

  a = &openAlbum(app, false);
  EXPECT_EQ(shownIds(*a), sorted(first));
  ASSERT_NE(a->box, nullptr);
  EXPECT_EQ(a->box->kind.name, "blue");
  // The box is full again with 6 and not the 4 that were left in it; the two landed stickers stay
  // on the page as well.
  EXPECT_EQ(a->howManyStickersInBox, 6);

  // Leaving while the lid flies and a sticker is on its way does no harm.
  app.tap(*a->box->frontBox);
  // Leaves before anything has landed, then runs long enough for leftover animations to finish. A
  // sticker counts as earned on landing, so the store must still hold two.
  app.frames(30);
  game.changeState(Game::MENU_STATE);
  app.frames(200);
  EXPECT_EQ(game.rt->readObjectArray("stickersOnPage").dense.size(), 2u);
  a = &openAlbum(app, false);
  EXPECT_EQ(a->howManyStickersInBox, 6);
  app.tap(*a->box->frontBox);
  // The second departure comes later, with the sticker already in flight; again nothing may be
  // stored.
  ASSERT_TRUE(app.until([&] { return a->flying != nullptr; }, 300));
  game.changeState(Game::MENU_STATE);
  app.frames(100);
  EXPECT_EQ(game.rt->readObjectArray("stickersOnPage").dense.size(), 2u);
}

TEST(Album, PaletteWaitsForTheStickerChainAndPicksTheStageColour) {
  // Small enough that the software renderer draws the page picture in one piece.
  AppHarness app(800, 600);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  const Ids placed = {"1UL", "1UR", "1DL", "2UL", "3DR", "4UR", "5DL", "6DR", "7UL", "8UR"};
  seedPage(game, 1, without(StickersBook::stickersToEarn(1), placed), placed);
  // Enters the album directly, because openAlbum would wait until the page is complete and the
  // palette has to be asked for before that.
  game.changeState(Game::STICKERSBOOK);
  StickersBook& a = *albumOf(app);
  ASSERT_TRUE(app.until([&] { return a.paletteButton != nullptr; }));
  app.frames(2);
  // These two checks make sure the tap really comes in the middle of the sticker chain; without
  // them the test could pass without showing anything.
  ASSERT_TRUE(a.loading);
  ASSERT_LT(a.shownStickers.size(), placed.size());
  app.tap(*a.paletteButton);
  ASSERT_TRUE(app.until([&] { return a.palette != nullptr && !a.loading; }));
  EXPECT_EQ(shownIds(a), sorted(placed)) << "the chain went on to its last sticker";
  EXPECT_TRUE(a.palette->visible());
  // The palette has to lie above the sticker layer, or stickers would cover its swatches.
  EXPECT_GT(a.getChildIndex(a.palette.get()), a.getChildIndex(a.stickerLayer.get()));
  EXPECT_FALSE(a.backArrow->enabled());
  EXPECT_TRUE(a.nextArrow->enabled());

  // The first swatch of the palette picture is 0x72CAEE, centred at (140, 150) of 1600 x 534.
  const auto p = a.palette->getBounds(nullptr);
  // The position in the picture is scaled to the palette's size on the stage: 140 of 1600 is
  // 0.0875 of its width, and 150 of 534 about 0.281 of its height.
  app.tap(p.x + 140.0 / 1600 * p.width, p.y + 150.0 / 534 * p.height);
  EXPECT_EQ(a.background->color(), 0x72CAEEu);
  EXPECT_EQ(static_cast<std::uint32_t>(game.rt->readObjectRGB("rgbBack")), 0x72CAEEu);
  // The event carries the colour as a decimal number: 0x72CAEE is 7523054. It is counted once
  // under the plain name and once with the random number appended.
  EXPECT_EQ(app.count("stickerBook Color Choose", "7523054"), 1);
  EXPECT_EQ(app.count("stickerBook Color Choose" + game.analyticsRandomNumber, "7523054"), 1);
  EXPECT_TRUE(a.palette->visible()) << "the palette stays open";

  // The palette button works as a switch, while the close button just hides the palette and
  // itself.
  app.tap(*a.paletteButton);
  EXPECT_FALSE(a.palette->visible());
  app.tap(*a.paletteButton);
  EXPECT_TRUE(a.palette->visible());
  app.tap(*a.closePalette);
  EXPECT_FALSE(a.palette->visible());
  EXPECT_FALSE(a.closePalette->visible());

  // The chosen colour comes back on the next visit.
  game.changeState(Game::MENU_STATE);
  StickersBook& again = openAlbum(app, false);
  EXPECT_EQ(again.background->color(), 0x72CAEEu);
  // Reported on a visit that starts with a stored colour; the first-visit test expects no such
  // event.
  EXPECT_EQ(app.count("stickerBook Color final Selection", "7523054"), 1);
}

TEST(Album, StoredStateIsCheckedOnLoading) {
  struct Case {
    const char* what;
    int page;
    Ids toEarn;
    StoredArray placed;
    int expectPage;
    Ids expectShown;
    Ids expectToEarn;  // in order
  };
  // Of these entries 13UL and 14DR are usable. The others are a sticker of page 1, a repeat, a
  // number out of range, an id without a suffix, a number in place of an entry and an empty entry.
  StoredArray damaged = placedArray({"13UL", "1UL", "13UL", "99UL", "13", "14DR"});
  damaged.dense.emplace_back(5);
  damaged.dense.emplace_back(StoredArray{});
  const Ids page2 = StickersBook::stickersToEarn(2);
  const Case cases[] = {
      {"a page above five", 9, {}, {}, 5, {}, StickersBook::stickersToEarn(5)},
      {"a page below one", -2, {}, {}, 1, {}, StickersBook::stickersToEarn(1)},
      {"foreign, damaged and repeated placed entries", 2, without(page2, {"13UL", "14DR"}), damaged, 2,
       {"13UL", "14DR"}, without(page2, {"13UL", "14DR"})},
      {"a rebuilt list leaves out the placed stickers", 2, {}, placedArray({"13UL", "24DR"}), 2, {"13UL", "24DR"},
       without(page2, {"13UL", "24DR"})},
      {"a list cut short between two writes", 2, {"14DR", "1UL", "13UL", "14DR", "15UL"},
       placedArray({"13UL"}), 2, {"13UL"},
       [&] {
         // 1UL belongs to another page, 13UL is already placed and the second 14DR is a repeat,
         // which leaves 14DR and 15UL in their stored order. The stickers missing from the list
         // follow in the page's usual order.
         Ids ids = {"14DR", "15UL"};
         for (const auto& id : without(page2, {"13UL", "14DR", "15UL"})) ids.push_back(id);
         return ids;
       }()},
      {"a full page that did not move on", 3, {}, placedArray(StickersBook::allStickers(3)), 4, {},
       StickersBook::stickersToEarn(4)},
  };
  for (const auto& c : cases) {
    AppHarness app;
    ASSERT_TRUE(app.startToMenu());
    Game& game = app.game();
    // Written after the game has started but before the album opens, which is when the values are
    // checked and corrected.
    game.rt->writeObject(c.page, "stickerBookPage");
    game.rt->writeObjectArray(idsArray(c.toEarn), "stickerBookPossibleStickers");
    game.rt->writeObjectArray(c.placed, "stickersOnPage");
    StickersBook& a = openAlbum(app, false);
    EXPECT_EQ(a.pageToFill, c.expectPage) << c.what;
    // The corrected page number must also be written back, not just used in memory.
    EXPECT_EQ(game.rt->readObject("stickerBookPage"), c.expectPage) << c.what;
    EXPECT_EQ(shownIds(a), sorted(c.expectShown)) << c.what;
    // Needed beside the ids, because a picture drawn at an unknown place would be missing from
    // shownIds without any other sign.
    EXPECT_EQ(a.shownStickers.size(), c.expectShown.size()) << c.what;
    EXPECT_EQ(a.stickerBookPossibleStickers, c.expectToEarn) << c.what;
  }
}

TEST(Album, AGiftEarnedAwayFromTheMenuSurvivesARestart) {
  // Declared outside the block so that the folder's path outlives the first app and can be handed
  // to the second.
  std::filesystem::path storage;
  std::vector<std::pair<std::string, engine::Point>> landed;
  {
    AppHarness app;
    app.keepStorage();
    storage = app.storage();
    ASSERT_TRUE(app.startToMenu());
    Game& game = app.game();
    Menu& menu = *game.Menu_state;
    game.changeState(Game::SCREENPARENTS);
    // The bar fills while another screen is open. The gift becomes due after the return to the
    // menu, which is waited for next.
    ASSERT_TRUE(app.until([&] { return *game.giftBarProgressContinue > 0.99; }, 31000));
    game.changeState(Game::MENU_STATE);
    ASSERT_TRUE(app.until([&] { return menu.swipeTheGift; }, 200));
    EXPECT_NEAR(menu.bar->width(), menu.barFullW * *game.giftBarProgressContinue, 1e-6);
    app.frames(20);
    EXPECT_GT(menu.giftIcon->x(), menu.albumX);

    // The flag is not forced here: the box has to come from the gift that was really earned.
    StickersBook& a = openAlbum(app, false);
    ASSERT_NE(a.box, nullptr);
    // The album drops the box after its last sticker, and that ends the loop. With gift index 0
    // this is the green box of 4.
    while (a.box) {
      const std::string id = releaseOne(app, a);
      landed.emplace_back(id, a.placeOf(id));
    }
    EXPECT_EQ(landed.size(), 4u);
  }
  // Started again in another window size: the stickers keep their places on the page.
  AppHarness again(800, 600, [&](RuntimeOptions& o) { o.storage = storage; });
  ASSERT_TRUE(again.startToMenu());
  Game& game = again.game();
  EXPECT_DOUBLE_EQ(game.giftBarProgress, 0.35);
  EXPECT_FALSE(game.Menu_state->swipeTheGift);
  EXPECT_EQ(game.rt->readObject("giftsIndex"), 1);
  StickersBook& a = openAlbum(again, false);
  EXPECT_EQ(a.box, nullptr);
  Ids ids;
  for (const auto& [id, at] : landed) ids.push_back(id);
  // The ids are recognised at the places for the new window size, so stage pixels stored at the
  // old size must not be used as they are.
  EXPECT_EQ(shownIds(a), sorted(ids));
  EXPECT_EQ(a.shownStickers.size(), 4u);
  EXPECT_EQ(a.stickerBookPossibleStickers.size(), 44u);
  // With an error code a failed clean-up does not throw out of the test.
  std::error_code ec;
  std::filesystem::remove_all(storage, ec);
}

TEST(Album, StickerPicturesThatCannotBeReadAreSkippedAndStayToEarn) {
  AssetOverlay assets;
  // Two kinds of damage: a picture cut off after 60 bytes and a file that is no picture at all.
  assets.truncate("stickerBook/1DL.png", 60);  // placed already
  assets.write("stickerBook/1DR.png", "not a picture");  // the last one to earn
  AppHarness app(1024, 768, [&](RuntimeOptions& o) { o.assets = assets.root(); });
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  const Ids left = {"1DR"};
  seedPage(game, 1, left, without(StickersBook::allStickers(1), left));
  StickersBook& a = openAlbum(app, true);
  // The chain of placed stickers went on past the damaged one.
  EXPECT_EQ(a.shownStickers.size(), StickersBook::allStickers(1).size() - 2);
  ASSERT_NE(a.box, nullptr);
  ASSERT_TRUE(app.until([&] { return a.box->frontBox != nullptr; }));

  // Tapped twice, to show that the box recovers from a failure more than once.
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap);
    app.tap(*a.box->frontBox);
    // The box answers again once the sticker's picture has failed; the sticker is still to earn.
    ASSERT_TRUE(app.until([&] { return a.box && a.box->listening; }, 300));
    EXPECT_EQ(a.flying, nullptr);
    // The sticker did not land, so it may not leave the list, and the box still counts it.
    EXPECT_EQ(a.stickerBookPossibleStickers, left);
    EXPECT_EQ(a.howManyStickersInBox, 1);
    expectStoredAgrees(game, a);
  }
  // Other requests of the album's chain still come: the palette opens.
  app.tap(*a.paletteButton);
  EXPECT_TRUE(app.until([&] { return a.palette != nullptr; }));
}

TEST(Album, APagePictureThatCannotBeReadLeavesThePageBlankWithWhatItHas) {
  AssetOverlay assets;
  assets.truncate("stickerBook/sticker3.png", 60);        // the page being filled, shown first
  assets.write("stickerBook/sticker2.png", "not a picture");  // a finished page
  AppHarness app(1024, 768, [&](RuntimeOptions& o) { o.assets = assets.root(); });
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  const Ids placed = {"25UL", "30DR"};
  seedPage(game, 3, without(StickersBook::stickersToEarn(3), placed), placed);
  StickersBook& a = openAlbum(app, false);
  // Repeated as an ASSERT, because the wait inside openAlbum does not stop the test when it fails.
  ASSERT_TRUE(drawn(a)) << "the album is still loading";
  const auto blank = General::emptyTexture();
  EXPECT_EQ(a.page->texture(), blank);
  // The blank picture still has to fill the page's full width, since the stickers are laid out
  // over that area.
  EXPECT_NEAR(a.page->width(), a.backW, 1e-9);
  EXPECT_EQ(shownIds(a), sorted(placed));
  EXPECT_TRUE(a.backArrow->enabled());
  EXPECT_TRUE(a.nextArrow->enabled());

  struct Step {
    int page;
    bool blankPage;
    // Page 1 has a good picture and comes after a blank page, so the blank must not stay behind.
    Ids stickers;
  } steps[] = {{2, true, StickersBook::allStickers(2)}, {1, false, StickersBook::allStickers(1)}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.page);
    app.tap(*a.backArrow);
    ASSERT_TRUE(app.until([&] { return !a.loading; }));
    EXPECT_EQ(a.pageShown, step.page);
    EXPECT_EQ(a.page->texture() == blank, step.blankPage);
    EXPECT_EQ(shownIds(a), sorted(step.stickers));
  }
  // Going back to a page whose picture failed must finish loading again and not leave the album
  // waiting.
  app.tap(*a.nextArrow);
  EXPECT_TRUE(app.until([&] { return !a.loading && a.pageShown == 2; }));
}

// The album's pages, box and stickers go with it when it is left.
TEST(Album, LeavingTheAlbumLeavesNoPicturesBehind) {
  AppHarness app(640, 400);
  ASSERT_TRUE(app.startToMenu());
  // Lets the menu settle before its pictures are counted, so the number is a steady base to
  // compare with.
  app.frames(10);
  const auto atMenu = app.livePictures();
  StickersBook& a = openAlbum(app, true);
  releaseOne(app, a);
  app.tap(*a.nextArrow);
  ASSERT_TRUE(app.until([&] { return !a.loading; }));
  // Shows that the count does see the album's pictures; without this the equality at the end would
  // prove little.
  EXPECT_GT(app.livePictures().first, atMenu.first);
  app.game().backToMenu();
  // Gives the album's pictures some frames to be released before the final count.
  app.frames(10);
  EXPECT_EQ(app.livePictures(), atMenu);
}
