/*
 * Runs a painting board whose parts are loaded in a chain: the background, then the atlas, then
 * the outline picture, each arrival building what the next one needs. Buttons choose a tool
 * through setColorNow(), which opens a new stroke layer and then lets the tool set its colour or
 * pattern. A touch listener on the stage feeds paintTheBoard(), which adds segments to the last
 * layer in shapes or lays stamps, depending on paintColors. The arrows change the picture and
 * clear the drawing, and the send button shares a crop of the stage, after which update() times
 * its return.
 */
#include "states/Paint.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/ColourPalette.h"
#include "Objects/Layout.h"
#include "Objects/PuzzleKit.h"
#include "Objects/Utils.h"
#include "Runtime.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"
#include "platform/services/Share.h"

namespace {
constexpr const char* kFolder = "GeneralAssets/paint/";
constexpr const char* kPalettePath = "GeneralAssets/stickerBook/colorPallete.png";
// The opacity a layer opens with. Colour and eraser presses raise it to 1 at once, so 0.7 holds
// for strokes made before the first tool press, on a freshly cleared board, or after a palette
// pick that ends pattern mode.
constexpr double kLayerAlpha = 0.7;
// The tops of the colour buttons, as fractions of the stage height, left to right.
constexpr std::array<double, 8> kColourTops{0.006882813, 0.009733507, 0.001335069, 0.000960938,
                                            0.001726563, 0.009546007, 0.006605035, 0.008662326};
// Frames the send button stays off after a share: enabled again on the one after this many.
constexpr int kShareFrames = 720;
}  // namespace

Paint::Paint(Game& game) : Screen(game) {
  game.whichScreenMI = Game::PAINT;
  whenAdded([this] {
    // Gives 0 to 10, so the screen opens on one of the first eleven positions; the others are
    // reached with the arrows. A draw of 0.5 gives 5.
    whichImageNow = static_cast<int>(std::floor(platform::Random::shared().next() * 11));
    this->game.utils->loadImage(std::string(kFolder) + "backGround.png",
                                life.bind([this](std::shared_ptr<engine::Texture> t) { setBack(std::move(t)); }));
  });
}

std::string Paint::outlinePath(int position) {
  return std::string(kFolder) + "paintBoard" + std::to_string(position == kBlackBoard ? 0 : position) + ".png";
}

void Paint::setBack(std::shared_ptr<engine::Texture> texture) {
  const double W = game.stageW, H = game.stageH;
  background = kit::decoration(std::move(texture), 0, 0, W, H);
  addChild(background);
  radius = 0.01 * W;
  radiusShapes = 3 * radius;
  // Laid out once: a later change of the advert strip does not move the drawing.
  const paintlayout::Board b = paintlayout::board(W, H, game.admobHeight);
  boardX = b.x;
  boardY = b.y;
  boardW = b.width;
  boardH = b.height;
  controlScale = b.scale;
  backSpr = std::make_shared<engine::Sprite>();
  backSpr->setTouchable(false);
  board = std::make_shared<engine::Quad>(0.995 * boardW, boardH, 0xFFFFFF);
  board->setPosition(boardX + 0.002 * boardW, boardY);
  board->setTouchable(false);
  board->setVisible(false);
  backSpr->addChild(board);
  addChild(backSpr);
  // Opens a layer before any touch or button exists, because both use shapes.back(). clearAll()
  // refills shapes for the same reason, so it is not left empty before destroy().
  drawFirstTime();
  game.utils->loadAtlas(kFolder, "atlas",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) { setAtlas(std::move(atlas)); }));
}

void Paint::setAtlas(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  game.utils->loadImage(outlinePath(whichImageNow),
                        life.bind([this](std::shared_ptr<engine::Texture> t) { setImageNow(std::move(t)); }));
}

void Paint::setImageNow(std::shared_ptr<engine::Texture> texture) {
  // Later pictures only swap the texture; running the rest again would add a second set of buttons
  // and a second stage listener. The old drawing is cleared here, on arrival, so it stays visible
  // while the new picture loads.
  if (TheImage) {
    clearAll();
    imageTextureNow = std::move(texture);
    TheImage->setTexture(imageTextureNow);
    board->setVisible(true);
    return;
  }
  const double W = game.stageW, H = game.stageH;
  imageTextureNow = std::move(texture);
  const double width = paintlayout::kOutlineWidth * boardW;
  theImageStartX = paintlayout::outlineX(layoutBoard(), W);
  theImageStartY = 0.003607639 * H;
  TheImage = kit::decoration(imageTextureNow, theImageStartX, theImageStartY, width,
                             paintlayout::kOutlineAspect * width);
  colorWH = paintlayout::colourCell({boardX, boardY, boardW, boardH});
  if (auto* engine = engine::Engine::current()) {
    stage_ = engine->stage().get();
    stageListener_ = stage_->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
      paintTheBoard(static_cast<engine::TouchEvent&>(e));
    }));
  }
  // Added after backSpr, so the outline covers strokes and stamps. The buttons follow because they
  // are placed from TheImage's position and width.
  addChild(TheImage);
  setButtonsGame();
  board->setVisible(true);
}

