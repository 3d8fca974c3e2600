/*
 * Keeps a wanted position, made of whichAtlas and whichAnimalNow, apart from what is on show,
 * which is shownAtlas and the button's name. A step inside a category redraws at once, while a
 * step over its edge requests another atlas, whose callback draws the position wanted by then. One
 * button serves for the pictures and only its texture, name and x change. Showing an animal also
 * decides whether update() makes it wobble.
 */
#include "states/AnimalsSlide.h"

#include "MainP/Game.h"
#include "MainP/General.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

const std::array<std::uint32_t, 10> AnimalsSlide::colorOptions = {0x72CAEE, 0xC40413, 0xB32964, 0xFFFFFF, 0x5BB09D,
                                                                  0xE8C4DE, 0xD774AB, 0xF9E755, 0xED6347, 0x34ADC8};

AnimalsSlide::AnimalsSlide(Game& game) : Screen(game) {
  game.whichScreenMI = Game::ANIMALSSLIDE;
  whenAdded([this] { setUp(); });
}

double AnimalsSlide::centredX() const { return (game.stageW - imageHW) / 2; }

void AnimalsSlide::setUp() {
  const double W = game.stageW, H = game.stageH;
  const double homeH = game.home ? game.home->height() : 0, homeY = game.home ? game.home->y() : 0;
  // The square picture gets the height left after the advert strip, the home button and its top
  // margin counted twice: 768 - (90 + 60 + 2 * 10) = 598.
  imageHW = H - (game.admobHeight + homeH + 2 * homeY);
  whichAtlas = std::min(static_cast<int>(platform::Random::shared().next() * 6), 5);

  quBack = std::make_shared<engine::Quad>(W, H);
  quBack->setTouchable(false);
  addChild(quBack);
  const double arrowW = 0.08 * W, arrowH = 0.08 * W * 2.6084337349397;
  const double arrowY = (H - (arrowH + game.admobHeight)) / 2;
  // The lambda may capture by reference because it is used only within setUp(). The listener
  // outlives it and so copies step.
  auto arrow = [&](const char* picture, double x, void (AnimalsSlide::*step)()) {
    auto button = std::make_shared<engine::Button>(General::ta->getTexture(picture));
    button->setWidth(arrowW);
    button->setHeight(arrowH);
    button->setPosition(x, arrowY);
    button->addEventListener(engine::EventType::Triggered, life.bind([this, step](engine::Event&) { (this->*step)(); }));
    addChild(button);
    return button;
  };
  right = arrow("right", 0.9 * W, &AnimalsSlide::stepRight);
  left = arrow("left", 0.02 * W, &AnimalsSlide::stepLeft);
  loadCategory();
}

void AnimalsSlide::loadCategory() {
  // Set before the request, so that the callback is what clears it, however soon it comes.
  atlasPending = true;
  AnimalCatalogue::loadAtlas(game, whichAtlas, life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) {
                          ta = std::move(atlas);
                          atlasPending = false;
                          showAnimal();
                        }));
}

void AnimalsSlide::showAnimal() {
  const double H = game.stageH;
  // The colour follows the position in the category, so a category may hold at most ten animals.
  quBack->setColor(colorOptions[static_cast<std::size_t>(whichAnimalNow)]);
  const std::string& animal = animalNow();
  if (!animalButton) {
    animalButton = std::make_shared<engine::Button>(ta->getTexture(animal));
    animalButton->setWidth(imageHW);
    animalButton->setHeight(imageHW);
    animalButton->setY((H - (imageHW + game.admobHeight)) / 2);
    animalButton->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { animalTapped(); }));
    addChild(animalButton);
  } else {
    animalButton->setTexture(ta->getTexture(animal));
  }
  // Centred again, since the wobble may have left the previous animal off its place.
  animalButton->setX(centredX());
  animalButton->setName(animal);
  // Recorded together with the new texture, so a later tap names the animal that is seen.
  shownAtlas = whichAtlas;
  game.playSound->ResetSound();
  game.playSound->PlaySoundNow(AnimalCatalogue::nameSound(whichAtlas, animal));
  animalSoundExist = shake = AnimalCatalogue::hasVoice(game, animal);
}

// Going back from the first animal of category 0 leads to the last one of category 5. While an
// atlas is pending only the index moves, as ta may still hold the old category's pictures.
void AnimalsSlide::stepLeft() {
  if (--whichAnimalNow < 0) {
    whichAtlas = whichAtlas == 0 ? 5 : whichAtlas - 1;
    whichAnimalNow = AnimalCatalogue::numberOfElements[static_cast<std::size_t>(whichAtlas)] - 1;
    loadCategory();
  } else if (!atlasPending) {
    showAnimal();
  }
}

// Past the last animal the next category starts at its first, and category 5 is followed by 0.
void AnimalsSlide::stepRight() {
  if (++whichAnimalNow >= AnimalCatalogue::numberOfElements[static_cast<std::size_t>(whichAtlas)]) {
    whichAtlas = whichAtlas == 5 ? 0 : whichAtlas + 1;
    whichAnimalNow = 0;
    loadCategory();
  } else if (!atlasPending) {
    showAnimal();
  }
}

void AnimalsSlide::animalTapped() {
  auto& sound = *game.playSound;
  sound.ResetSound();
  const std::string& shown = animalButton->name();
  // With a voice, the tap plays it and ends the wobble. Without one, the name is spoken again.
  if (animalSoundExist) {
    sound.PlaySoundNow(AnimalCatalogue::voiceSound(shown));
    shake = false;
  } else {
    sound.PlaySoundNow(AnimalCatalogue::nameSound(shownAtlas, shown));
  }
  animalButton->setX(centredX());
}

void AnimalsSlide::update() {
  // The step scales with the stage width, so the movement looks alike on different screens.
  if (shake && animalButton) wobble.step(*animalButton, 0.0002 * game.stageW, 20);
}

void AnimalsSlide::destroy() {
  // Ends the screen's life before the buttons and the atlas that its callbacks use are released.
  endLife();
  animalButton.reset();
  right.reset();
  left.reset();
  quBack.reset();
  ta.reset();
  removeChildren();
}
