/*
 * Shows an album page by page, lets earned stickers fly from a gift box to their places, and
 * stores the progress. Opening is a chain of loads: page picture, atlas, then the placed stickers
 * one by one, ending in placedStickersDone(), which brings the box or sets the arrows. The flag
 * loading blocks page turns meanwhile. pageToFill is the page being earned and pageShown the one
 * on view; they differ while the child leafs through. The stickers of pageToFill are split between
 * stickersOnPage and stickerBookPossibleStickers, and each landing moves one across and writes
 * both lists.
 */
#include "states/StickersBook.h"

#include <algorithm>
#include <set>

#include "MainP/Game.h"
#include "MainP/General.h"
#include "Objects/ColourPalette.h"
#include "Objects/PuzzleKit.h"
#include "Objects/Utils.h"
#include "Objects/stickerBookGiftBox.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "states/Menu.h"

namespace {
const char* const kFolder = "GeneralAssets/stickerBook/";
// The same four quarters in two orders: this one for the list to earn, the next for whole pages
// and for the check in splitId(). In placeOf() the first letter picks the upper or lower row and
// the second the left or right column.
const char* const kEarnOrder[] = {"DL", "DR", "UL", "UR"};
const char* const kShowOrder[] = {"UL", "UR", "DL", "DR"};

std::string pagePath(int page) { return std::string(kFolder) + "sticker" + std::to_string(page) + ".png"; }
std::string stickerPath(const std::string& id) { return std::string(kFolder) + id + ".png"; }

std::shared_ptr<engine::Image> sizedImage(std::shared_ptr<engine::Texture> texture, double w, double h, double x,
                                          double y) {
  auto image = std::make_shared<engine::Image>(std::move(texture));
  image->resize(w, h);
  image->setPosition(x, y);
  return image;
}
}  // namespace

// Row n - 1 belongs to picture n and holds the left and top of its upper left quarter, as
// fractions of the page's width and height. placeOf() relies on splitId() to keep the index in
// range, so the table needs a row for each number up to kPages * kPicturesPerPage.
const std::array<std::array<double, 2>, 60>& StickersBook::dots() {
  // Pages share one arrangement; each page's places follow its own art a little.
  static const std::array<std::array<double, 2>, 60> table = {{
      {0.12149, 0.08322}, {0.32834, 0.10559}, {0.12461, 0.35652}, {0.33208, 0.37888}, {0.12772, 0.61118},
      {0.33021, 0.64596}, {0.56760, 0.07204}, {0.78068, 0.08322}, {0.56697, 0.37267}, {0.77320, 0.35776},
      {0.57009, 0.62360}, {0.77632, 0.61614},
      {0.12274, 0.08198}, {0.32786, 0.11700}, {0.12147, 0.37588}, {0.33064, 0.38971}, {0.12396, 0.59844},
      {0.33521, 0.64588}, {0.56625, 0.08343}, {0.78140, 0.07370}, {0.57023, 0.37364}, {0.77690, 0.38274},
      {0.56539, 0.63623}, {0.77582, 0.62659},
      {0.12087, 0.05714}, {0.33429, 0.08801}, {0.12001, 0.35212}, {0.32502, 0.37135}, {0.12639, 0.59239},
      {0.33411, 0.64600}, {0.56584, 0.06430}, {0.77590, 0.07956}, {0.56403, 0.35837}, {0.77908, 0.34422},
      {0.56274, 0.60986}, {0.76863, 0.63441},
      {0.12699, 0.07418}, {0.33571, 0.12081}, {0.12335, 0.33712}, {0.33770, 0.38421}, {0.12341, 0.63593},
      {0.32806, 0.63111}, {0.56749, 0.08887}, {0.77494, 0.07758}, {0.56437, 0.39467}, {0.78119, 0.35601},
      {0.56481, 0.63338}, {0.78140, 0.60773},
      {0.11830, 0.09255}, {0.32191, 0.12277}, {0.11830, 0.33905}, {0.33534, 0.37139}, {0.12102, 0.62633},
      {0.32604, 0.64402}, {0.56382, 0.07322}, {0.77966, 0.10682}, {0.56218, 0.35121}, {0.77004, 0.33955},
      {0.57268, 0.61110}, {0.76947, 0.61739},
  }};
  return table;
}