std::shared_ptr<engine::Button> Paint::control(const std::string& texture, double x, double y, double w, double h) {
  auto button = kit::button(kit::picture(*ta, texture), x, y, w, h);
  button->setName(texture);
  addChild(button);
  return button;
}

void Paint::setButtonsGame() {
  const double W = game.stageW, H = game.stageH, c = colorWH;
  const double X0 = theImageStartX, Y0 = theImageStartY, outlineW = TheImage->width();
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    auto button = control(kColours[i].texture, X0 + static_cast<double>(i) * c, kColourTops[i] * H, 0.9 * c, 0.9 * c);
    kit::onPress(*button, life.bind([this, i] {
      setColorNow([this, i] {
        colorNow = kColours[i].rgb;
        shapes.back()->lineStyle(radius, colorNow, 1);
        game.playSound->PlaySoundNow(kColours[i].sound);
      });
    }));
    colourButtons.push_back(button);
  }
  palleteButton = control("colorPalleteButton", X0 + 8 * c, 0.008662326 * H, 0.9 * c, 0.9 * c);
  palleteButton->addEventListener(engine::EventType::Triggered,
                                  life.bind([this](engine::Event&) { openColorPallete(); }));
  const double eraserW = 0.063964844 * W * controlScale;
  eraser = control("eraser", X0 + 8.2 * c, 0.126690972 * H, eraserW, 0.984732824 * eraserW);
  kit::onPress(*eraser, life.bind([this] {
    setColorNow([this] {
      // Erasing is painting in the board's own colour, black at position 17 and white elsewhere.
      // The line is half as wide again as a brush stroke: 19.2 against 12.8 on a stage 1280 wide.
      colorNow = whichImageNow == kBlackBoard ? 0x000000 : 0xFFFFFF;
      shapes.back()->lineStyle(1.5 * radius, colorNow, 1);
    });
  }));
  for (std::size_t i = 0; i < kPatterns.size(); ++i) {
    const double x = X0 + 0.2 * c, y = Y0 + c + 0.6 * c * static_cast<double>(i), side = 0.58 * c;
    auto button = control(kPatterns[i].texture, x, y, side, side);
    addChild(kit::decoration(kit::picture(*ta, "backattern"), x, y, side, side));
    kit::onPress(*button, life.bind([this, i] {
      setColorNow([this, i] {
        // Has to run inside the tool step, since setColorNow() has just set paintColors to true.
        // From here on, moves lay stamps instead of strokes.
        paintColors = false;
        whichPaternNow = kPatterns[i].texture;
        game.GAEvent("PatenPaint", whichPaternNow);
        game.playSound->PlaySoundNow(kPatterns[i].sound);
      });
    }));
    patternButtons.push_back(button);
  }
  const double arrowW = paintlayout::arrowWidth(layoutBoard(), W), arrowH = 1.331550802 * arrowW, arrowY = 0.349349826 * H;
  // The arrow that goes back stands at the right edge of the outline and the one that goes forward
  // at its left, so the pictures advance from right to left.
  previousArrow = control("changeImageLeft", X0 + outlineW, arrowY, arrowW, arrowH);
  previousArrow->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { LoadNewImage(-1); }));
  nextArrow = control("changeImageRight", X0 - arrowW, arrowY, arrowW, arrowH);
  nextArrow->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { LoadNewImage(1); }));
  // What is left right of the outline, fitted below the arrow and above the advert strip.
  const double sendW = W - (X0 + outlineW), sendH = 1.019178082 * sendW;
  const layout::Box send{X0 + outlineW, arrowY + arrowH, sendW, sendH};
  const layout::Box fitted =
      layout::fitBox(send, {send.x, send.y, sendW, layout::freeArea(W, H, game.admobHeight).height - send.y}).apply(send);
  sendButton = control("sendPaint", fitted.x, fitted.y, fitted.width, fitted.height);
  sendButton->addEventListener(engine::EventType::Triggered,
                               life.bind([this](engine::Event&) { shareUsFromButton(); }));
}

void Paint::setColorNow(const std::function<void()>& tool) {
  paintColors = true;
  // The new layer goes on top of backSpr, so later strokes cover earlier stamps. It must exist
  // before tool() runs, because the colour and eraser tools set the line style on shapes.back()
  // and would otherwise restyle the previous layer.
  drawFirstTime();
  tool();
}

