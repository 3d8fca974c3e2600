#pragma once
// Young animals drawn flat, for those that have no young form among the emoji pictures: each one
// a child tells from its parent at a glance (no antlers, horns or mane; big head and eyes).
#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

const std::vector<std::string>& youngAnimalNames();
bool isYoungAnimal(const std::string& name);

// Draws the animal fitted into the box (its own aspect is 1:1), centred.
void drawYoungAnimal(cairo_t* cr, double x, double y, double w, double h, const std::string& name);

}  // namespace assetgen