const std::array<std::uint32_t, 13>& StickersBook::colorOptions() {
  static const std::array<std::uint32_t, 13> colours = {0x72CAEE, 0xC40413, 0xB32964, 0xFFFFFF, 0x5BB09D,
                                                        0xE8C4DE, 0xD774AB, 0xF9E755, 0xED6347, 0x34ADC8,
                                                        0x38CDB0, 0xB4B93B, 0xB76082};
  return colours;
}

// Pages count from 1, and picture numbers run on from page to page. Page 1 begins 1DL, 1DR, 1UL,
// 1UR, then 2DL.
std::vector<std::string> StickersBook::stickersToEarn(int page) {
  std::vector<std::string> ids;
  for (int n = (page - 1) * kPicturesPerPage + 1; n <= page * kPicturesPerPage; ++n)
    for (const char* q : kEarnOrder) ids.push_back(std::to_string(n) + q);
  return ids;
}

std::vector<std::string> StickersBook::allStickers(int page) {
  std::vector<std::string> ids;
  for (int n = (page - 1) * kPicturesPerPage + 1; n <= page * kPicturesPerPage; ++n)
    for (const char* q : kShowOrder) ids.push_back(std::to_string(n) + q);
  return ids;
}

// Splits "12UL" into 12 and "UL". The length limit leaves one or two characters for the number,
// and they are checked to be digits before std::stoi, which therefore cannot throw. A leading zero
// is refused, so a sticker has one spelling; the sets in readStoredState() compare ids as text and
// depend on that.
std::optional<std::pair<int, std::string>> StickersBook::splitId(const std::string& id) {
  if (id.size() < 3 || id.size() > 4) return std::nullopt;
  const std::string number = id.substr(0, id.size() - 2), quarter = id.substr(id.size() - 2);
  if (std::find(std::begin(kShowOrder), std::end(kShowOrder), quarter) == std::end(kShowOrder)) return std::nullopt;
  if (number.find_first_not_of("0123456789") != std::string::npos || number[0] == '0') return std::nullopt;
  const int n = std::stoi(number);
  if (n < 1 || n > kPages * kPicturesPerPage) return std::nullopt;
  return std::make_pair(n, quarter);
}

// For "3DR" this takes the third row, 0.12461 and 0.35652 of the page's size, and adds one sticker
// side both across and down. An id that does not parse lands on the page's top left corner. The
// page's size and origin must be known first, so firstPagePicture() has to have run.
engine::Point StickersBook::placeOf(const std::string& id) const {
  auto parts = splitId(id);
  if (!parts) return {startX, startY};
  const auto& row = dots()[static_cast<std::size_t>(parts->first - 1)];
  const double s = stickerSide();
  const std::string& q = parts->second;
  return {startX + row[0] * backW + (q[1] == 'R' ? s : 0), startY + row[1] * backH + (q[0] == 'D' ? s : 0)};
}

StoredArray StickersBook::toStored(const std::vector<std::string>& ids) {
  StoredArray array;
  for (const auto& id : ids) array.dense.emplace_back(id);
  return array;
}

// An entry is the id, x and y in that order, which is how readStoredState() takes it apart.
StoredArray StickersBook::toStored(const std::vector<PlacedSticker>& placed) {
  StoredArray array;
  for (const auto& p : placed) {
    StoredArray entry;
    entry.dense = {StoredValue(p.id), StoredValue(p.x), StoredValue(p.y)};
    array.dense.emplace_back(std::move(entry));
  }
  return array;
}

StickersBook::StickersBook(Game& game) : Screen(game), pictures_(*game.utils) {
  game.whichScreenMI = Game::STICKERSBOOK;
  whenAdded([this] { setUp(); });
}

// A missing failure handler is handed on as an empty function instead of being bound, so it still
// tests as absent.
void StickersBook::loadPicture(const std::string& path, std::function<void(std::shared_ptr<engine::Texture>)> fn,
                               std::function<void()> failed) {
  pictures_.load(path, life.bind(std::move(fn)), failed ? life.bind(std::move(failed)) : std::function<void()>());
}

