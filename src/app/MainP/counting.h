#pragma once
#include "MainP/OptionAtlas.h"

class Count;

// The counting game's atlas "GeneralAssets/animals": the animals, the big picture and the frames.
class counting : public OptionAtlas<counting, Count> {
 public:
  static constexpr const char* kPath = "GeneralAssets/animals";
  static void arrived(Count& count);
};
