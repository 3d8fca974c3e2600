#pragma once
// Twemoji SVG pictures by code point name ("1f43c", "1f468-200d-1f467"), drawn with librsvg.
#include <cairo.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "assetgen/Util.h"

namespace assetgen {

class EmojiLibrary {
 public:
  explicit EmojiLibrary(fs::path folder) : folder_(std::move(folder)) {}

  // Throws Error when the name is malformed or no picture of that name exists.
  fs::path fileOf(const std::string& code) const;
  bool has(const std::string& code) const;

  // Draws the picture fitted into the box (aspect kept, centred) in the context's user space.
  void draw(cairo_t* cr, const std::string& code, double x, double y, double w, double h) const;

  const fs::path& folder() const { return folder_; }

 private:
  std::shared_ptr<const std::string> bytes(const std::string& code) const;

  fs::path folder_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, std::shared_ptr<const std::string>> cache_;
};

bool isEmojiCode(const std::string& code);

}  // namespace assetgen
