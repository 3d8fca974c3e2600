#pragma once
#include "MainP/OptionAtlas.h"

// The quiz's option atlas "GeneralAssets/colors": the colour patches.
class Colors : public OptionAtlas<Colors> {
 public:
  static constexpr const char* kPath = "GeneralAssets/colors";
  static void arrived(Play& play);
};