void StickersBook::setUp() {
  const double W = game.stageW, H = game.stageH;
  // 999 is the mark that pageComplete() and readStoredState() write once the last page is full.
  if (game.rt->readObject("albumFinished") == 999) game.albumFinished = true;

  const std::int32_t stored = game.rt->readObjectRGB("rgbBack");
  if (static_cast<std::uint32_t>(stored) == kNoColour) {
    const auto& colours = colorOptions();
    // Scales the random number to the 13 colours: 0.5 gives 6.5 and so index 6. The min on the
    // next line keeps a result of exactly 1 from running past the end.
    auto index = static_cast<std::size_t>(platform::Random::shared().next() * static_cast<double>(colours.size()));
    backgroundColour = colours[std::min(index, colours.size() - 1)];
  } else {
    // Keeps the low 24 bits, the red, green and blue of the stored number.
    backgroundColour = static_cast<std::uint32_t>(stored) & 0xFFFFFF;
    game.GAEvent("stickerBook Color final Selection", std::to_string(backgroundColour));
  }
  background = std::make_shared<engine::Quad>(W, H, backgroundColour);
  background->setTouchable(false);
  addChild(background);

  readStoredState();
  loading = true;
  // A page picture that cannot be read leaves the page blank, like a sticker left out: the rest
  // of the album still comes.
  loadPicture(
      pagePath(pageShown), [this](std::shared_ptr<engine::Texture> t) { firstPagePicture(std::move(t)); },
      [this] { firstPagePicture(General::emptyTexture()); });
}

// What is stored is written in two steps per landing; whatever an interruption left, the page
// shows each of its stickers once, placed or still to earn, and nothing of another page.
void StickersBook::readStoredState() {
  auto& rt = *game.rt;
  int stored = rt.readObject("stickerBookPage");
  // Nothing stored reads as 0 here and becomes page 1 without a log line; other values out of
  // range are logged, and the corrected page is written back in both cases.
  pageToFill = std::clamp(stored, 1, kPages);
  if (stored != pageToFill) {
    if (stored != 0) platform::logLine("album: stored page " + std::to_string(stored) + " is out of range");
    rt.writeObject(pageToFill, "stickerBookPage");
  }

  std::set<std::string> placed;
  int dropped = 0;
  for (const auto& entry : rt.readObjectArray("stickersOnPage").dense) {
    const auto* fields = std::get_if<StoredArray>(&entry.v);
    const std::string* id = fields && !fields->dense.empty() ? std::get_if<std::string>(&fields->dense[0].v) : nullptr;
    auto parts = id ? splitId(*id) : std::nullopt;
    // The insert stands last so that an id enters the set only after it has proved to belong to
    // this page; a second copy then fails the insert and is dropped. An entry without a readable
    // id has no parts, so the id is not dereferenced for it.
    if (!parts || pageOf(parts->first) != pageToFill || !placed.insert(*id).second) {
      ++dropped;
      continue;
    }
    // An entry without coordinates is still accepted, since the page is drawn from placeOf() and
    // not from the stored x and y.
    PlacedSticker p{*id};
    if (fields->dense.size() >= 3) {
      p.x = fields->dense[1].number();
      p.y = fields->dense[2].number();
    }
    stickersOnPage.push_back(std::move(p));
  }

  std::set<std::string> toEarn;
  for (const auto& value : rt.readObjectArray("stickerBookPossibleStickers").dense) {
    const auto* id = std::get_if<std::string>(&value.v);
    auto parts = id ? splitId(*id) : std::nullopt;
    // A sticker found in both lists counts as placed. That is the state left when a landing is cut
    // short between its two writes.
    if (!parts || pageOf(parts->first) != pageToFill || placed.count(*id) || !toEarn.insert(*id).second) {
      ++dropped;
      continue;
    }
    stickerBookPossibleStickers.push_back(*id);
  }
  // An empty list is rebuilt; one that lost a sticker gets it back, so it can still be earned.
  for (const auto& id : stickersToEarn(pageToFill))
    if (!placed.count(id) && !toEarn.count(id)) stickerBookPossibleStickers.push_back(id);
  if (dropped) platform::logLine("album: dropped " + std::to_string(dropped) + " stored stickers that do not belong");

  // Every sticker of the page landed but the move to the next page was cut short.
  if (stickerBookPossibleStickers.empty() && !game.albumFinished) {
    if (pageToFill < kPages) {
      ++pageToFill;
      // The page number is written before the lists. If the run stops right after it, the old
      // lists name stickers of another page; the next reading drops them and rebuilds the list to
      // earn for the new page.
      rt.writeObject(pageToFill, "stickerBookPage");
      stickerBookPossibleStickers = stickersToEarn(pageToFill);
      rt.writeObjectArray(toStored(stickerBookPossibleStickers), "stickerBookPossibleStickers");
      stickersOnPage.clear();
      rt.writeObjectArray(toStored(stickersOnPage), "stickersOnPage");
    } else {
      game.albumFinished = true;
      rt.writeObject(999, "albumFinished");
    }
  }
  pageShown = pageToFill;
}

