#pragma once
// Nitzi, the app's mascot: a small round green sprout with two leaves, big eyes and a smile.
#include <cairo.h>

#include <string>

namespace assetgen {

bool isMascotPose(const std::string& pose);  // "happy", "wave", "wink", "surprised"

// Draws the figure fitted into the box (its own aspect is 100:120), centred at the bottom.
void drawMascot(cairo_t* cr, double x, double y, double w, double h, const std::string& pose);

}  // namespace assetgen
