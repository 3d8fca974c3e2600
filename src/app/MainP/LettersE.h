#pragma once
#include "MainP/OptionAtlas.h"

class FlyingLetters;

// The flying letters' atlas "GeneralAssets/lettersE": the letters A to Z ("1" to "26") and the
// sample's frame "rightletter".
class LettersE : public OptionAtlas<LettersE, FlyingLetters> {
 public:
  static constexpr const char* kPath = "GeneralAssets/lettersE";
  static void arrived(FlyingLetters& screen);
};
