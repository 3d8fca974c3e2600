/*
 * Keeps one static word list and gives each instance its own copy of the texts.
 */
#include "MainP/Words_Collection.h"

const std::vector<Words_Collection::Word>& Words_Collection::words() {
  static const std::vector<Word> list = {
#include "Words_Collection_list.inc"
  };
  return list;
}

namespace {
// Keeps the order, so an index means the same word in both lists.
std::vector<std::string> textsOf(const std::vector<Words_Collection::Word>& words) {
  std::vector<std::string> out;
  out.reserve(words.size());
  for (const auto& w : words) out.emplace_back(w.text);
  return out;
}
}  // namespace

Words_Collection::Words_Collection() : wordsCollection(textsOf(words())) {}
