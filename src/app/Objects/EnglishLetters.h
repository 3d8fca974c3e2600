#pragma once
#include <cmath>
#include <string>

#include "platform/Random.h"

namespace engine {
class Image;
class TextureAtlas;
}  // namespace engine

// The 26 English letters of the letter games, numbered 1 (A) to 26 (Z). A letter's pictures
// and sounds are named by its number.
namespace englishletters {

constexpr int kLetters = 26;

// Any letter: round(25r + 1), so A and Z come half as often as the others.
inline int anyLetter() { return static_cast<int>(std::round(platform::Random::shared().next() * 25 + 1)); }

// A letter near the target, mixed in among its copies: from the target to three past it, or
// 23 to 26 near the end of the alphabet; the two ends come half as often.
inline int nearbyLetter(int target) {
  const int from = target < 24 ? target : 23;
  return from + static_cast<int>(std::round(platform::Random::shared().next() * 3));
}

inline std::string nameOf(int letter) { return std::to_string(letter); }

// The picture shows the letter: its atlas picture and its name, which it returns.
std::string show(engine::Image& picture, const engine::TextureAtlas* atlas, int letter, const std::string& owner);

}  // namespace englishletters