void StickersBook::firstPagePicture(std::shared_ptr<engine::Texture> texture) {
  const double W = game.stageW, H = game.stageH;
  // Page size and origin are fixed here, before any sticker is placed; placeOf(), the title, the
  // arrows and the gift box all measure from them.
  auto size = game.utils->calcProportion(0.95 * W, 0.9 * H, 1.998754669987);
  backW = size[0];
  backH = size[1];
  startX = (W - backW) / 2;
  startY = (H - backH) / 2;
  page = sizedImage(std::move(texture), backW, backH, startX, startY);
  page->setTouchable(false);
  addChild(page);
  // The stickers have a layer of their own above the page and below the title and buttons, which
  // are added later. Stickers added after a page turn therefore stay beneath the controls.
  stickerLayer = std::make_shared<engine::Sprite>();
  stickerLayer->setTouchable(false);
  addChild(stickerLayer);
  game.utils->loadAtlas(kFolder, "stickersBook",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> a) { atlasArrived(std::move(a)); }));
}

void StickersBook::atlasArrived(std::shared_ptr<engine::TextureAtlas> a) {
  atlas = std::move(a);
  const double W = game.stageW, H = game.stageH;
  const double titleW = 0.4 * backW;
  title = sizedImage(atlas->getTexture("title"), titleW, titleW * 0.1877551020408, startX + (backW - titleW) / 2,
                     0.005 * W);
  title->setTouchable(false);
  addChild(title);

  paletteButton = kit::button(atlas->getTexture("colorPalleteButton"), W - (W / 20 + 0.005 * W), 0.005 * W, W / 20,
                              0.924137 * W / 20);
  paletteButton->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { paletteTapped(); }));
  addChild(paletteButton);

  // The arrows fill the strip under the page, but are at least 0.05 H high. A page of 0.8 H leaves
  // a strip of 0.1 H, so they start at 0.9 H; with a thinner strip than 0.05 H they start at 0.95
  // H and overlap the page.
  const double strip = H - (startY + backH);
  const double arrowH = strip < 0.05 * H ? 0.05 * H : strip;
  const double arrowTop = strip < 0.05 * H ? 0.95 * H : startY + backH;
  backArrow = kit::button(atlas->getTexture("back"), 0.005 * W, arrowTop, 1.074074074 * arrowH, arrowH);
  const double nextW = 1.0820895522388 * arrowH;
  nextArrow = kit::button(atlas->getTexture("next"), W - 0.005 * W - nextW, arrowTop, nextW, arrowH);
  // Both arrows stay off while the first stickers load, until placedStickersDone() or
  // boxGotEmpty() sets them by page.
  backArrow->setEnabled(false);
  nextArrow->setEnabled(false);
  backArrow->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { previousPage(); }));
  nextArrow->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { nextPage(); }));
  addChild(backArrow);
  addChild(nextArrow);

  std::vector<std::string> ids;
  if (game.albumFinished) {
    ids = allStickers(pageShown);
  } else {
    for (const auto& p : stickersOnPage) ids.push_back(p.id);
  }
  loadPlacedStickers(std::move(ids), 0);
}

