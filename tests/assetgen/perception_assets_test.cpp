// The generated pictures of the finding and perception games agree with the tables and
// layouts the screens use: crowd objects, plate numbers and labels, the frame's windows and
// the one detail in which each pair of what-is-missing scenes differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "asset_files.h"
#include "assetgen/BitmapFont.h"
#include "engine/BitmapFont.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using assetfiles::bytesOf;
using assetfiles::kAssets;
using assetfiles::kManifests;
using assetfiles::textOf;
// json::parse throws on malformed text, and gtest reports the exception as a failure of the
// calling test.
json manifest(const std::string& path) { return json::parse(textOf(kManifests / path)); }
// A picture that can't be decoded comes back as a default DecodedImage, hence the ASSERT_GT on
// width ahead of any division by it or pixel access.
engine::DecodedImage picture(const std::string& path) {
  auto decoded = engine::Texture::decode(bytesOf(kAssets / path));
  return decoded ? *decoded : engine::DecodedImage{};
}
// `output` is a path without extension: the picture and its index share it. The result is null
// when either of them fails to load.
std::shared_ptr<engine::TextureAtlas> atlas(const std::string& output) {
  auto texture = engine::Texture::fromBytes(bytesOf(kAssets / (output + ".png")));
  return texture ? engine::TextureAtlas::fromXml(texture, textOf(kAssets / (output + ".xml"))) : nullptr;
}

