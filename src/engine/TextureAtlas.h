#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Texture.h"

namespace engine {

// One picture and the named regions in it, from an XML index:
//   <TextureAtlas imagePath="x.png">
//     <SubTexture name="a" x="0" y="0" width="10" height="10"
//                 [frameX="-1" frameY="-1" frameWidth="12" frameHeight="12"] [rotated="true"]/>
// Names are listed sorted as text ("part1" < "part10" < "part2").
class TextureAtlas {
 public:
  explicit TextureAtlas(std::shared_ptr<Texture> texture);

  // Null, with *error set, when the index is not XML, has no TextureAtlas root, or when none of
  // its entries can be used. A single bad entry (missing or malformed numbers, a region outside
  // the picture) is skipped with one log line.
  static std::shared_ptr<TextureAtlas> fromXml(std::shared_ptr<Texture> texture, std::string_view xml,
                                               std::string* error = nullptr);

  // Null when absent.
  std::shared_ptr<Texture> getTexture(std::string_view name) const;
  std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
  std::vector<std::string> getNames(std::string_view prefix = {}) const;

  void addRegion(const std::string& name, Rectangle region, std::optional<Rectangle> frame = std::nullopt,
                 bool rotated = false);
  void removeRegion(const std::string& name);
  std::size_t size() const { return textures_.size(); }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::shared_ptr<Texture> texture_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