void Paint::drawFirstTime() {
  // A new layer falls back to the opening colour, and the tool that asked for it may then choose
  // its own. After a palette pick made in pattern mode the flag is set and the current colour is
  // kept.
  if (!cameFromCheckColor) colorNow = kOpeningColour;
  auto layer = std::make_shared<StrokeLayer>();
  layer->lineStyle(radius, colorNow, kLayerAlpha);
  backSpr->addChild(layer);
  shapes.push_back(std::move(layer));
}

void Paint::clearAll() {
  for (auto& layer : shapes) layer->removeFromParent();
  shapes.clear();
  drawFirstTime();
  for (auto& stamp : paintings) stamp->removeFromParent();
  paintings.clear();
  paintingsPoints.clear();
}

void Paint::LoadNewImage(int step) {
  const int before = whichImageNow;
  // Adding kPictures keeps the sum from going negative, so the positions form a ring: one step
  // back from 0 gives 19, one step on from 19 gives 0.
  whichImageNow = (whichImageNow + step + kPictures) % kPictures;
  if (whichImageNow == kBlackBoard) board->setColor(0x000000);
  else if (before == kBlackBoard) board->setColor(0xFFFFFF);
  game.utils->loadImage(outlinePath(whichImageNow),
                        life.bind([this](std::shared_ptr<engine::Texture> t) { setImageNow(std::move(t)); }));
}

bool Paint::insideBoard(double x, double y) const {
  return boardX < x && x < boardX + boardW && boardY < y && y < boardY + boardH;
}

void Paint::paintTheBoard(const engine::TouchEvent& event) {
  for (const engine::Touch& touch : event.touches()) {
    const double x = touch.globalX, y = touch.globalY;
    if (touch.phase == engine::TouchPhase::Began) {
      const engine::DisplayObject* target = touch.target();
      if (target != stage_ && !touch.isTouching(this)) continue;
      // The newest accepted touch takes over the board. Moves and ends of other fingers are
      // skipped by id, so two fingers cannot be joined into one line.
      finger_ = touch.id;
      begX = x;
      begY = y;
      continue;
    }
    if (touch.id != finger_) continue;
    if (touch.phase == engine::TouchPhase::Ended) {
      finger_ = -1;
      continue;
    }
    if (touch.phase != engine::TouchPhase::Moved) continue;
    // Short moves are gathered rather than lost, since begX and begY stay put until one axis has
    // moved more than radius. With radius 12.8, moves to 5 and 10 pixels draw nothing and one to
    // 15 draws the whole stretch. A tap without movement leaves no mark.
    if (!(std::abs(begX - x) > radius || std::abs(begY - y) > radius)) continue;
    if (insideBoard(begX, begY) && insideBoard(x, y)) {
      if (paintColors) {
        shapes.back()->addSegment({begX, begY}, {x, y});
      } else {
        layStamp({x, y});
      }
    }
    // Follows the finger outside the board too. A stroke that leaves and returns thus starts again
    // near the edge, instead of being joined by a straight line to where it left.
    begX = x;
    begY = y;
  }
}

void Paint::layStamp(engine::Point p) {
  auto texture = kit::picture(*ta, whichPaternNow);
  bool reached = false;
  for (std::size_t i = 0; i < paintings.size(); ++i) {
    // Paintings and paintingsPoints share their indexes and must grow and be cleared together. A
    // stamp nearer than radius takes the new pattern and moves to the top instead of getting a
    // neighbour. With radius 12.8 and a stamp at (100, 100), a point at (106, 108) is 10 away and
    // repaints it, while (110, 110) is about 14.1 away and adds one.
    if (std::hypot(paintingsPoints[i].x - p.x, paintingsPoints[i].y - p.y) >= radius) continue;
    paintings[i]->setTexture(texture);
    backSpr->raiseToTop(paintings[i].get());
    reached = true;
  }
  if (reached) return;
  auto stamp = kit::decoration(std::move(texture), p.x, p.y, radiusShapes, radiusShapes);
  backSpr->addChild(stamp);
  paintings.push_back(std::move(stamp));
  paintingsPoints.push_back(p);
}

void Paint::openColorPallete() {
  if (!pallete) {
    game.GAEvent("paintPallete", "OpenPalleteFirst");
    game.utils->loadImage(kPalettePath,
                          life.bind([this](std::shared_ptr<engine::Texture> t) { setPalletImage(std::move(t)); }));
    return;
  }
  colourpalette::toggle(*this, *pallete, *closePallete);
}