// The 4-connected groups of pixels for which `in` holds, each with its pixels.
template <typename In>
std::vector<std::vector<int>> groupsOf(const engine::DecodedImage& image, In in) {
  // Flood fill without recursion: each unseen matching pixel starts a group, and the group's own
  // vector doubles as the queue of pixels whose neighbours are still to be visited. Pixels are
  // indexes, y * width + x.
  std::vector<std::vector<int>> groups;
  std::vector<char> seen(image.pixels.size(), 0);
  // Starts are tried in row order, so a group's front is the leftmost pixel of its top row.
  for (int start = 0; start < static_cast<int>(image.pixels.size()); ++start) {
    if (seen[static_cast<std::size_t>(start)] || !in(image.pixels[static_cast<std::size_t>(start)])) continue;
    std::vector<int> group{start};
    seen[static_cast<std::size_t>(start)] = 1;
    // The loop goes by index because push_back below lengthens the vector and may move its
    // storage, which would invalidate iterators.
    for (std::size_t i = 0; i < group.size(); ++i) {
      const int p = group[i], x = p % image.width, y = p / image.width;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        // Bounds are checked on x and y before they are joined into an index. In a picture 10
        // wide, x = -1 on row 2 would give 19, the last pixel of row 1, and tie opposite edges
        // together.
        if (n[0] < 0 || n[1] < 0 || n[0] >= image.width || n[1] >= image.height) continue;
        const int q = n[1] * image.width + n[0];
        if (seen[static_cast<std::size_t>(q)] || !in(image.pixels[static_cast<std::size_t>(q)])) continue;
        // Marked when queued, not when visited; otherwise two neighbours in the same group could
        // both add the pixel.
        seen[static_cast<std::size_t>(q)] = 1;
        group.push_back(q);
      }
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

// Pixels are packed as ARGB: shift 24 is alpha, 16 red, 8 green, 0 blue. For 0xFF3366CC, shift 8
// gives 0x66.
int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

}  // namespace

TEST(PerceptionAssets, CrowdAtlasesHoldAHundredDistinctObjectsNoneTooWide) {
  std::set<std::string> all;
  for (const char* name : {"atlas1", "atlas2", "atlas4"}) {
    SCOPED_TRACE(name);
    auto a = atlas(std::string("findObjects/") + name);
    ASSERT_TRUE(a);
    const auto names = a->getNames();
    EXPECT_GE(names.size(), 100u);
    for (const auto& n : names) {
      auto t = a->getTexture(n);
      // A strip copy is one object high; at most 1.5 times as wide it fits the strip.
      EXPECT_LE(t->width(), 1.5 * t->height()) << n;
      all.insert(n);
    }
  }
  // Names are pooled over the three atlases. With exactly 100 in each, a single shared name would
  // leave 299 and fail.
  EXPECT_GE(all.size(), 300u) << "objects are distinct across the crowds too";
  auto marks = atlas("findObjects/circles");
  ASSERT_TRUE(marks);
  for (const char* n : {"point", "circle1", "circle2", "circle3", "v1", "v2", "v3"}) EXPECT_TRUE(marks->getTexture(n)) << n;
}

TEST(PerceptionAssets, EachPlateShowsItsRightNumberAndItsLabelsHaveGlyphs) {
  const json doc = manifest("colorBlind/plates.json");
  const json& table = doc["table"];
  ASSERT_EQ(table.size(), 17u);
  const fs::path base = kAssets / "fonts/fontAnswersAndNumbersAssistant100";
  auto font = engine::BitmapFont::fromXml(engine::Texture::fromBytes(bytesOf(base.string() + ".png")),
                                          textOf(base.string() + ".fnt"), nullptr);
  ASSERT_TRUE(font);
  // Plates are numbered from 1 and table rows from 0, so k.png belongs to row k - 1.
  for (std::size_t k = 1; k <= 17; ++k) {
    SCOPED_TRACE(k);
    const json* entry = nullptr;
    // Entries are matched by file name, so their order in the manifest doesn't matter. `entry`
    // points into `doc`, which outlives the loop.
    for (const json& e : doc["entries"])
      if (e["name"] == std::to_string(k) + ".png") entry = &e;
    ASSERT_TRUE(entry);
    std::string text;
    for (const json& op : (*entry)["draw"])
      if (op["op"] == "plate") text = op["text"];
    // A row holds the plate's labels: the first is the number painted on it, the fifth is "Non".
    const json& row = table[k - 1];
    EXPECT_EQ(text, row[0].get<std::string>());
    std::set<std::string> labels;
    for (const json& label : row) {
      labels.insert(label.get<std::string>());
      // Labels are checked by code point, not by byte, so a character of several UTF-8 bytes is
      // looked up as one glyph.
      for (char32_t c : assetgen::decodeUtf8(label.get<std::string>())) EXPECT_TRUE(font->getChar(c)) << label;
    }
    // The set drops repeats, so a row of five with two equal labels would count four.
    EXPECT_EQ(labels.size(), 5u);
    EXPECT_EQ(row[4], "Non");
    const auto plate = picture("colorBlind/" + std::to_string(k) + ".png");
    EXPECT_EQ(plate.width, plate.height);
  }
}

// Each plate's number reads for normal colour vision: the dots are small beside the figure's
// strokes (many dots, and many of them in the figure) and each is in one of the plate's colours.
TEST(PerceptionAssets, EachPlateIsManySmallDotsWithTheFigureInItsOwnColours) {
  const json doc = manifest("colorBlind/plates.json");
  for (const json& entry : doc["entries"]) {
    const json* plateOp = nullptr;
    for (const json& op : entry["draw"])
      if (op["op"] == "plate") plateOp = &op;
    // An entry drawn without a plate operation is no plate, and its dots aren't measured.
    if (!plateOp) continue;
    SCOPED_TRACE(entry["name"].get<std::string>());
    auto rgbOf = [](const json& c) {
      // substr(1) skips the character in front of the hex digits: "#3366CC" becomes {51, 102,
      // 204}. The shifts bind tighter than the masks, so no brackets are needed.
      const auto v = std::stoul(c.get<std::string>().substr(1), nullptr, 16);
      return std::array<int, 3>{static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF),
                                static_cast<int>(v & 0xFF)};
    };
    std::vector<std::array<int, 3>> ground, figure;
    for (const json& c : (*plateOp)["colors"]) ground.push_back(rgbOf(c));
    for (const json& c : (*plateOp)["textColors"]) figure.push_back(rgbOf(c));
    // Straight-line distance in RGB to the closest colour of the set. An empty set gives 1e9,
    // which matches nothing.
    auto nearest = [](const std::vector<std::array<int, 3>>& set, const std::array<int, 3>& c) {
      double best = 1e9;
      for (const auto& s : set) best = std::min(best, std::hypot(s[0] - c[0], s[1] - c[1], s[2] - c[2]));
      return best;
    };
    const auto plate = picture("colorBlind/" + entry["name"].get<std::string>());
    ASSERT_GT(plate.width, 0);
    auto rgb = [](std::uint32_t p) { return std::array<int, 3>{channel(p, 16), channel(p, 8), channel(p, 0)}; };
    auto white = [](std::uint32_t p) { return channel(p, 16) > 235 && channel(p, 8) > 235 && channel(p, 0) > 235; };
    // A dot's core: a pixel in one of the plate's colours (the rims blend into the white between).
    auto core = [&](std::uint32_t p) {
      // A distance under 12 allows for small colour shifts: 6 off in all three channels is about
      // 10.4 and counts, 7 off is about 12.1 and doesn't.
      return (p >> 24) == 0xFF && std::min(nearest(ground, rgb(p)), nearest(figure, rgb(p))) < 12;
    };
    int painted = 0, inColour = 0;
    for (std::uint32_t p : plate.pixels) {
      if (white(p)) continue;
      ++painted;
      if (core(p)) ++inColour;
    }
    // More than 60 percent, in whole numbers: of 1000 painted pixels at least 601 must match.
    // Blended rims count as painted, so the share can't be near 100.
    EXPECT_GT(inColour * 10, painted * 6) << "most painted pixels are in the plate's colours";
    int dots = 0, figureDots = 0;
    for (const auto& group : groupsOf(plate, core)) {
      // Specks of one to three pixels aren't counted as dots.
      if (group.size() < 4) continue;
      ++dots;
      // One pixel is enough to class the group, since every pixel in it is close to a palette
      // colour. An equal distance counts as ground.
      const auto c = rgb(plate.pixels[static_cast<std::size_t>(group.front())]);
      if (nearest(figure, c) < nearest(ground, c)) ++figureDots;
    }
    EXPECT_GT(dots, 1200) << "dots too large for the figure's strokes";
    EXPECT_GT(figureDots, 120) << "the figure is too few dots to read";
    // The figure must stay under half of the dots, so that the ground still surrounds it.
    EXPECT_LT(figureDots * 2, dots);
  }
}

