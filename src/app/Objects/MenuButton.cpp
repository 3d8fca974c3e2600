/*
 * Builds the menu's game and age buttons as stacks of a pressable frame with pictures or text on
 * top. The upper layers take no touches, so presses reach the frame, whose listener calls back
 * into the menu. The key set by setKey is the one state behind icon, title and the game that a
 * press opens.
 */
#include "Objects/MenuButton.h"

#include "MainP/General.h"
#include "Objects/Layout.h"
#include "Objects/Utils.h"
#include "engine/BitmapFont.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/TextureAtlas.h"
#include "states/Menu.h"

// Needs menu.atlas to be loaded already, as the icon is taken from it here; the menu must also
// outlive the button, which keeps a reference.
MenuButton::MenuButton(Menu& menu, const std::string& key) : menu_(menu) {
  const double w = menu.buttonW, h = menu.buttonH;
  backButton = std::make_shared<engine::Button>(General::ta->getTexture("backButton"));
  backButton->setWidth(w);
  backButton->setHeight(h);
  // Reads the name at the time of the press, so a button given another key by setKey opens the new
  // game with the same listener.
  backButton->addEventListener(engine::EventType::Triggered, [this](engine::Event&) { menu_.moveToPlay(name()); });
  addChild(backButton);

  gameIcon = std::make_shared<engine::Image>(menu.atlas->getTexture(key));
  gameIcon->setWidth(w);
  gameIcon->setHeight(h);
  gameIcon->setTouchable(false);
  addChild(gameIcon);

  buttonTittle = std::make_shared<engine::TextField>(0.9 * w, 0.2 * h, "", Utils::kFontName,
                                                     engine::BitmapFont::NativeSize, 0xFFFFFF);
  buttonTittle->setPosition(0.05 * w, 0.75 * h);
  buttonTittle->setHAlign(engine::HAlign::Center);
  buttonTittle->setVAlign(engine::VAlign::Top);
  buttonTittle->setAutoScale(true);
  buttonTittle->setTouchable(false);
  addChild(buttonTittle);
  setKey(key);
}

void MenuButton::setKey(const std::string& key) {
  setName(key);
  backButton->setName(key);
  // Without an atlas the old icon stays, while the name and title still change.
  if (menu_.atlas) {
    gameIcon->setTexture(menu_.atlas->getTexture(key));
    gameIcon->setWidth(menu_.buttonW);
    gameIcon->setHeight(menu_.buttonH);
  }
  // A key without a text gets an empty title.
  buttonTittle->setText(layout::flipString(Menu::giveMeTheButtonText(key).value_or("")));
}

Age::Age(const std::string& n, Menu& menu) : number(n), menu_(menu) {
  backAge = std::make_shared<engine::Button>(General::ta->getTexture("backAge"));
  backAge->setWidth(menu.ageWH);
  backAge->setHeight(menu.ageWH);
  backAge->setName(n);
  backAge->addEventListener(engine::EventType::Triggered, [this](engine::Event&) { menu_.selectAge(number); });
  addChild(backAge);

  ageIcon = std::make_shared<engine::Image>(General::ta->getTexture("age" + n));
  ageIcon->setWidth(menu.ageWH);
  ageIcon->setHeight(menu.ageWH);
  ageIcon->setTouchable(false);
  addChild(ageIcon);
}

// Changes this button alone; whoever selects an age must also deselect the previous one.
void Age::setSelected(bool selected) {
  backAge->setUpState(General::ta->getTexture(selected ? "selectedAge" : "backAge"));
}
