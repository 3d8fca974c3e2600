#include "assetgen/DotPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "assetgen/Util.h"

namespace assetgen {
namespace {

using json = nlohmann::json;

std::uint32_t colorValue(const json& v, const std::string& where) {
  if (!v.is_string()) throw Error(where + ": a dot's colour is \"#RRGGBB\"");
  const std::string text = v.get<std::string>();
  const Rgba c = parseColor(text);
  if (text.size() != 7 || c.a != 1) throw Error(where + ": a dot's colour is \"#RRGGBB\"");
  auto byte = [](double f) { return static_cast<std::uint32_t>(std::lround(f * 255)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

std::string hexColor(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
  return text;
}

double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

DotManifest parseDotManifest(const json& doc) {
  DotManifest m;
  const json size = doc.value("size", json());
  if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer())
    throw Error("needs \"size\": [width, height] of every picture");
  m.width = size[0].get<int>();
  m.height = size[1].get<int>();
  if (m.width < 64 || m.height < 64 || m.width > 4096 || m.height > 4096) throw Error("\"size\" must be 64 to 4096");
  const json style = doc.value("dot", json::object());
  m.style.radius = style.value("radius", m.style.radius);
  m.style.ringWidth = style.value("ringWidth", m.style.ringWidth);
  m.style.numberSize = style.value("numberSize", m.style.numberSize);
  m.style.ring = style.value("ring", m.style.ring);
  m.style.numberColor = style.value("number", m.style.numberColor);
  parseColor(m.style.ring);
  parseColor(m.style.numberColor);
  const json& pictures = doc.value("pictures", json());
  if (!pictures.is_array() || pictures.empty()) throw Error("needs \"pictures\"");
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const json& p = pictures[i];
    const std::string where = "picture " + std::to_string(i + 1);
    if (!p.is_object() || !p.contains("chains") || !p["chains"].is_array() || p["chains"].empty())
      throw Error(where + ": needs \"chains\"");
    if (!p.contains("after") || !p["after"].is_array()) throw Error(where + ": needs \"after\", its drawing");
    if (p.value("number", 0) != static_cast<int>(i + 1)) throw Error(where + ": pictures are listed by number from 1");
    DotPicture picture;
    picture.number = static_cast<int>(i + 1);
    picture.after = p["after"];
    if (p["chains"].size() > 6) throw Error(where + ": at most six chains");
    for (const json& c : p["chains"]) {
      if (!c.is_array() || c.size() < 2) throw Error(where + ": a chain holds two dots or more");
      std::vector<DotSpec> chain;
      for (const json& d : c) {
        if (!d.is_array() || d.size() != 3 || !d[0].is_number() || !d[1].is_number())
          throw Error(where + ": a dot is [x, y, \"#RRGGBB\"]");
        DotSpec dot{d[0].get<double>(), d[1].get<double>(), colorValue(d[2], where)};
        if (!(dot.x >= 0.01 && dot.x <= 0.99 && dot.y >= 0.01 && dot.y <= 0.99))
          throw Error(where + ": a dot lies outside 0.01 to 0.99");
        for (const DotSpec& other : chain)
          if (other.x == dot.x && other.y == dot.y) throw Error(where + ": two dots of one chain coincide");
        chain.push_back(dot);
      }
      picture.chains.push_back(std::move(chain));
    }
    m.pictures.push_back(std::move(picture));
  }
  return m;
}

json dotPictureOps(const DotManifest& m, const DotPicture& picture) {
  const double W = m.width, H = m.height;
  const DotStyle& s = m.style;
  struct P {
    double x, y;
  };
  std::vector<std::vector<P>> chains;
  for (const auto& c : picture.chains) {
    std::vector<P> pts;
    for (const DotSpec& d : c) pts.push_back({d.x * W, d.y * H});
    chains.push_back(std::move(pts));
  }
  // How clear a label centred at (x, y) stands of every segment and every dot of the picture.
  auto clearance = [&](double x, double y) {
    double best = std::numeric_limits<double>::max();
    for (const auto& c : chains)
      for (std::size_t k = 0; k < c.size(); ++k) {
        best = std::min(best, std::hypot(x - c[k].x, y - c[k].y) - s.radius);
        if (k + 1 < c.size()) best = std::min(best, segmentDistance(x, y, c[k].x, c[k].y, c[k + 1].x, c[k + 1].y));
      }
    return best;
  };
  json ops = json::array();
  json labels = json::array();
  struct Box {
    double x, y, w, h;  // centre and size
  };
  std::vector<Box> placed;
  auto overlapsLabel = [&](const Box& b) {
    for (const Box& o : placed)
      if (std::abs(b.x - o.x) < (b.w + o.w) / 2 + 2 && std::abs(b.y - o.y) < (b.h + o.h) / 2 + 2) return true;
    return false;
  };
  for (std::size_t ci = 0; ci < chains.size(); ++ci) {
    for (std::size_t k = 0; k < chains[ci].size(); ++k) {
      const P p = chains[ci][k];
      ops.push_back({{"op", "circle"}, {"cx", p.x}, {"cy", p.y}, {"r", s.radius},
                     {"fill", hexColor(picture.chains[ci][k].color)}, {"stroke", s.ring}, {"lineWidth", s.ringWidth}});
      const std::string text = std::to_string(k + 1);
      const double boxW = s.numberSize * (0.35 + 0.62 * static_cast<double>(text.size())), boxH = s.numberSize * 1.25;
      const double reach = s.radius + s.ringWidth + 0.55 * std::max(boxW, boxH);
      double bestScore = -std::numeric_limits<double>::max(), bx = p.x, by = p.y;
      for (int a = 0; a < 16; ++a) {
        const double angle = a * 3.14159265358979323846 / 8;
        const double cx = p.x + reach * std::cos(angle), cy = p.y + reach * std::sin(angle);
        if (cx - boxW / 2 < 0 || cx + boxW / 2 > W || cy - boxH / 2 < 0 || cy + boxH / 2 > H) continue;
        const double score = clearance(cx, cy) - (overlapsLabel({cx, cy, boxW, boxH}) ? 1000 : 0);
        if (score > bestScore) {
          bestScore = score;
          bx = cx;
          by = cy;
        }
      }
      placed.push_back({bx, by, boxW, boxH});
      labels.push_back({{"op", "text"}, {"text", text}, {"x", bx - boxW / 2}, {"y", by - boxH / 2}, {"w", boxW},
                        {"h", boxH}, {"size", s.numberSize}, {"color", s.numberColor}, {"weight", "bold"}});
    }
  }
  for (auto& l : labels) ops.push_back(std::move(l));
  return ops;
}

std::string dotTableSource(const DotManifest& m) {
  std::string s;
  s += "// Generated by tools/assetgen from assets/connectTheDots/dots.json. Do not edit.\n";
  s += "#include \"Objects/connectTheDots/DotTable.h\"\n\nnamespace dots {\n\n";
  s += "const Dot kDots[] = {\n";
  std::string chains = "const Chain kChains[] = {\n";
  std::size_t dotCount = 0, chainCount = 0;
  char line[96];
  for (const DotPicture& p : m.pictures) {
    for (const auto& c : p.chains) {
      std::snprintf(line, sizeof line, "    {%d, %zu},\n", p.number, c.size());
      chains += line;
      ++chainCount;
      for (const DotSpec& d : c) {
        std::snprintf(line, sizeof line, "    {%.9g, %.9g, 0x%06X},\n", d.x, d.y, static_cast<unsigned>(d.color));
        s += line;
        ++dotCount;
      }
    }
  }
  s += "};\n";
  chains += "};\n";
  s += chains;
  s += "const std::size_t kDotCount = " + std::to_string(dotCount) + ";\n";
  s += "const std::size_t kChainCount = " + std::to_string(chainCount) + ";\n";
  s += "const int kPictureWidth = " + std::to_string(m.width) + ", kPictureHeight = " + std::to_string(m.height) + ";\n";
  s += "\n}  // namespace dots\n";
  return s;
}

}  // namespace assetgen
