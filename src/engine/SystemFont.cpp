/*
 * Turns UTF-8 text into a picture with SDL_ttf, using FriBidi for right-to-left order and PNG
 * files for emoji. A font name becomes a chain of faces, and a character is drawn with the first
 * face that has it. render splits text into paragraphs and lines, then reorders each line and
 * draws it run by run; measuring and drawing both cut text with runsOf. Faces carry their current
 * pixel size and are shared between chains, so the whole chain must be sized before measuring. The
 * caches have no lock: calls must not overlap between threads.
 */
#include "engine/SystemFont.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

#include "engine/Texture.h"
#include "platform/Log.h"

namespace engine::systemfont {

namespace {

// One opened font file. `size` mirrors the size last set on `font`, so every size change must go
// through setSize or the two drift apart.
struct Face {
  std::string path;
  int index = 0;
  bool syntheticBold = false;
  TTF_Font* font = nullptr;
  int size = 0;
};

struct Cache {
  // A null value records a file that is missing or would not open, so it is not tried again.
  std::map<std::string, Face*> faces;                // by path|index|bold
  std::map<std::string, std::vector<Face*>> chains;  // by name|bold
  bool ttfFailed = false;
};

// Kept for the whole run on purpose: fonts must not be closed after SDL_ttf has shut down.
Cache& cache() {
  static Cache* c = new Cache();
  return *c;
}

// A running SDL_ttf is accepted whoever started it. A failed start is remembered, so the error is
// logged once and later calls return at once.
bool ensureTtf() {
  if (TTF_WasInit()) return true;
  Cache& c = cache();
  if (c.ttfFailed) return false;
  if (TTF_Init() != 0) {
    c.ttfFailed = true;
    platform::logLine(std::string("engine: SDL_ttf cannot start: ") + TTF_GetError());
    return false;
  }
  return true;
}

// Must end in a slash unless empty, because familyFile simply appends the relative file name.
std::string& fontDirectory() {
  static std::string dir = "/usr/share/fonts/truetype/";
  return dir;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Installed families by name; any other name gets the sans-serif family (DejaVu Sans is close
// to Verdana), names that ask for a fixed-width or serif face get those.
std::string familyFile(const std::string& name, bool bold) {
  struct Family {
    const char* name;
    const char* regular;
    const char* bold;
  };
  static const Family families[] = {
      {"dejavu sans", "dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf"},
      {"dejavu sans mono", "dejavu/DejaVuSansMono.ttf", "dejavu/DejaVuSansMono-Bold.ttf"},
      {"dejavu serif", "dejavu/DejaVuSerif.ttf", "dejavu/DejaVuSerif-Bold.ttf"},
      {"noto sans", "noto/NotoSans-Regular.ttf", "noto/NotoSans-Bold.ttf"},
      {"noto sans hebrew", "noto/NotoSansHebrew-Regular.ttf", "noto/NotoSansHebrew-Bold.ttf"},
      {"noto serif hebrew", "noto/NotoSerifHebrew-Regular.ttf", "noto/NotoSerifHebrew-Bold.ttf"},
  };
  std::string n = lower(name);
  const Family* pick = &families[0];
  bool found = false;
  // An exact family name wins over the keyword search below.
  for (const Family& f : families)
    if (n == f.name) {
      pick = &f;
      found = true;
    }
  if (!found) {
    // The order of the tests matters. "Courier New" becomes mono and "Georgia" serif, but "MS Sans
    // Serif" holds both words and so keeps the sans-serif default.
    if (n.find("mono") != std::string::npos || n.find("courier") != std::string::npos)
      pick = &families[1];
    else if (n.find("serif") != std::string::npos && n.find("sans") == std::string::npos)
      pick = &families[2];
    else if (n.find("times") != std::string::npos || n.find("georgia") != std::string::npos)
      pick = &families[2];
  }
  return fontDirectory() + (bold ? pick->bold : pick->regular);
}

// Returns the shared face for a file, opening it on first use. Real and synthetic bold have
// separate entries because the style is set on the TTF_Font itself, and one font cannot carry
// both.
Face* openFace(const std::string& path, int index, bool syntheticBold) {
  Cache& c = cache();
  std::string key = path + "|" + std::to_string(index) + "|" + (syntheticBold ? "b" : "");
  auto it = c.faces.find(key);
  if (it != c.faces.end()) return it->second;
  Face* f = nullptr;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 16, index);
    if (font) {
      if (syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
      // The recorded 16 must equal the size the font was opened with, or the first setSize to that
      // value would be skipped wrongly.
      f = new Face{path, index, syntheticBold, font, 16};
    } else {
      platform::logLine("engine: cannot open font " + path + ": " + TTF_GetError());
    }
  }
  c.faces[key] = f;
  return f;
}

// Builds the ordered list of faces for a name and caches it, even when it is empty, so the warning
// is logged once. The returned reference lives in the map and ends when setFontDirectory clears
// the chains.
const std::vector<Face*>& chainFor(const std::string& name, bool bold) {
  Cache& c = cache();
  std::string key = name + "|" + (bold ? "b" : "");
  auto it = c.chains.find(key);
  if (it != c.chains.end()) return it->second;
  std::vector<Face*> chain;
  auto add = [&](const std::string& path, int index, bool synthetic) {
    if (path.empty()) return;
    // For bold "Arial" the family lookup already gives DejaVu Sans Bold, so the "dejavu sans"
    // fallback is dropped and the chain holds at most three faces.
    for (Face* f : chain)
      if (f->path == path && f->index == index) return;
    if (Face* f = openFace(path, index, synthetic)) chain.push_back(f);
  };
  // A path to a font file is used as it is.
  std::error_code ec;
  // Bold is synthetic here because a lone file says nothing of a bold companion. The family faces
  // still follow as fallbacks.
  if (name.size() > 4 &&
      (lower(name.substr(name.size() - 4)) == ".ttf" || lower(name.substr(name.size() - 4)) == ".otf") &&
      std::filesystem::exists(name, ec))
    add(name, 0, bold);
  add(familyFile(name, bold), 0, false);
  // Characters the face lacks: Hebrew, then Latin and digits.
  for (const char* fallback : {"noto sans hebrew", "dejavu sans", "noto sans"})
    add(familyFile(fallback, bold), 0, false);
  if (chain.empty()) platform::logLine("engine: no font found for \"" + name + "\"; system-font text draws nothing");
  return c.chains[key] = std::move(chain);
}

// ---- emoji pictures ----

struct EmojiPicture {
  std::filesystem::path file;
  // Set at the first attempt, whether or not it succeeds, so a bad file is read and logged only
  // once.
  bool read = false;
  std::optional<DecodedImage> source;
  std::map<int, std::vector<std::uint32_t>> bySide;  // ARGB squares, by side
};

// The pictures hold only paths until a character is first drawn; hasEmoji therefore says that a
// file is listed, not that it can be decoded.
struct EmojiSet {
  std::string folder;
  std::map<char32_t, EmojiPicture> pictures;
};

EmojiSet& emojiSet() {
  static EmojiSet* e = new EmojiSet();
  return *e;
}

// "1f464.png" names U+1F464.
std::optional<char32_t> codePointOf(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  if (file.extension() != ".png" || stem.empty() || stem.size() > 6) return std::nullopt;
  char32_t c = 0;
  for (char h : stem) {
    const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    c = c * 16 + static_cast<char32_t>(digit);
  }
  if (c > 0x10FFFF) return std::nullopt;
  return c;
}

// The picture scaled to a square of `side` pixels: each pixel averages a grid of source
// samples with their colours weighted by alpha, so edges keep their colour. Null when the
// file cannot be read.
const std::vector<std::uint32_t>* emojiSquare(char32_t c, int side) {
  auto it = emojiSet().pictures.find(c);
  if (it == emojiSet().pictures.end() || side <= 0) return nullptr;
  EmojiPicture& p = it->second;
  if (!p.read) {
    p.read = true;
    constexpr std::uintmax_t kMaxBytes = 1u << 20;
    std::error_code ec;
    const auto size = std::filesystem::file_size(p.file, ec);
    std::ifstream in(p.file, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    // The size is checked before reading, so an oversized file never gets loaded; it leaves
    // `bytes` empty and is reported as unusable below.
    if (!ec && size <= kMaxBytes && in) bytes.assign(std::istreambuf_iterator<char>(in), {});
    std::string error = ec ? ec.message() : size > kMaxBytes ? "over 1 MiB" : "";
    if (!bytes.empty()) p.source = Texture::decode(bytes, &error);
    if (!p.source || p.source->width <= 0 || p.source->height <= 0) {
      p.source.reset();
      platform::logLine("engine: emoji picture " + p.file.string() + " is unusable: " + error);
    }
  }
  if (!p.source) return nullptr;
  // The pointer leads into this map. A ninth size clears it, and so does a new emoji folder, so
  // callers must use the square before asking for another.
  if (auto found = p.bySide.find(side); found != p.bySide.end()) return &found->second;
  if (p.bySide.size() >= 8) p.bySide.clear();  // sizes change rarely; keep a few
  const DecodedImage& src = *p.source;
  // Samples per axis for each output pixel, rounded up so that shrinking skips no source pixel: a
  // 72-pixel picture at side 20 gives (72 + 19) / 20 = 4, so 16 samples. Enlarging gives 1.
  const int n = std::max(1, (std::max(src.width, src.height) + side - 1) / side);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0u);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      double a = 0, r = 0, g = 0, b = 0;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const int sx = std::min(src.width - 1, static_cast<int>((x + (i + 0.5) / n) * src.width / side));
          const int sy = std::min(src.height - 1, static_cast<int>((y + (j + 0.5) / n) * src.height / side));
          const std::uint32_t px = src.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.width) +
                                              static_cast<std::size_t>(sx)];
          const double pa = (px >> 24) / 255.0;
          a += pa;
          r += pa * ((px >> 16) & 0xFF);
          g += pa * ((px >> 8) & 0xFF);
          b += pa * (px & 0xFF);
        }
      // Fully see-through pixels stay 0, which also avoids dividing by zero below.
      if (a <= 0) continue;
      // Colour is divided by the summed alpha, not by the sample count. With one opaque red sample
      // among four, red stays 255 and alpha becomes 64; a plain average would darken the edge.
      auto channel = [&](double v) { return static_cast<std::uint32_t>(std::lround(std::min(255.0, v / a))); };
      const auto alpha = static_cast<std::uint32_t>(std::lround(255.0 * a / (n * n)));
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] =
          (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
  return &(p.bySide[side] = std::move(out));
}

