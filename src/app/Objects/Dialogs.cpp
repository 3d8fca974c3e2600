/*
 * Builds modal dialogs as layers on the stage and reports which button closed each one. Both show
 * methods fill a Dialog and hand it to show, which gets a layer from layOut, puts it on the stage
 * and pushes the dialog on stack_. Taps, backKey, choose and release all end in close, which takes
 * the dialog off stage and stack before its function runs. Layers are disposable: relayout builds
 * each again from the dialog's kept content.
 */
#include "Objects/Dialogs.h"

#include <algorithm>
#include <cmath>

#include "Runtime.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/SystemFont.h"
#include "engine/TextField.h"
#include "engine/Texture.h"

namespace {
const char* const kFont = "Noto Sans Hebrew";
constexpr std::uint32_t kAccent = 0x228896;
}  // namespace

// content and sheet outlive the layer, since layOut needs them to build it again. done turns true
// at the first close; number identifies a sheet for release, and alerts keep 0.
struct Dialogs::Dialog {
  Open content;
  Closed closed;
  std::shared_ptr<engine::Sprite> layer;
  bool sheet = false;
  bool done = false;
  int number = 0;
};

Dialogs::Dialogs(Runtime& runtime) : runtime_(runtime) {}

// Dialogs still open go without their functions being called. Their layers must leave the stage,
// because the button listeners hold a raw pointer to this object.
Dialogs::~Dialogs() {
  for (auto& d : stack_)
    if (d->layer) d->layer->removeFromParent();
}

void Dialogs::showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                        Closed closed) {
  auto d = std::make_shared<Dialog>();
  d->content = {title, message, buttons};
  d->closed = std::move(closed);
  show(d, false);
}

int Dialogs::showActionSheet(const std::string& title, const std::vector<std::string>& choices, Closed closed) {
  auto d = std::make_shared<Dialog>();
  d->content = {title, "", choices};
  d->closed = std::move(closed);
  d->number = ++lastNumber_;
  show(d, true);
  return lastNumber_;
}

void Dialogs::release(int number) {
  for (auto& d : stack_)
    if (d->number == number) {
      // Cleared first, so close takes the sheet away without calling back.
      d->closed = nullptr;
      close(d, -1);
      // close has erased an element of stack_, which invalidates this loop's iterators, so the
      // loop must not go on.
      return;
    }
}

void Dialogs::show(std::shared_ptr<Dialog> d, bool sheet) {
  d->sheet = sheet;
  d->layer = layOut(d);
  runtime_.engine->stage()->addChild(d->layer);
  stack_.push_back(std::move(d));
}

void Dialogs::relayout() {
  engine::Stage& stage = *runtime_.engine->stage();
  for (auto& d : stack_) {
    auto fresh = layOut(d);
    // In the old one's place, so the order among dialogs and the other top layers stays.
    const int index = d->layer ? stage.getChildIndex(d->layer.get()) : -1;
    // Done only after the index was read; with the old layer gone, inserting at that index puts
    // the new one exactly where it stood.
    if (d->layer) d->layer->removeFromParent();
    if (index >= 0) stage.addChildAt(fresh, index);
    else stage.addChild(fresh);
    d->layer = std::move(fresh);
  }
}

