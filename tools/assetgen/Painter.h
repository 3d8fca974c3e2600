#pragma once
// Drawing recipes: a list of JSON drawing operations in the picture's own view units.
//
// Operations ("op"): fill, rect, circle, ellipse, poly, line, star, arc, path, emoji, text, glow,
// mascot, young (a young animal drawn flat), plate (a colour-vision dot plate), group (transform,
// alpha, clip, shadow, silhouette) and repeat (a grid of copies, optionally varying parameters per
// copy). Paints are "#RRGGBB[AA]" or
// {"linear": [x0,y0,x1,y1] | "radial": [cx,cy,r] | [cx0,cy0,r0,cx1,cy1,r1], "stops": [[t,"#.."],..]}.
#include <cairo.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "assetgen/Emoji.h"

namespace assetgen {

using json = nlohmann::json;

struct RecipeUse {
  std::set<std::string> emoji;
  bool text = false;
};

// Checks a recipe without drawing and records what it uses. Throws Error naming the operation.
void checkRecipe(const json& ops, const EmojiLibrary& emoji, RecipeUse& use);

// Draws a checked recipe. The context's matrix maps view units to the canvas of the given size.
void paintRecipe(cairo_t* cr, const json& ops, const EmojiLibrary& emoji, int canvasWidth, int canvasHeight);

// Replaces every string "$name" by the parameter of that name. Strict: an unknown name throws Error;
// otherwise it is left for an outer level to fill.
json substitute(const json& value, const json& params, bool strict = true);

}  // namespace assetgen