TEST(PerceptionAssets, TheFramesWindowsLieUnderTheStrips) {
  const auto wood = picture("Changer/wood.png");
  ASSERT_GT(wood.width, 0);
  // Height over width: a frame 1400 wide would be 1111 high.
  EXPECT_NEAR(static_cast<double>(wood.height) / wood.width, 0.793571429, 0.005);
  // Takes fractions of the frame, so the test holds at any picture size. The clamp keeps a
  // fraction of 1.0 on the last column or row instead of one past it.
  auto px = [&](double fx, double fy) {
    const int x = std::clamp(static_cast<int>(fx * wood.width), 0, wood.width - 1);
    const int y = std::clamp(static_cast<int>(fy * wood.height), 0, wood.height - 1);
    return wood.pixels[static_cast<std::size_t>(y * wood.width + x)];
  };
  auto dark = [](std::uint32_t p) { return ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40; };
  // Left and top of each strip, as fractions of the frame's width and height respectively.
  const double strips[3][2] = {{0.368245, 0.04810171}, {0.366816429, 0.274345635}, {0.363245, 0.50320162}};
  // w times the strip's ratio is its height measured in frame widths; dividing by the frame's own
  // ratio turns that into a fraction of the frame's height, about 0.2007. On a 1400 x 1111 frame
  // the strip is 594 x 223.
  const double w = 0.424285714, h = w * 0.375420875 / 0.793571429;  // in frame fractions
  for (const auto& s : strips) {
    // Nine points per strip, just inside its edges and through its middle, must all be dark.
    for (double fx : {0.01, 0.5, 0.99})
      for (double fy : {0.02, 0.5, 0.98}) EXPECT_TRUE(dark(px(s[0] + fx * w, s[1] + fy * h))) << s[0] << " " << s[1];
    // The wood shows just beyond a strip's sides, where the arrows stand.
    EXPECT_FALSE(dark(px(s[0] - 0.04, s[1] + h / 2)));
    EXPECT_FALSE(dark(px(s[0] + w + 0.04, s[1] + h / 2)));
  }
  // Every strip picture has the strip's shape.
  auto a = atlas("Changer/atlas1");
  ASSERT_TRUE(a);
  // Ten pictures cut in three parts each, named "1a" to "10c".
  for (int n = 1; n <= 10; ++n)
    for (const char* part : {"a", "b", "c"}) {
      auto t = a->getTexture(std::to_string(n) + part);
      ASSERT_TRUE(t) << n << part;
      EXPECT_NEAR(t->height() / t->width(), 0.375420875, 0.01);
    }
}

