#pragma once
#include "MainP/OptionAtlas.h"

class Words;

// The spelling game's atlas "GeneralAssets/words": one picture per letter and the two cells.
class WordsGreen : public OptionAtlas<WordsGreen, Words> {
 public:
  static constexpr const char* kPath = "GeneralAssets/words";
  static void arrived(Words& words);
};
