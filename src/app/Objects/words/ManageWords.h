#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayObjectContainer.h"
#include "platform/Lifetime.h"

namespace engine {
class Image;
}
class Words;
class WordsLetterStart;

// The spelling board: six places in a row (place 0 at the right) and six letter tiles. A word
// of L letters uses places 0 to L - 1 and the board shifts left to centre them.
class ManageWords : public engine::Sprite {
 public:
  static constexpr int kSlots = 6;

  explicit ManageWords(Words& words);
  ~ManageWords() override;

  void startOver();
  void touchTheLetter(int tile);
  void setThePlacements(int howManyLetters);
  void scrumbleLetters(const std::u32string& word);
  void resetLetters();
  // Stops every flight and leaves the display.
  void release();

  // Which tile each letter of a word of `length` letters goes to (the scramble alone).
  static std::vector<int> scramble(int length);
  // The letters of a UTF-8 word, one code point each.
  static std::u32string lettersOf(const std::string& word);
  static std::string utf8(char32_t letter);

  // Where tile `tile` rests and where a tile lands on place `slot`, in board coordinates.
  double restX(int tile) const;
  double restY(int tile) const;

  std::vector<std::shared_ptr<WordsLetterStart>> wordsA;
  std::vector<std::shared_ptr<engine::Image>> letterA;
  // The letter each tile shows.
  std::array<char32_t, kSlots> tileLetter{};
  std::string theWord;
  std::u32string letters;
  int wordNum = -1;
  int placeOfTheWord = 0;
  int failed = 0;
  bool allowClick = true;
  double s = 0;

 private:
  void present(int index);
  void checkIfGood(int tile);
  void FinishTheWord();

  Words& words_;
  platform::LifeToken life_;
};