std::shared_ptr<engine::Sprite> Dialogs::layOut(const std::shared_ptr<Dialog>& d) {
  const bool sheet = d->sheet;
  engine::Stage& stage = *runtime_.engine->stage();
  const double W = stage.stageWidth(), H = stage.stageHeight();
  const double unit = std::min(W, H);

  auto layer = std::make_shared<engine::Sprite>();
  // The dim backdrop takes every touch, so nothing below reacts while a dialog is open.
  auto backdrop = std::make_shared<engine::Quad>(W, H, 0x000000);
  backdrop->setAlpha(0.45);
  layer->addChild(backdrop);

  // On a 1000 x 600 stage unit is 600 and the card is min(860, 660) = 660 wide; on 600 x 1000 it
  // is min(516, 660) = 516.
  const double cardW = std::min(W * 0.86, unit * 1.1);
  const double pad = unit * 0.04;
  const double titleH = unit * 0.075, buttonH = unit * 0.09, rowGap = pad * 0.5;
  const int count = static_cast<int>(d->content.buttons.size());
  const int buttonRows = sheet ? count : (count > 0 ? 1 : 0);
  const double buttonsH = buttonRows > 0 ? buttonRows * buttonH + (buttonRows - 1) * rowGap : 0;

  // The message wraps at the card's width; the card grows with its lines, within the screen.
  std::shared_ptr<engine::TextField> message;
  double messageH = 0;
  if (!d->content.message.empty()) {
    // The 3.5 pads are the top and bottom margins, the half-pad rowGap above the message and the
    // pad above the buttons. The card thus stays within 0.9 of the stage's height unless the floor
    // of 0.1 unit applies.
    const double room = std::max(unit * 0.1, H * 0.9 - (titleH + buttonsH + pad * 3.5));
    message = std::make_shared<engine::TextField>(cardW - 2 * pad, room, d->content.message, kFont, unit * 0.036,
                                                  0x333333);
    message->setHAlign(engine::HAlign::Center);
    message->setVAlign(engine::VAlign::Top);
    message->setTouchable(false);
    // The field is made as high as the room allows, measured, then cut to the height its text
    // uses; used.y counts any space above the text.
    const engine::Rectangle used = message->textBounds();
    messageH = std::min(room, std::ceil(used.y + used.height));
    message->setHeight(messageH);
  }
  const double cardH =
      pad + titleH + (message ? rowGap + messageH : 0) + (buttonRows > 0 ? pad + buttonsH : 0) + pad;
  const double cardX = (W - cardW) / 2, cardY = (H - cardH) / 2;

  auto card = std::make_shared<engine::Quad>(cardW, cardH, 0xFFFFFF);
  card->setPosition(cardX, cardY);
  layer->addChild(card);
  auto band = std::make_shared<engine::Quad>(cardW, unit * 0.012, kAccent);
  band->setPosition(cardX, cardY);
  layer->addChild(band);

  auto title = std::make_shared<engine::TextField>(cardW - 2 * pad, titleH, d->content.title, kFont, unit * 0.05,
                                                   0x1B4F57, true);
  title->setPosition(cardX + pad, cardY + pad);
  title->setHAlign(engine::HAlign::Center);
  title->setAutoScale(true);
  title->setTouchable(false);
  layer->addChild(title);
  double y = cardY + pad + titleH;
  if (message) {
    message->setPosition(cardX + pad, y + rowGap);
    layer->addChild(message);
    y += rowGap + messageH;
  }
  y += pad;

  // The dialog holds the layer and, through it, the button listeners; a strong pointer in a
  // listener would close a cycle and keep the dialog alive.
  std::weak_ptr<Dialog> weak = d;
  auto addButton = [&](int index, double x, double top, double w) {
    // An alert's first button is its main one; a sheet's choices are all alike.
    const bool primary = index == 0 && !sheet;
    auto face = engine::Texture::fromColor(static_cast<int>(w), static_cast<int>(buttonH),
                                           primary ? 0xFF000000u | kAccent : 0xFFE3F1F3u);
    // A character that neither an installed font nor an emoji picture draws is left out rather
    // than drawn as a box.
    std::string label = engine::systemfont::drawable(d->content.buttons[static_cast<std::size_t>(index)], kFont, true);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    auto button = std::make_shared<engine::Button>(face, label);
    button->setFontName(kFont);
    button->setFontSize(unit * 0.038);
    button->setFontColor(primary ? 0xFFFFFF : 0x1B4F57);
    button->setFontBold(true);
    // A long label shrinks rather than touch the button's edges.
    button->setTextBounds({w * 0.05, 0, w * 0.9, buttonH});
    button->textField()->setAutoScale(true);
    button->setPosition(x, top);
    button->addEventListener(engine::EventType::Triggered, [this, weak, index](engine::Event&) {
      if (auto dialog = weak.lock()) close(dialog, index);
    });
    layer->addChild(button);
  };
  if (sheet) {
    for (int i = 0; i < count; ++i) addButton(i, cardX + pad, y + i * (buttonH + rowGap), cardW - 2 * pad);
  } else if (count == 1) {
    addButton(0, cardX + cardW * 0.25, y, cardW * 0.5);
  } else if (count >= 2) {
    // Three pads: one at each edge and one between. With cardW 660 and pad 24, w is 294 and the
    // first button spans 342 to 636 from the card's left.
    const double w = (cardW - 3 * pad) / 2;
    addButton(0, cardX + 2 * pad + w, y, w);  // first on the right
    addButton(1, cardX + pad, y, w);
  }

  return layer;
}

void Dialogs::close(std::shared_ptr<Dialog> d, int chosen) {
  // A second close of the same dialog does nothing, so its function runs at most once.
  if (d->done) return;
  d->done = true;
  if (d->layer) d->layer->removeFromParent();
  stack_.erase(std::remove(stack_.begin(), stack_.end(), d), stack_.end());
  // Moved out and called last, when stack_ no longer holds the dialog, so the function can open
  // another dialog at once.
  auto closed = std::move(d->closed);
  if (closed) closed(chosen);
}

bool Dialogs::backKey() {
  if (stack_.empty()) return false;
  close(stack_.back(), -1);
  return true;
}

std::vector<Dialogs::Open> Dialogs::open() const {
  std::vector<Open> list;
  for (auto& d : stack_) list.push_back(d->content);
  return list;
}

bool Dialogs::choose(int index) {
  if (stack_.empty() || index < 0 || index >= static_cast<int>(stack_.back()->content.buttons.size())) return false;
  close(stack_.back(), index);
  return true;
}
