/*
 * Turns a letter number into its picture: the number as text names the atlas picture and the image
 * alike.
 */
#include "Objects/EnglishLetters.h"

#include "Objects/AtlasPicture.h"
#include "engine/Image.h"

std::string englishletters::show(engine::Image& picture, const engine::TextureAtlas* atlas, int letter,
                                 const std::string& owner) {
  const std::string name = nameOf(letter);
  picture.setTexture(atlasPicture(atlas, name, owner));
  picture.setName(name);
  return name;
}
