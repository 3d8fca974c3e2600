/*
 * Builds named sub-textures over one shared picture, from an XML index or one region at a time.
 * fromXml checks each entry and hands the usable ones to addRegion, which derives a Texture from
 * the shared one and files it in a sorted map. The lookups read that map, and the prefix queries
 * depend on its order. A failure of the whole index is returned as null, while a bad single entry
 * only goes to the log.
 */
#include "engine/TextureAtlas.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/Xml.h"
#include "platform/Log.h"

namespace engine {

namespace {

std::optional<double> number(const pugi::xml_node& n, const char* name) { return xmlNumber(n, name); }

bool truthy(const pugi::xml_node& n, const char* name) {
  std::string v = n.attribute(name).value();
  return v == "true" || v == "1" || v == "TRUE" || v == "True";
}

}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

std::shared_ptr<TextureAtlas> TextureAtlas::fromXml(std::shared_ptr<Texture> texture, std::string_view xml,
                                                    std::string* error) {
  auto fail = [&](std::string msg) -> std::shared_ptr<TextureAtlas> {
    if (error) *error = "atlas index: " + msg;
    return nullptr;
  };
  if (!texture) return fail("no texture");
  pugi::xml_document doc;
  if (auto why = loadXml(doc, xml)) return fail(*why);
  pugi::xml_node root = doc.child("TextureAtlas");
  if (!root) return fail("no <TextureAtlas> element");

  auto atlas = std::make_shared<TextureAtlas>(texture);
  const double tw = texture->contentWidth(), th = texture->contentHeight();
  int entries = 0;
  for (pugi::xml_node st : root.children("SubTexture")) {
    ++entries;
    std::string name = st.attribute("name").value();
    auto x = number(st, "x"), y = number(st, "y"), w = number(st, "width"), h = number(st, "height");
    if (name.empty() || !x || !y || !w || !h || *w < 0 || *h < 0) {
      platform::logLine("engine: atlas entry " + std::to_string(entries) + (name.empty() ? "" : " \"" + name + "\"") +
                        " skipped: it needs a name and numeric x, y, width and height");
      continue;
    }
    // The far edges have half a unit of slack: in a picture 100 wide, an entry at x 90 is kept
    // with width 10.5 and skipped with width 10.6.
    if (*x < 0 || *y < 0 || *x + *w > tw + 0.5 || *y + *h > th + 0.5) {
      platform::logLine("engine: atlas entry \"" + name + "\" skipped: its region lies outside the picture");
      continue;
    }
    std::optional<Rectangle> frame;
    auto fw = number(st, "frameWidth"), fh = number(st, "frameHeight");
    if (fw && fh && *fw > 0 && *fh > 0) {
      auto fx = number(st, "frameX"), fy = number(st, "frameY");
      frame = Rectangle{fx.value_or(0), fy.value_or(0), *fw, *fh};
    }
    atlas->addRegion(name, {*x, *y, *w, *h}, frame, truthy(st, "rotated"));
  }
  // An index without entries gives an empty atlas, not an error.
  if (entries > 0 && atlas->size() == 0) return fail("none of its " + std::to_string(entries) + " entries is usable");
  return atlas;
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
  std::vector<std::shared_ptr<Texture>> out;
  // Names sharing a prefix are neighbours in the sorted map, so the walk starts at the first name
  // not below the prefix and stops at the first that lacks it. An empty prefix matches every name.
  for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->second);
  return out;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
  std::vector<std::string> out;
  for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->first);
  return out;
}

void TextureAtlas::addRegion(const std::string& name, Rectangle region, std::optional<Rectangle> frame, bool rotated) {
  // A name already present gets the new texture in place of the old one, so the last of several
  // entries with the same name wins.
  textures_[name] = Texture::fromTexture(texture_, region, frame, rotated);
}

void TextureAtlas::removeRegion(const std::string& name) { textures_.erase(name); }

}  // namespace engine
