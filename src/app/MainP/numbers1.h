#pragma once
#include "MainP/OptionAtlas.h"

// The quiz's option atlas "GeneralAssets/numbers1": the first set of coloured digits.
class numbers1 : public OptionAtlas<numbers1> {
 public:
  static constexpr const char* kPath = "GeneralAssets/numbers1";
  static void arrived(Play& play);
};
