#pragma once
#include <string>
#include <vector>

// The spelling game's words, in reading order; a word's index names its recording
// "Words_Audio/<index>". Built from the word manifest of the asset folder's sources.
class Words_Collection {
 public:
  struct Word {
    const char* text;
    const char* topic;
  };
  static const std::vector<Word>& words();
  // The texts alone.
  const std::vector<std::string> wordsCollection;

  Words_Collection();
};
