/*
 * Holds the animal names by category and builds sound names and atlas requests from them. The
 * category number, 0 to 5, is the shared key: it picks the same category in atlasAnimals,
 * atlasAnimalsNames and numberOfElements, so the three must keep one order. CategoryDraw deals out
 * those numbers in random order without repeats until all six are used.
 */
#include "Objects/AnimalCatalogue.h"

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "Runtime.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

const std::array<std::string, 6> AnimalCatalogue::atlasAnimals = {"babyAnimals", "crawlies", "farm",
                                                                  "inTheForest", "pets",     "safari"};
const std::vector<std::string> AnimalCatalogue::atlasAnimals0 = {"bunny",  "calf", "chick", "duckling", "fawn",
                                                                 "foal",   "kitten", "lamb", "lion_cub", "puppy"};
const std::vector<std::string> AnimalCatalogue::atlasAnimals1 = {"bee",     "butterfly", "caterpillar", "fly",
                                                                 "ladybug", "snail",     "ant",         "grasshopper"};
const std::vector<std::string> AnimalCatalogue::atlasAnimals2 = {"camel", "hen",   "cow",     "donkey", "duck",
                                                                 "goat",  "horse", "rooster", "sheep",  "goose"};
const std::vector<std::string> AnimalCatalogue::atlasAnimals3 = {"fox", "frog", "panda", "moose", "squirrel", "tortoise"};
const std::vector<std::string> AnimalCatalogue::atlasAnimals4 = {"cat", "dog", "fish", "hamster", "macaw", "mouse"};
const std::vector<std::string> AnimalCatalogue::atlasAnimals5 = {"elephant", "giraffe", "hippo", "lion",
                                                                 "rhino",    "snake",   "tiger", "zebra"};
// Holds addresses, not copies, so a change to a name list shows here at once.
const std::array<const std::vector<std::string>*, 6> AnimalCatalogue::atlasAnimalsNames = {
    &atlasAnimals0, &atlasAnimals1, &atlasAnimals2, &atlasAnimals3, &atlasAnimals4, &atlasAnimals5};
// Written by hand, so it must be updated with the lists above: category 1, crawlies, has 8 names.
const std::array<int, 6> AnimalCatalogue::numberOfElements = {10, 8, 10, 6, 6, 8};

// Category 2 and "cow" give "animals/farm/cow"; a category outside 0 to 5 makes at() throw
// std::out_of_range.
std::string AnimalCatalogue::nameSound(int category, const std::string& animal) {
  return "animals/" + atlasAnimals.at(category) + "/" + animal;
}

std::string AnimalCatalogue::voiceSound(const std::string& animal) { return "animals/animalsounds/" + animal; }

// Looks for the file at the path PlayGenericSound builds for the voice, and plays nothing.
bool AnimalCatalogue::hasVoice(Game& game, const std::string& animal) {
  return game.runtime().assets.exists(PlayGenericSound::soundPath(voiceSound(animal)));
}

void AnimalCatalogue::loadAtlas(Game& game, int category,
                                std::function<void(std::shared_ptr<engine::TextureAtlas>)> fn) {
  game.utils->loadAtlas(kAtlasFolder, atlasAnimals.at(static_cast<std::size_t>(category)), std::move(fn));
}

// A home button at y 10 with height 100 gives 10 + 130 = 140, a gap of 30 below it. Without the
// button the top is a tenth of the stage height.
double AnimalCatalogue::boardTop(Game& game) {
  return game.home ? game.home->y() + 1.3 * game.home->height() : 0.1 * game.stageH;
}

int CategoryDraw::next() {
  if (whichAtlases.empty()) whichAtlases = {0, 1, 2, 3, 4, 5};
  // Scales the random number to a position in what is left: with {0, 2, 5} and 0.5, 1.5 is cut to
  // 1, so category 2 is drawn and {0, 5} remains.
  auto index = static_cast<std::size_t>(platform::Random::shared().next() * static_cast<double>(whichAtlases.size()));
  // Keeps the position in range should the random number come out as 1.
  if (index >= whichAtlases.size()) index = whichAtlases.size() - 1;
  const int category = whichAtlases[index];
  whichAtlases.erase(whichAtlases.begin() + static_cast<std::ptrdiff_t>(index));
  return category;
}