TEST(PerceptionAssets, EachScenePairDiffersExactlyInItsRowsDetail) {
  const json table = manifest("fixImage/pictures.json")["table"];
  ASSERT_EQ(table.size(), 68u);
  // Pair n belongs to row n, so row 0 is not read here and 68 rows serve 67 pairs.
  for (std::size_t n = 1; n <= 67; ++n) {
    SCOPED_TRACE(n);
    const auto wrong = picture("fixImage/" + std::to_string(n) + "Wrong.png");
    const auto right = picture("fixImage/" + std::to_string(n) + "Right.png");
    ASSERT_GT(wrong.width, 0);
    ASSERT_EQ(wrong.width, right.width);
    ASSERT_EQ(wrong.height, right.height);
    // The box starts inside out, so the first differing pixel sets all four edges and x1 stays -1
    // when none differs.
    int x0 = wrong.width, y0 = wrong.height, x1 = -1, y1 = -1;
    for (int y = 0; y < wrong.height; ++y)
      for (int x = 0; x < wrong.width; ++x) {
        const auto i = static_cast<std::size_t>(y * wrong.width + x);
        // Pixels are compared exactly, alpha included. One stray pixel far from the detail
        // stretches the box and fails the edge checks, which is what proves the rest of the scene
        // equal.
        if (wrong.pixels[i] == right.pixels[i]) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    ASSERT_GE(x1, 0) << "no difference";
    const double W = wrong.width, H = wrong.height;
    const auto& r = table[n];
    // A row is left, top, width and height as fractions of the picture.
    const double left = r[0].get<double>(), top = r[1].get<double>();
    EXPECT_NEAR(x0 / W, left, 0.02);
    EXPECT_NEAR(y0 / H, top, 0.02);
    // x1 is the last differing column, so the right edge is x1 + 1: columns 20 to 49 of 100 give
    // 0.20 and 0.50. A rectangle that runs past the picture is cut at 1.0, as the visible
    // difference is.
    EXPECT_NEAR((x1 + 1) / W, std::min(1.0, left + r[2].get<double>()), 0.02);
    EXPECT_NEAR((y1 + 1) / H, std::min(1.0, top + r[3].get<double>()), 0.02);
  }
}

TEST(PerceptionAssets, AShapesThreePicturesShareSizeAndSilhouette) {
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    engine::DecodedImage pics[3];
    int box[3][4];
    const char* kinds[3] = {"-a", "-b", "-c"};
    for (int k = 0; k < 3; ++k) {
      pics[k] = picture("shapes/" + std::to_string(n) + kinds[k] + ".png");
      ASSERT_GT(pics[k].width, 0);
      ASSERT_EQ(pics[k].width, pics[k].height);
      ASSERT_EQ(pics[k].width, pics[0].width);
      // The box covers pixels with alpha above 40, so faint soft edges don't move it.
      int x0 = pics[k].width, y0 = x0, x1 = -1, y1 = -1;
      for (int y = 0; y < pics[k].height; ++y)
        for (int x = 0; x < pics[k].width; ++x)
          if ((pics[k].pixels[static_cast<std::size_t>(y * pics[k].width + x)] >> 24) > 40)
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      ASSERT_GE(x1, 0);
      box[k][0] = x0, box[k][1] = y0, box[k][2] = x1, box[k][3] = y1;
    }
    // Four percent of the width, rounded down: 10 pixels in a picture 250 wide.
    const int tolerance = pics[0].width / 25;
    // The first picture is the reference for the other two. Silhouettes are compared by the four
    // edges of their boxes, not pixel by pixel.
    for (int k = 1; k < 3; ++k)
      for (int e = 0; e < 4; ++e) EXPECT_NEAR(box[k][e], box[0][e], tolerance) << kinds[k] << " edge " << e;
  }
}

// Every empty place reads the same way, plain figure or silhouette: a light fill inside a grey
// line broken into dashes.
TEST(PerceptionAssets, EveryShapesOutlineIsADashedLineOnALightFill) {
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    const auto outline = picture("shapes/" + std::to_string(n) + "-b.png");
    ASSERT_GT(outline.width, 0);
    // Nearly opaque grey: each channel within 15 of 0x6B, so 92 to 122.
    auto line = [](std::uint32_t p) {
      return (p >> 24) > 0xE0 && std::abs(channel(p, 16) - 0x6B) < 16 && std::abs(channel(p, 8) - 0x6B) < 16 &&
             std::abs(channel(p, 0) - 0x6B) < 16;
    };
    int lineAt = 0, fillAt = 0, otherAt = 0;
    for (std::uint32_t p : outline.pixels) {
      const int a = static_cast<int>(p >> 24);
      if (a < 16) continue;
      // Line and fill can't overlap: the line needs alpha above 0xE0, the fill a half-transparent
      // near-white between 0x71 and 0xAF. Blends between them fall to otherAt.
      if (line(p)) ++lineAt;
      else if (a > 0x70 && a < 0xB0 && channel(p, 16) > 240 && channel(p, 8) > 240 && channel(p, 0) > 240) ++fillAt;
      else ++otherAt;
    }
    EXPECT_GT(lineAt, 1000);
    EXPECT_GT(fillAt * 2, lineAt) << "a light fill inside the line";
    EXPECT_LT(otherAt, lineAt) << "nothing but the line, the fill and their soft edges";
    int dashes = 0;
    // An unbroken outline would form one group or a few, so twelve groups show the gaps. Groups of
    // 20 pixels or fewer are taken for fragments, not dashes.
    for (const auto& group : groupsOf(outline, line))
      if (group.size() > 20) ++dashes;
    EXPECT_GE(dashes, 12) << "the line is dashed";
  }
}