// One after another, so the one picture loader serves them all.
void StickersBook::loadPlacedStickers(std::vector<std::string> ids, std::size_t next) {
  // An empty list ends here at once, so a page without stickers still gets its gift box or its
  // arrows.
  if (next >= ids.size()) {
    placedStickersDone();
    return;
  }
  loading = true;
  // The id is copied out, and skip copies the whole list, before the success handler's capture
  // moves the list away. Whichever handler runs then has a full list to go on with.
  const std::string id = ids[next];
  // A sticker whose picture cannot be read is left out; the ones after it still come.
  auto skip = [this, ids, next]() mutable { loadPlacedStickers(std::move(ids), next + 1); };
  loadPicture(
      stickerPath(id),
      [this, ids = std::move(ids), next, id](std::shared_ptr<engine::Texture> t) mutable {
        const auto at = placeOf(id);
        const double s = stickerSide();
        auto image = sizedImage(std::move(t), s, s, at.x, at.y);
        image->setTouchable(false);
        stickerLayer->addChild(image);
        shownStickers.push_back(image);
        loadPlacedStickers(std::move(ids), next + 1);
      },
      std::move(skip));
}

void StickersBook::placedStickersDone() {
  loading = false;
  // The box comes only on the page being filled, and showGiftBox() clears mayShowBox, so coming
  // back to the page does not bring a second one. This branch leaves the arrows untouched: after
  // the first load they stay off until the box is empty.
  if (!game.albumFinished && mayShowBox && game.gotPresent && pageShown == pageToFill)
    showGiftBox();
  else
    setArrowsByPage();
}

void StickersBook::showGiftBox() {
  game.GAEvent("sticker Book Box " + game.analyticsRandomNumber, "See Box");
  mayShowBox = false;
  box = std::make_shared<stickerBookGiftBox>(*this);
  box->setPosition((game.stageW - boxTotalW) * 0.485, startY + backH - 1.3 * boxTotalH);
  addChild(box);
  // The box was added last and would cover an open palette. The palette is raised first and its
  // close button second, which keeps the button on top.
  if (palette && palette->visible()) {
    raiseToTop(palette.get());
    raiseToTop(closePalette.get());
  }
}

void StickersBook::setArrowsByPage() {
  if (!backArrow || !nextArrow) return;
  backArrow->setEnabled(pageShown > 1);
  nextArrow->setEnabled(pageShown < kPages);
}

void StickersBook::nextPage() {
  // A turn during loading is ignored, because stickers still arriving for the old page would be
  // added to the new one.
  if (loading) return;
  ++pageShown;
  backArrow->setEnabled(true);
  if (pageShown >= kPages) {
    pageShown = kPages;
    nextArrow->setEnabled(false);
  }
  showPage(pageShown);
}

void StickersBook::previousPage() {
  if (loading || pageShown == 1) return;
  --pageShown;
  nextArrow->setEnabled(true);
  if (pageShown < 2) {
    pageShown = 1;
    backArrow->setEnabled(false);
  }
  showPage(pageShown);
}

void StickersBook::removeShownStickers() {
  for (auto& image : shownStickers) image->removeFromParent();
  shownStickers.clear();
}

void StickersBook::showPage(int q) {
  removeShownStickers();
  std::vector<std::string> ids;
  // Pages before pageToFill are complete and show all their stickers, the page being filled shows
  // those placed so far, and later pages stay bare. A finished album shows every page in full.
  if (q < pageToFill || game.albumFinished) {
    ids = allStickers(q);
  } else if (q == pageToFill) {
    for (const auto& p : stickersOnPage) ids.push_back(p.id);
  }
  loading = true;
  // The handler is mutable because it moves its list out. The success and failure paths each
  // receive their own copy, so a page whose picture fails still gets its stickers.
  auto shown = [this, q, ids = std::move(ids)](std::shared_ptr<engine::Texture> t) mutable {
    page->setTexture(std::move(t));
    if (!ids.empty()) {
      loadPlacedStickers(std::move(ids), 0);
      return;
    }
    // pageComplete() arrives here with a fresh, empty page, and this turns the back arrow on after
    // page 1 has been filled. An empty list also bypasses placedStickersDone(), so loading must be
    // cleared here or page turns would stay blocked.
    if (q > 1 && backArrow) backArrow->setEnabled(true);
    loading = false;
  };
  loadPicture(pagePath(q), shown, [shown]() mutable { shown(General::emptyTexture()); });
}

