#pragma once
// Connect-the-dots pictures: one manifest holds every dot of every picture; from it come the
// dot pictures (each dot drawn at its place with its number), the after pictures, and the C++
// table the screen compiles in, so the art and the table cannot drift apart.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

struct DotSpec {
  double x = 0, y = 0;  // fractions of the picture's width and height
  std::uint32_t color = 0;
};

struct DotPicture {
  int number = 0;
  std::vector<std::vector<DotSpec>> chains;
  nlohmann::json after;  // drawing operations in picture pixels
};

struct DotStyle {
  double radius = 10, ringWidth = 3, numberSize = 20;
  std::string ring = "#2B2B2B", numberColor = "#2B2B2B";
};

struct DotManifest {
  int width = 0, height = 0;
  DotStyle style;
  std::vector<DotPicture> pictures;  // in picture-number order, 1 upwards
};

// Reads and checks the manifest; throws Error naming the fault.
DotManifest parseDotManifest(const nlohmann::json& doc);
// The dot picture's drawing: each dot a disc in its colour with a dark ring, and its number
// (from 1) beside it where it lies farthest from every segment and dot.
nlohmann::json dotPictureOps(const DotManifest& manifest, const DotPicture& picture);
// C++ source of the table: every dot in picture, chain and dot order.
std::string dotTableSource(const DotManifest& manifest);

}  // namespace assetgen