void Paint::setPalletImage(std::shared_ptr<engine::Texture> texture) {
  // Presses made before the first picture arrives each start a load. The first arrival builds the
  // palette and its close button together, and later ones stop here.
  if (pallete) return;
  const auto size = game.utils->calcProportion(std::trunc(0.98 * boardW), std::trunc(0.98 * boardH), 2.4);
  const double w = size[0], h = size[1];
  pallete = std::make_shared<engine::Image>(std::move(texture));
  pallete->setWidth(w);
  pallete->setHeight(h);
  pallete->setPosition(boardX + (boardW - w) / 2, boardY + (boardH - h) / 2);
  pallete->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
    if (auto* touch = static_cast<engine::TouchEvent&>(e).getTouch(pallete.get(), engine::TouchPhase::Began))
      checkColor(touch->globalX, touch->globalY);
  }));
  addChild(pallete);
  closePallete = colourpalette::closeButton(kit::picture(*ta, "closePallete"), *pallete, game.stageW);
  closePallete->addEventListener(engine::EventType::Triggered,
                                 life.bind([this](engine::Event&) { closePalleteNow(); }));
  addChild(closePallete);
}

void Paint::closePalleteNow() { colourpalette::hide(*pallete, *closePallete); }

void Paint::checkColor(double x, double y) {
  const auto picked = colourpalette::stageColourAt(x, y);
  // Without a colour under the finger nothing changes and the palette stays open.
  if (!picked) return;
  colorNow = *picked;
  shapes.back()->lineStyle(radius, colorNow, 1);
  closePalleteNow();
  const std::string text = std::to_string(colorNow);
  game.GAEvent("paint Color Choose", text);
  game.GAEvent("paint Color Choose" + game.analyticsRandomNumber, text);
  game.playSound->PlaySoundNow("paint/Pop_H");
  // In pattern mode stamps may already lie above the last stroke layer, so a fresh one is opened
  // to put the new strokes over them. The flag keeps drawFirstTime() from replacing the picked
  // colour.
  if (!paintColors) {
    paintColors = true;
    cameFromCheckColor = true;
    drawFirstTime();
  }
}

void Paint::shareUsFromButton() {
  if (counterShare == 0)
    game.showSimpleAlert("בקרת הורים", "לחצו על לחצן זה 5 פעמים לפתיחת דיאלוג שליחת הציור", "OK");
  // The press that shows the notice counts as well: presses 1 to 5 raise the counter to 5, and the
  // sixth resets it and goes on to share. The next share therefore starts with the notice again.
  if (counterShare < 5) {
    ++counterShare;
    return;
  }
  counterShare = 0;
  game.GAEvent("SharePaint", "PaintClickShare5Times");
  platform::ShareService& share = *game.runtime().share;
  if (!share.supported()) return;
  game.listenToShareResults();
  game.GAEvent("Paint", "Press On Send");
  sendButton->setEnabled(false);
  sharedPaint = true;
  counter = 0;
  auto* engine = engine::Engine::current();
  // Without an engine the bitmap is empty; if the crop comes out empty, the request goes out with
  // its text and link but no picture.
  result = paintlayout::opaque(engine ? engine->drawToBitmap() : engine::Bitmap{});
  resultFinal = paintlayout::cropOpaque(result, paintlayout::shareCrop({boardX, boardY, boardW, boardH}));
  platform::ShareRequest request;
  request.text = Game::kShareText;
  if (!resultFinal.empty()) request.picture = platform::PngPicture{resultFinal.encodePng()};
  request.link = game.runtime().settings.get("share.drawingLink");
  share.share(request);
}

void Paint::update() {
  if (!sharedPaint) return;
  // The counter starts at 0 and rises once per call, so 721 calls bring it to 721 and the next one
  // turns the button on again.
  if (counter > kShareFrames) {
    counter = 0;
    sharedPaint = false;
    sendButton->setEnabled(true);
  } else {
    ++counter;
  }
}

void Paint::destroy() {
  endLife();
  // This listener hangs on the stage, not on a child of this screen, so removeChildren() would not
  // take it away. Clearing stage_ keeps a second call from removing it twice.
  if (stage_) stage_->removeEventListener(stageListener_);
  stage_ = nullptr;
  paintings.clear();
  paintingsPoints.clear();
  shapes.clear();
  colourButtons.clear();
  patternButtons.clear();
  eraser.reset();
  palleteButton.reset();
  previousArrow.reset();
  nextArrow.reset();
  sendButton.reset();
  pallete.reset();
  closePallete.reset();
  TheImage.reset();
  imageTextureNow.reset();
  board.reset();
  backSpr.reset();
  background.reset();
  ta.reset();
  result = {};
  resultFinal = {};
  removeChildren();
}