void StickersBook::setStickersFromBox() {
  if (stickerBookPossibleStickers.empty()) {
    pageComplete();
    return;
  }
  const double r = platform::Random::shared().next();
  // With 10 stickers left, 0.37 gives index 3. The box receives a position in
  // stickerBookPossibleStickers, not an id, so the number holds only while that list is unchanged.
  auto index = static_cast<std::size_t>(r * static_cast<double>(stickerBookPossibleStickers.size()));
  index = std::min(index, stickerBookPossibleStickers.size() - 1);
  if (box) box->loadMonsterPart(index);
}

void StickersBook::setImagePartBeforeGettingToPlace(std::shared_ptr<engine::Texture> picture, const std::string& id,
                                                    int pictureNumber, const std::string& quarter,
                                                    engine::Point from) {
  (void)quarter;
  const double s = stickerSide();
  engine::Point start = from;
  // The start point is given in the box's coordinates; it goes through the stage's into this
  // screen's, where the image is added. Without a box it is used as it stands.
  if (box) start = globalToLocal(box->localToGlobal(from));
  auto image = sizedImage(std::move(picture), s, s, start.x, start.y);
  image->setTouchable(false);
  addChild(image);
  // Held so that destroy() can find the image and remove its tween if the screen closes in mid
  // flight.
  flying = image;
  const auto target = placeOf(id);
  auto tween = engine::Engine::current()->clock().tween(image, 1.0, "easeOut");
  tween->moveTo(target.x, target.y);
  tween->onComplete = life.bind([this, image, id, pictureNumber, target] {
    flying.reset();
    --howManyStickersInBox;
    image->setPosition(target.x, target.y);
    // The landed image passes from the screen to the sticker layer and joins shownStickers, so the
    // next page turn removes it with the others.
    stickerLayer->addChild(image);
    shownStickers.push_back(image);
    const auto onStage = localToGlobal(target);
    // The placed list first: cut short between the two writes, the sticker counts as placed.
    stickersOnPage.push_back({id, onStage.x, onStage.y});
    game.rt->writeObjectArray(toStored(stickersOnPage), "stickersOnPage");
    std::erase(stickerBookPossibleStickers, id);
    game.rt->writeObjectArray(toStored(stickerBookPossibleStickers), "stickerBookPossibleStickers");

    // Landing 4UR completes picture 4 if 4DL, 4DR and 4UL are no longer in the list. The result of
    // splitId() is used unchecked because the list holds valid ids only: readStoredState() drops
    // the rest and stickersToEarn() builds the others.
    const bool pictureDone = std::none_of(stickerBookPossibleStickers.begin(), stickerBookPossibleStickers.end(),
                                          [&](const std::string& other) { return splitId(other)->first == pictureNumber; });
    if (pictureDone) {
      ++praises;
      game.playSound->commentGood();
    }
    // A full page is tested first, even if the box still holds stickers; pageComplete() then
    // clears the box away. Otherwise the box is opened for the next sticker while it has some
    // left, and removed when it has none.
    if (stickerBookPossibleStickers.empty()) {
      pageComplete();
    } else if (howManyStickersInBox > 0 && box) {
      box->addListenersToButtomAndTop();
      shakeBox = true;
    } else {
      boxGotEmpty();
    }
  });
}

void StickersBook::boxGotEmpty() {
  game.GAEvent("sticker Book Box " + game.analyticsRandomNumber, "got Empty");
  if (game.Menu_state) game.Menu_state->resetBarAndGiftBox();
  // The shaking stops and the box is destroyed before the pointer is dropped; the arrows then come
  // back for the page on view.
  shakeBox = false;
  if (box) {
    box->destroy();
    removeChild(box);
    box.reset();
  }
  setArrowsByPage();
}

