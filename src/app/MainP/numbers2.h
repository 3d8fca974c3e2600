#pragma once
#include "MainP/OptionAtlas.h"

// The quiz's option atlas "GeneralAssets/numbers2": the second set of coloured digits.
class numbers2 : public OptionAtlas<numbers2> {
 public:
  static constexpr const char* kPath = "GeneralAssets/numbers2";
  static void arrived(Play& play);
};