// Skips the call when nothing changes, since SDL_ttf throws away its cached glyphs on a new size.
void setSize(Face* f, int px) {
  if (f->size == px) return;
  TTF_SetFontSize(f->font, px);
  f->size = px;
}

// Direction marks, embeddings, overrides and isolates: they steer the reordering but have no
// picture of their own.
bool isBidiControl(char32_t c) {
  return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The first face of the chain that has the character; neutral characters stay with the run.
Face* faceFor(const std::vector<Face*>& chain, char32_t c, Face* current) {
  if (current && (c == U' ' || c == U'\t') && TTF_GlyphIsProvided32(current->font, c)) return current;
  for (Face* f : chain)
    if (TTF_GlyphIsProvided32(f->font, c)) return f;
  // When no face has the character, the first one draws its own missing-glyph shape. The chain
  // must not be empty.
  return chain.front();
}

// A stretch of text drawn in one call with one face, or a single emoji, which has no face and no
// text.
struct Run {
  Face* face;  // null for an emoji picture
  std::string utf8;
  char32_t emoji = 0;
};

// An emoji is an em square with a little room beside it, as in a colour font.
int emojiSide(const std::vector<Face*>& chain) { return std::max(1, chain.front()->size); }
// At size 20 the square is 20 wide and the pen moves 23. Measuring and drawing share this value,
// so lines with emoji keep their computed width.
int emojiAdvance(const std::vector<Face*>& chain) {
  const int side = emojiSide(chain);
  return side + static_cast<int>(std::lround(side * 0.15));
}

// Cuts text, in the order given, wherever the face changes or an emoji stands. Direction controls
// are dropped and tabs become spaces, so both measuring and drawing treat them alike.
std::vector<Run> runsOf(const std::vector<Face*>& chain, std::u32string_view text) {
  std::vector<Run> runs;
  Face* cur = nullptr;
  std::u32string buf;
  for (char32_t c : text) {
    if (isBidiControl(c)) continue;
    if (c == U'\t') c = U' ';
    if (hasEmoji(c)) {
      if (!buf.empty()) runs.push_back({cur, encodeUtf8(buf)});
      buf.clear();
      runs.push_back({nullptr, {}, c});
      // Forgetting the face makes the next character choose afresh, even if it is a space.
      cur = nullptr;
      continue;
    }
    Face* f = faceFor(chain, c, cur);
    if (f != cur && !buf.empty()) {
      runs.push_back({cur, encodeUtf8(buf)});
      buf.clear();
    }
    cur = f;
    buf.push_back(c);
  }
  if (!buf.empty()) runs.push_back({cur, encodeUtf8(buf)});
  return runs;
}

// Gives the width at the size the faces have now, so it is only comparable with a box after
// setSize has run on the chain. A run SDL_ttf cannot measure adds nothing.
int measure(const std::vector<Face*>& chain, std::u32string_view text) {
  int total = 0;
  for (const Run& r : runsOf(chain, text)) {
    if (r.emoji) {
      total += emojiAdvance(chain);
      continue;
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(r.face->font, r.utf8.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

// Puts one line into left-to-right drawing order. `base` is copied because FriBidi may overwrite
// it; if FriBidi fails, the line is returned in logical order.
std::u32string visualOrder(std::u32string_view line, FriBidiParType base) {
  if (line.empty()) return {};
  std::vector<FriBidiChar> logical(line.begin(), line.end());
  std::vector<FriBidiChar> visual(logical.size() + 1, 0);
  FriBidiParType dir = base;
  if (!fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &dir, visual.data(), nullptr,
                       nullptr, nullptr))
    return std::u32string(line);
  return std::u32string(visual.begin(), visual.begin() + static_cast<std::ptrdiff_t>(logical.size()));
}

// The paragraph's direction comes from its first strong character; its lines keep it.
FriBidiParType paragraphDirection(const std::u32string& p) {
  if (p.empty()) return FRIBIDI_PAR_ON;
  std::vector<FriBidiChar> chars(p.begin(), p.end());
  std::vector<FriBidiCharType> types(chars.size());
  fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(chars.size()), types.data());
  return fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size()));
}

// Text stays in logical order here, since wrapping needs reading order; render reorders it just
// before drawing.
struct Line {
  std::u32string logical;
  FriBidiParType base;
  int width = 0;
};

std::vector<std::u32string> splitParagraphs(const std::u32string& text) {
  // Starts with one paragraph, so empty text gives one empty entry, and "a\n" gives "a" and an
  // empty one. "\r\n" counts as one break.
  std::vector<std::u32string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

// Greedy wrapping at spaces; a word wider than the box is split between characters.
void wrapParagraph(const std::vector<Face*>& chain, const std::u32string& para, FriBidiParType base, double maxW,
                   std::vector<Line>& out) {
  std::u32string line;
  size_t i = 0;
  // Trailing spaces are removed before measuring, or they would push centred and right-aligned
  // lines to the left. An empty line is still emitted, which keeps blank paragraphs visible.
  auto flush = [&] {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    out.push_back({line, base, measure(chain, line)});
    line.clear();
  };
  // Emits full-width pieces of a line too wide for the box and keeps the rest as the line.
  auto splitTooWide = [&] {
    // A piece is cut only when it already holds a character, so a box narrower than one glyph
    // still moves forward, one character per line. The last piece is not emitted, so the next word
    // can join it.
    std::u32string part;
    for (char32_t c : line) {
      if (!part.empty() && measure(chain, part + c) > maxW) {
        out.push_back({part, base, measure(chain, part)});
        part.clear();
      }
      part.push_back(c);
    }
    line = part;
  };
  if (para.empty()) {
    flush();
    return;
  }
  while (i < para.size()) {
    // Each word takes the spaces before it: "ab  cd" gives "ab" and "  cd". Joining the words
    // again thus restores the spacing exactly.
    size_t j = i;
    while (j < para.size() && para[j] == U' ') ++j;
    while (j < para.size() && para[j] != U' ') ++j;
    std::u32string word = para.substr(i, j - i);
    std::u32string candidate = line + word;
    // With a box of 100, "aaa" at 40 plus " bbb" at 50 stays on one line; adding " ccc" at 50
    // would reach 140, so "aaa bbb" is flushed and "ccc" starts the next line without its space.
    if (line.empty() || measure(chain, candidate) <= maxW) {
      line = candidate;
      // Leading spaces alone are never split, however wide; they wait for a word.
      if (line.find_first_not_of(U' ') != std::u32string::npos && measure(chain, line) > maxW) {
        // A single word too wide for the box: split it.
        splitTooWide();
      }
    } else {
      flush();
      size_t k = 0;
      while (k < word.size() && word[k] == U' ') ++k;
      line = word.substr(k);
      if (measure(chain, line) > maxW) {
        splitTooWide();
      }
    }
    i = j;
  }
  flush();
}

struct Metrics {
  int ascent = 0;
  int descent = 0;
  int lineSkip = 0;
};

Metrics metricsOf(const std::vector<Face*>& used) {
  Metrics m;
  for (Face* f : used) {
    m.ascent = std::max(m.ascent, TTF_FontAscent(f->font));
    // SDL_ttf gives the descent as a negative number, so it is turned positive before the
    // comparison.
    m.descent = std::max(m.descent, -TTF_FontDescent(f->font));
    m.lineSkip = std::max(m.lineSkip, TTF_FontLineSkip(f->font));
  }
  // The largest ascent and descent may come from different faces. With ascent 20, descent 8 and a
  // line skip of 25, lines are set 28 apart so that they do not overlap.
  m.lineSkip = std::max(m.lineSkip, m.ascent + m.descent);
  return m;
}

// Without wrapping each paragraph is exactly one line, however wide, and keeps its trailing spaces
// in the width.
std::vector<Line> layout(const std::vector<Face*>& chain, const std::vector<std::u32string>& paras, double boxW,
                         bool wrap) {
  std::vector<Line> lines;
  for (const auto& p : paras) {
    FriBidiParType base = paragraphDirection(p);
    if (wrap)
      wrapParagraph(chain, p, base, boxW, lines);
    else
      lines.push_back({p, base, measure(chain, p)});
  }
  return lines;
}

}  // namespace

std::string visualOrder(std::string_view utf8) {
  std::u32string text = decodeUtf8(utf8);
  return encodeUtf8(visualOrder(text, paragraphDirection(text)));
}

// Lists the folder once, without opening the pictures. Naming the same folder again does nothing,
// so files added later are not noticed; an empty or missing folder leaves no emoji.
void setEmojiFolder(const std::string& dir) {
  EmojiSet& set = emojiSet();
  if (dir == set.folder) return;
  set.folder = dir;
  set.pictures.clear();
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (auto c = codePointOf(entry.path()); c && entry.is_regular_file(ec)) set.pictures[*c].file = entry.path();
}

bool hasEmoji(char32_t c) { return emojiSet().pictures.count(c) != 0; }

void setFontDirectory(const std::string& dir) {
  fontDirectory() = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  // Chains hold faces picked from the old folder and must be rebuilt. The opened faces stay,
  // because their keys contain the full path.
  cache().chains.clear();
}

// Gives the first face of the chain, which may be a fallback when the family's own file is absent,
// or an empty string when there is no font.
std::string resolveFontFile(const std::string& fontName, bool bold) {
  if (!ensureTtf()) return {};
  const auto& chain = chainFor(fontName, bold);
  return chain.empty() ? std::string() : chain.front()->path;
}

// Removes characters that neither a face nor an emoji picture can show, but keeps line feeds and
// direction controls, which render uses without drawing them. With no fonts at all the text is
// returned unchanged.
std::string drawable(std::string_view utf8, const std::string& fontName, bool bold) {
  if (!ensureTtf()) return std::string(utf8);
  const auto& chain = chainFor(fontName, bold);
  if (chain.empty()) return std::string(utf8);
  std::u32string kept;
  for (char32_t c : decodeUtf8(utf8)) {
    const bool any = c == U'\n' || isBidiControl(c) || hasEmoji(c) ||
                     std::any_of(chain.begin(), chain.end(), [c](Face* f) { return TTF_GlyphIsProvided32(f->font, c); });
    if (any) kept.push_back(c);
  }
  return encodeUtf8(kept);
}

// Draws the text into the smallest picture that holds its lines inside the box; x and y say where
// that picture sits in the box. Glyphs go to `pixels` as white with alpha, emoji to `colour`. Bad
// sizes, empty text or no font give an untouched result.
Rendered render(std::string_view utf8, const std::string& fontName, bool bold, double fontSize, double boxW,
                double boxH, HAlign hAlign, VAlign vAlign, bool autoScale) {
  Rendered out;
  std::u32string text = decodeUtf8(utf8);
  if (text.empty() || fontSize <= 0 || boxW <= 0 || boxH <= 0 || !ensureTtf()) return out;
  const auto& chain = chainFor(fontName, bold);
  if (chain.empty()) return out;

  // Only faces the text really uses set the line height; otherwise a tall fallback would spread
  // lines it never appears in. Text made of emoji alone uses the first face.
  std::vector<Face*> used;
  {
    Face* cur = nullptr;
    for (char32_t c : text) {
      if (c == U'\n' || c == U'\r' || isBidiControl(c) || hasEmoji(c)) continue;
      cur = faceFor(chain, c, cur);
      if (std::find(used.begin(), used.end(), cur) == used.end()) used.push_back(cur);
    }
    if (used.empty()) used.push_back(chain.front());
  }
  auto paras = splitParagraphs(text);
  // Sets the size, then lays out, in that order, since widths depend on it. Fixed-size text wraps
  // and is always accepted; scaled text is not wrapped and must fit both ways, with half a pixel
  // of tolerance.
  auto fits = [&](int px, std::vector<Line>& lines, Metrics& m) {
    for (Face* f : chain) setSize(f, px);
    m = metricsOf(used);
    lines = layout(chain, paras, boxW, !autoScale);
    if (!autoScale) return true;
    if (static_cast<double>(lines.size()) * m.lineSkip > boxH + 0.5) return false;
    for (const Line& l : lines)
      if (l.width > boxW + 0.5) return false;
    return true;
  };

  int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  std::vector<Line> lines;
  Metrics m;
  if (!fits(px, lines, m)) {
    // Searches for the largest whole size that fits. From 24 the first probe is (1 + 23) / 2 = 12,
    // then 18 if that fits or 6 if not. When nothing fits, size 1 is used.
    int lo = 1, hi = px - 1, best = 1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      std::vector<Line> l;
      Metrics mm;
      if (fits(mid, l, mm)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    px = best;
    // The last probe may have left the faces at another size, so the chosen one is set and laid
    // out again before drawing.
    fits(px, lines, m);
  }
  if (!autoScale) {
    size_t maxLines = static_cast<size_t>(std::max(1.0, std::floor((boxH + 0.5) / m.lineSkip)));
    if (lines.size() > maxLines) lines.resize(maxLines);
  }

  // Place the lines in the box, then cut the picture to the box.
  double totalH = static_cast<double>(lines.size()) * m.lineSkip;
  double y0 = vAlign == VAlign::Top ? 0 : vAlign == VAlign::Center ? (boxH - totalH) / 2 : boxH - totalH;
  double left = boxW, right = 0;
  std::vector<double> lineX(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    double w = lines[i].width;
    // A line wider than the box gets a negative start when centred or right-aligned, and is cut on
    // the left below.
    lineX[i] = hAlign == HAlign::Left ? 0 : hAlign == HAlign::Center ? std::floor((boxW - w) / 2) : boxW - w;
    left = std::min(left, lineX[i]);
    right = std::max(right, lineX[i] + w);
  }
  // In a box 100 wide a centred line of 41 starts at floor(29.5) = 29, so the picture runs from 29
  // to 70 and is 41 wide. The limits to the box keep overflow out of the picture.
  int ix0 = static_cast<int>(std::floor(std::max(0.0, left))), iy0 = static_cast<int>(std::floor(std::max(0.0, y0)));
  int ix1 = static_cast<int>(std::ceil(std::min(boxW, right))),
      iy1 = static_cast<int>(std::ceil(std::min(boxH, y0 + totalH)));
  out.fontSize = px;
  out.lines = static_cast<int>(lines.size());
  if (ix1 <= ix0 || iy1 <= iy0) return out;
  out.width = ix1 - ix0;
  out.height = iy1 - iy0;
  out.x = ix0;
  out.y = iy0;
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0u);

  SDL_Color white{255, 255, 255, 255};
  for (size_t li = 0; li < lines.size(); ++li) {
    std::u32string visual = visualOrder(lines[li].logical, lines[li].base);
    double pen = lineX[li];
    double top = std::floor(y0 + static_cast<double>(li) * m.lineSkip);
    for (const Run& r : runsOf(chain, visual)) {
      if (r.emoji) {
        const int side = emojiSide(chain), advance = emojiAdvance(chain);
        if (const auto* square = emojiSquare(r.emoji, side)) {
          // Made only once an emoji is really drawn, so an empty `colour` means glyphs alone. It
          // has the same size and layout as `pixels`.
          if (out.colour.empty()) out.colour.assign(out.pixels.size(), 0u);
          // Standing on the baseline as a glyph does, a little below it as deep as a descender.
          const int dx = static_cast<int>(std::floor(pen)) + (advance - side) / 2 - ix0;
          // At side 20, lround(17.6) = 18 rows stand above the baseline and 2 below.
          const int dy = static_cast<int>(top) + m.ascent - static_cast<int>(std::lround(0.88 * side)) - iy0;
          for (int y = 0; y < side; ++y) {
            const int ty = dy + y;
            if (ty < 0 || ty >= out.height) continue;
            for (int x = 0; x < side; ++x) {
              const int tx = dx + x;
              if (tx < 0 || tx >= out.width) continue;
              const std::uint32_t p = (*square)[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                                                static_cast<std::size_t>(x)];
              std::uint32_t& d =
                  out.colour[static_cast<std::size_t>(ty) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(tx)];
              // Where pictures overlap, the more opaque pixel wins, so a see-through corner never
              // erases a neighbour.
              if ((p >> 24) > (d >> 24)) d = p;
            }
          }
        }
        // Moves on even when the picture could not be read, because measure counted the same room.
        pen += advance;
        continue;
      }
      SDL_Surface* s = TTF_RenderUTF8_Blended(r.face->font, r.utf8.c_str(), white);
      if (!s) continue;
      SDL_Surface* conv =
          s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      if (conv) {
        int dx = static_cast<int>(std::floor(pen)) - ix0;
        // Lines up baselines when faces differ: with a line ascent of 14, a face whose ascent is
        // 10 starts 4 rows lower.
        int dy = static_cast<int>(top) + (m.ascent - TTF_FontAscent(r.face->font)) - iy0;
        SDL_LockSurface(conv);
        for (int y = 0; y < conv->h; ++y) {
          int ty = dy + y;
          if (ty < 0 || ty >= out.height) continue;
          // The pitch is in bytes and may include padding, so rows are found by byte offset before
          // the cast to pixels.
          const auto* row =
              reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(conv->pixels) +
                                                     static_cast<size_t>(y) * static_cast<size_t>(conv->pitch));
          for (int x = 0; x < conv->w; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= out.width) continue;
            std::uint32_t a = row[x] >> 24;
            std::uint32_t& d =
                out.pixels[static_cast<size_t>(ty) * static_cast<size_t>(out.width) + static_cast<size_t>(tx)];
            // Keeps the stronger coverage where glyph boxes overlap, instead of adding it up. The
            // colour is plain white, so only alpha carries the shape.
            if (a > (d >> 24)) d = (a << 24) | 0xFFFFFF;
          }
        }
        SDL_UnlockSurface(conv);
        // When no conversion was needed both pointers name the same surface, which is freed once,
        // after its width has moved the pen.
        if (conv != s) SDL_FreeSurface(conv);
      }
      pen += s->w;
      SDL_FreeSurface(s);
    }
  }
  return out;
}

}  // namespace engine::systemfont