// Reached when the last sticker lands, or from setStickersFromBox() when nothing is left to earn.
// Before the last page it moves the album on to a new empty page; on the last page it marks the
// album finished and leaves the page as it is.
void StickersBook::pageComplete() {
  game.playSound->PlaySoundNow("winGame");
  if (pageToFill < kPages) {
    if (box) boxGotEmpty();
    ++pageToFill;
    game.GAEvent("sticker Book Page", std::to_string(pageToFill));
    pageShown = pageToFill;
    game.rt->writeObject(pageToFill, "stickerBookPage");
    // boxGotEmpty() has set the arrows for the page just left, so a move onto the last page must
    // turn the next arrow off again.
    if (pageToFill == kPages && nextArrow) nextArrow->setEnabled(false);
    stickerBookPossibleStickers = stickersToEarn(pageToFill);
    game.rt->writeObjectArray(toStored(stickerBookPossibleStickers), "stickerBookPossibleStickers");
    removeShownStickers();
    stickersOnPage.clear();
    game.rt->writeObjectArray(toStored(stickersOnPage), "stickersOnPage");
    showPage(pageToFill);
    return;
  }
  game.albumFinished = true;
  game.rt->writeObject(999, "albumFinished");
  game.GAEvent("sticker Book", "albumFinished");
  if (box) boxGotEmpty();
}

void StickersBook::update() {
  if (!shakeBox || !box) return;
  const double step = 0.0005 * game.stageW;
  ++breathCounter;
  // One cycle takes 41 updates. In the first 20 the box sinks by 0.01 of the stage width and
  // narrows by 0.1 in scale, the next 20 undo both, and the last one only resets the counter.
  // Equal halves keep the box from drifting.
  if (breathCounter <= 20) {
    box->setY(box->y() + step);
    box->setScaleX(box->scaleX() - 0.005);
  } else if (breathCounter <= 40) {
    box->setY(box->y() - step);
    box->setScaleX(box->scaleX() + 0.005);
  } else {
    breathCounter = 0;
  }
}

void StickersBook::paletteTapped() {
  if (!palette) {
    // The palette exists only once its picture has arrived; the flag keeps further taps from
    // asking for it again in the meantime. Later taps go to the toggle below.
    if (paletteRequested_) return;
    paletteRequested_ = true;
    loadPicture(std::string(kFolder) + "colorPallete.png", [this](std::shared_ptr<engine::Texture> t) {
      const double W = game.stageW;
      auto size = game.utils->calcProportion(0.98 * backW, 0.98 * backH, 2.9962546816479403);
      palette = sizedImage(std::move(t), size[0], size[1], startX + (backW - size[0]) / 2,
                           startY + (backH - size[1]) / 2);
      palette->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
        // Reacts to the start of a touch alone, so dragging over the palette does not store and
        // report a colour at every move.
        if (auto* touch = static_cast<engine::TouchEvent&>(e).getTouch(palette.get(), engine::TouchPhase::Began))
          pickColour(touch->globalX, touch->globalY);
      }));
      addChild(palette);
      closePalette = colourpalette::closeButton(kit::picture(*atlas, "closePallete"), *palette, W);
      closePalette->addEventListener(engine::EventType::Triggered,
                                     life.bind([this](engine::Event&) { colourpalette::hide(*palette, *closePalette); }));
      addChild(closePalette);
    });
    return;
  }
  colourpalette::toggle(*this, *palette, *closePalette);
}

void StickersBook::pickColour(double stageX, double stageY) {
  const auto picked = colourpalette::stageColourAt(stageX, stageY);
  // A point that yields no colour changes nothing. A picked one is shown at once and stored under
  // the key that setUp() reads when the album is next opened.
  if (!picked) return;
  const std::uint32_t rgb = *picked;
  backgroundColour = rgb;
  background->setColor(rgb);
  game.rt->writeObjectRGB(rgb, "rgbBack");
  const std::string text = std::to_string(rgb);
  game.GAEvent("stickerBook Color Choose", text);
  game.GAEvent("stickerBook Color Choose" + game.analyticsRandomNumber, text);
}

void StickersBook::destroy() {
  endLife();
  pictures_.cancel();
  // The tween's completion would use the sticker layer and write to storage, so it is removed
  // while flying still names the image; the engine itself may already be gone.
  if (auto* e = engine::Engine::current(); e && flying) e->clock().removeTweens(flying);
  if (box) {
    box->destroy();
    box.reset();
  }
  removeShownStickers();
  monsterTex.clear();
  page.reset();
  background.reset();
  atlas.reset();
  palette.reset();
  closePalette.reset();
  stickerLayer.reset();
  flying.reset();
  removeChildren();
  game.showAdBannr();
}
