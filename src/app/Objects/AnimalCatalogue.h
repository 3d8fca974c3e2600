#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class TextureAtlas;
}
class Game;

// The 48 animals of the quiz, the picture book and the lotto, in six categories. A category's
// name names its atlas and the folder of its spoken names; an animal's name names its picture
// and the last part of its sound names.
struct AnimalCatalogue {
  static const std::array<std::string, 6> atlasAnimals;
  static const std::vector<std::string> atlasAnimals0, atlasAnimals1, atlasAnimals2, atlasAnimals3, atlasAnimals4,
      atlasAnimals5;
  static const std::array<const std::vector<std::string>*, 6> atlasAnimalsNames;
  static const std::array<int, 6> numberOfElements;

  static constexpr const char* kAtlasFolder = "GeneralAssets/animals/";
  static const std::vector<std::string>& animalsOf(int category) { return *atlasAnimalsNames.at(category); }
  // The spoken name: "animals/<category>/<animal>".
  static std::string nameSound(int category, const std::string& animal);
  // The animal's own voice: "animals/animalsounds/<animal>"; only some animals have one.
  static std::string voiceSound(const std::string& animal);
  static bool hasVoice(Game& game, const std::string& animal);
  // Loads a category's atlas "GeneralAssets/animals/<category>".
  static void loadAtlas(Game& game, int category, std::function<void(std::shared_ptr<engine::TextureAtlas>)> fn);
  // The top of a board: clear of the home button.
  static double boardTop(Game& game);
};

// The categories not yet played in a visit: each level draws one of them; once none is left
// all six come back, so the seventh level may repeat the sixth.
struct CategoryDraw {
  std::vector<int> whichAtlases;
  int next();
};
