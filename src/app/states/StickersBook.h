#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Objects/AlbumPictureQueue.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "engine/Geometry.h"
#include "interfaces/Screen.h"

namespace engine {
class Button;
class Image;
class Quad;
class Texture;
class TextureAtlas;
}  // namespace engine
class stickerBookGiftBox;

// One placed sticker as stored: its id and its top-left corner on the stage when it landed.
struct PlacedSticker {
  std::string id;
  double x = 0, y = 0;
};

// State 34: five pages of twelve pictures, each made of four stickers earned from gift boxes.
class StickersBook : public Screen {
 public:
  static constexpr int kPages = 5;
  static constexpr int kPicturesPerPage = 12;
  static constexpr double kStickerSide = 0.05853051;
  static constexpr std::uint32_t kNoColour = 0x123456;

  explicit StickersBook(Game& game);
  void update() override;
  void destroy() override;

  // ---- the gift box's side ----
  // Draws the next sticker from the box, or completes the page when none is left to earn.
  void setStickersFromBox();
  // Flies a risen sticker from `from` (in the box's space) to its place on the page.
  void setImagePartBeforeGettingToPlace(std::shared_ptr<engine::Texture> picture, const std::string& id,
                                        int pictureNumber, const std::string& quarter, engine::Point from);
  void boxGotEmpty();
  // A picture request of the album's chain (pages, stickers, palette), served in turn; `failed`
  // runs instead of fn when the picture is missing or damaged, and the chain goes on.
  void loadPicture(const std::string& path, std::function<void(std::shared_ptr<engine::Texture>)> fn,
                   std::function<void()> failed = nullptr);

  // ---- the album's tables ----
  // Top-left corner of each picture's block of stickers, as fractions of the page picture.
  static const std::array<std::array<double, 2>, 60>& dots();
  static const std::array<std::uint32_t, 13>& colorOptions();
  // The stickers to earn on a fresh page, picture by picture: DL, DR, UL, UR.
  static std::vector<std::string> stickersToEarn(int page);
  // Every sticker of a page at its place, picture by picture: UL, UR, DL, DR.
  static std::vector<std::string> allStickers(int page);
  // Picture number and quarter of a well-formed id ("13DR" -> 13, "DR").
  static std::optional<std::pair<int, std::string>> splitId(const std::string& id);
  static int pageOf(int pictureNumber) { return (pictureNumber - 1) / kPicturesPerPage + 1; }
  // The top-left corner of a sticker on the page as shown now.
  engine::Point placeOf(const std::string& id) const;
  double stickerSide() const { return kStickerSide * backW; }

  // ---- state (public for the box and for tests) ----
  double backW = 0, backH = 0, startX = 0, startY = 0;
  double boxTotalW = 0, boxTotalH = 0;
  int howManyStickersInBox = 0;
  bool shakeBox = false;
  int breathCounter = 0;
  // Praise played for completed pictures during this visit.
  int praises = 0;
  int pageToFill = 1;
  int pageShown = 1;
  bool loading = false;
  bool mayShowBox = true;
  std::uint32_t backgroundColour = 0;
  std::vector<std::string> stickerBookPossibleStickers;
  std::vector<PlacedSticker> stickersOnPage;
  std::vector<std::shared_ptr<engine::Texture>> monsterTex;
  std::vector<std::shared_ptr<engine::Image>> shownStickers;
  std::shared_ptr<engine::Quad> background;
  std::shared_ptr<engine::Image> page;
  std::shared_ptr<engine::Sprite> stickerLayer;
  std::shared_ptr<engine::TextureAtlas> atlas;
  std::shared_ptr<engine::Image> title;
  std::shared_ptr<engine::Button> paletteButton, closePalette, backArrow, nextArrow;
  std::shared_ptr<engine::Image> palette;
  std::shared_ptr<engine::Image> flying;
  std::shared_ptr<stickerBookGiftBox> box;

 private:
  void setUp();
  void readStoredState();
  void firstPagePicture(std::shared_ptr<engine::Texture> texture);
  void atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void loadPlacedStickers(std::vector<std::string> ids, std::size_t next);
  void placedStickersDone();
  void showGiftBox();
  void setArrowsByPage();
  void showPage(int q);
  void pageComplete();
  void removeShownStickers();
  void nextPage();
  void previousPage();
  void paletteTapped();
  void pickColour(double stageX, double stageY);
  void storeLists();
  static StoredArray toStored(const std::vector<std::string>& ids);
  static StoredArray toStored(const std::vector<PlacedSticker>& placed);

  AlbumPictureQueue pictures_;
  bool paletteRequested_ = false;
};
