/*
 * Turns a folder of JSON manifests into a Plan: tasks that write pictures, atlases, sounds and
 * fonts, with tables, a voice and a list of errors. Loader parses the documents, gathers
 * templates, voice and texts in a first pass, then plans tasks from the other kinds in a second,
 * because those read what the first gathered. Picture entries go through pictureOf, which expands
 * and checks the recipe, so drawing faults show up at planning. Faults are collected as messages
 * instead of stopping the load. Each task carries a key, its input files and a build function that
 * holds its own data and draws later from a BuildContext.
 */
#include "assetgen/Plan.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "assetgen/BitmapFont.h"
#include "assetgen/DotPictures.h"
#include "assetgen/Image.h"
#include "assetgen/Packer.h"
#include "assetgen/Painter.h"
#include "assetgen/Text.h"

namespace assetgen {

namespace {

// Limits each side of a single picture and also the sheet that the packer may fill.
constexpr int kMaxSide = 4096;

// A fault that belongs to one entry of one manifest.
struct EntryError : Error {
  // With an empty entry name the message stands alone; otherwise it reads like: entry "cow": needs
  // "about" (a text).
  EntryError(const std::string& entry, const std::string& message)
      : Error(entry.empty() ? message : "entry \"" + entry + "\": " + message) {}
};

// Both maps hold the same names: addTemplates writes them together, and expand relies on that when
// it looks up the defaults.
struct Templates {
  std::map<std::string, json> ops;       // name -> list of operations
  std::map<std::string, json> defaults;  // name -> parameter defaults
};

// Replaces each "use" operation by the operations of its template, in place and recursively. The
// depth counts templates inside templates, so a template that uses itself ends in an error at
// depth 9 instead of recursing without end. A value that is not an array comes back unchanged,
// which leaves it to checkRecipe to judge.
json expand(const json& list, const Templates& templates, int depth) {
  if (depth > 8) throw Error("templates nest too deep");
  if (!list.is_array()) return list;
  json out = json::array();
  for (const json& op : list) {
    if (op.is_object() && op.value("op", "") == "use") {
      const std::string name = op.value("template", "");
      auto it = templates.ops.find(name);
      if (it == templates.ops.end()) throw Error("unknown template \"" + name + "\"");
      // Defaults first, then the values of "with" on top: defaults {"r": 4, "c": "#FFFFFF"} with
      // {"r": 9} give r 9 and the default c.
      json params = templates.defaults.at(name);
      if (op.contains("with")) {
        if (!op["with"].is_object()) throw Error("\"with\" of template \"" + name + "\" must be an object");
        for (auto p = op["with"].begin(); p != op["with"].end(); ++p) params[p.key()] = p.value();
      }
      json body;
      try {
        // Substitution comes before the inner expansion, so a "$name" inside the "with" of a
        // nested "use" is filled from this template's parameters before the nested template sees
        // it.
        body = substitute(it->second, params, true);
      } catch (const Error& e) {
        throw Error("template \"" + name + "\": " + e.what());
      }
      for (json& child : expand(body, templates, depth + 1)) out.push_back(std::move(child));
      continue;
    }
    // Operations that hold others, such as a group, keep their own fields and get expanded
    // children. The depth stays the same because no template was entered.
    if (op.is_object() && op.contains("ops")) {
      json copy = op;
      copy["ops"] = expand(op["ops"], templates, depth);
      out.push_back(std::move(copy));
      continue;
    }
    out.push_back(op);
  }
  return out;
}

// Also called just for its check, as with "about", where the returned text is dropped.
std::string requireString(const json& o, const char* key, const std::string& entry) {
  if (!o.contains(key) || !o[key].is_string() || o[key].get<std::string>().empty())
    throw EntryError(entry, std::string("needs \"") + key + "\" (a text)");
  return o[key].get<std::string>();
}

// Size [w, h] in pixels, checked against the optional aspect ("145:134" or a number).
std::pair<int, int> entrySize(const json& e, const std::string& name) {
  // A value such as 100.0 is refused too, since JSON reads it as a floating-point number.
  if (!e.contains("size") || !e["size"].is_array() || e["size"].size() != 2 || !e["size"][0].is_number_integer() ||
      !e["size"][1].is_number_integer())
    throw EntryError(name, "needs \"size\": [width, height] in whole pixels");
  // Read as long and compared with the limits before the narrowing to int at the end, so a huge
  // number is reported and not cut down to a plausible one.
  const long w = e["size"][0].get<long>(), h = e["size"][1].get<long>();
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    throw EntryError(name, "impossible size " + std::to_string(w) + "x" + std::to_string(h) + " (1 to " +
                               std::to_string(kMaxSide) + " pixels a side)");
  if (e.contains("aspect")) {
    // Zero stands for an aspect that could not be read; the various ways to fail all meet in the
    // one check after the parsing.
    double aspect = 0;
    const json& a = e["aspect"];
    if (a.is_number()) {
      aspect = a.get<double>();
    } else if (a.is_string()) {
      // "width:height", both positive numbers.
      const std::string s = a.get<std::string>();
      const size_t colon = s.find(':');
      if (colon != std::string::npos) {
        try {
          size_t usedNum = 0, usedDen = 0;
          const std::string numText = s.substr(0, colon), denText = s.substr(colon + 1);
          const double num = std::stod(numText, &usedNum), den = std::stod(denText, &usedDen);
          // stod stops at the first character it cannot use, so "145:134px" would pass as 145:134.
          // Comparing the used lengths with the text lengths refuses such leftovers.
          if (usedNum == numText.size() && usedDen == denText.size() && num > 0 && den > 0) aspect = num / den;
        } catch (const std::exception&) {
          aspect = 0;
        }
      }
    }
    // Written as a negation so that NaN fails as well; the finite test catches a text like
    // "inf:1", which stod accepts.
    if (!(aspect > 0) || !std::isfinite(aspect)) throw EntryError(name, "bad \"aspect\" " + a.dump());
    // Whole pixels seldom match a ratio exactly, so the width may differ by one pixel or by 0.5 %
    // of itself, whichever is larger. At aspect 2 and height 1000, a width of 2008 passes (8 is
    // within 10.04) and 2020 fails (20 exceeds 10.1).
    if (std::abs(static_cast<double>(w) - h * aspect) > std::max(1.0, 0.005 * static_cast<double>(w)))
      throw EntryError(name, "impossible size " + std::to_string(w) + "x" + std::to_string(h) + " for aspect " +
                                 a.dump());
  }
  return {static_cast<int>(w), static_cast<int>(h)};
}

// One picture of a manifest, ready to draw.
struct Picture {
  std::string name;
  int width = 0, height = 0;
  // The recipe's coordinates run over this view, while width and height are pixels. Changing only
  // the pixel size of an entry with its own "view" rescales the same drawing.
  double viewW = 0, viewH = 0;
  json ops;
};

// Fills p.ops from "draw" and checks the result. The name and the view must be set before, because
// the messages use the name and the short form computes from the view. What the recipe uses is
// added to use, so one RecipeUse can gather several pictures.
void checkedRecipe(Picture& p, const json& e, const Templates& templates, const EmojiLibrary& emoji,
                   RecipeUse& use) {
  if (!e.contains("draw")) throw EntryError(p.name, "needs \"draw\": a list of operations or {\"emoji\": code}");
  const json& draw = e["draw"];
  if (draw.is_object() && draw.contains("emoji")) {
    // The short form: one emoji filling the picture, less an optional margin on each side.
    const double margin = draw.value("margin", 0.0);
    // Below one half, the width and height left for the emoji stay positive.
    if (!(margin >= 0 && margin < 0.5)) throw EntryError(p.name, "\"margin\" must be 0 to 0.5 of the size");
    // With a view of 200 by 100 and a margin of 0.1, the emoji's box starts at (20, 10) and
    // measures 160 by 80.
    p.ops = json::array({json{{"op", "emoji"},
                              {"code", draw["emoji"]},
                              {"x", p.viewW * margin},
                              {"y", p.viewH * margin},
                              {"w", p.viewW * (1 - 2 * margin)},
                              {"h", p.viewH * (1 - 2 * margin)}}});
  } else {
    // Faults from expand name a template at best; wrapping them adds the entry, so the message
    // leads to the right place in the manifest.
    try {
      p.ops = expand(draw, templates, 0);
    } catch (const Error& err) {
      throw EntryError(p.name, err.what());
    }
  }
  // Checked after expansion, so operations that came from templates are covered and their emoji
  // and text reach use.
  try {
    checkRecipe(p.ops, emoji, use);
  } catch (const Error& err) {
    throw EntryError(p.name, err.what());
  }
}

// Builds one checked picture from an entry or from a piece of a cut scene. "about" must be present
// but is not stored, so rewording it leaves the task's key unchanged.
Picture pictureOf(const json& e, const std::string& name, const Templates& templates,
                        const EmojiLibrary& emoji, RecipeUse& use) {
  Picture p;
  p.name = name;
  requireString(e, "about", name);
  std::tie(p.width, p.height) = entrySize(e, name);
  // Without "view" one unit is one pixel.
  p.viewW = p.width;
  p.viewH = p.height;
  if (e.contains("view")) {
    const json& v = e["view"];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || !(v[0].get<double>() > 0) ||
        !(v[1].get<double>() > 0))
      throw EntryError(name, "\"view\" must be [width, height] > 0");
    p.viewW = v[0].get<double>();
    p.viewH = v[1].get<double>();
  }
  checkedRecipe(p, e, templates, emoji, use);
  return p;
}

// Holds every field that renderPicture reads, plus the name. A new field of Picture that affects
// the drawing has to be added here, or the key would stay the same while the image changes.
json pictureKey(const Picture& p) {
  return json{{"name", p.name}, {"size", {p.width, p.height}}, {"view", {p.viewW, p.viewH}}, {"ops", p.ops}};
}

// Draws at build time. The two axes are scaled separately, so a view whose proportions differ from
// the size is stretched to fill it: view 100 by 100 at 200 by 100 pixels doubles x only. The flush
// finishes pending cairo drawing before others read the pixels.
SurfacePtr renderPicture(const Picture& p, const EmojiLibrary& emoji) {
  SurfacePtr surface = makeSurface(p.width, p.height);
  ContextPtr cr = makeContext(surface.get());
  cairo_scale(cr.get(), p.width / p.viewW, p.height / p.viewH);
  paintRecipe(cr.get(), p.ops, emoji, p.width, p.height);
  cairo_surface_flush(surface.get());
  return surface;
}

// For example, 7 with three digits becomes "007"; a number already longer than that is left whole.
std::string padded(int value, int digits) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  return s;
}

// Frames of an animated entry: name + zero-padded number, each a transformed copy of the recipe,
// so that listing the atlas by prefix gives them in order.
std::vector<Picture> framesOf(const Picture& base, const json& e) {
  const json& f = e["frames"];
  if (!f.is_object() || !f.contains("count") || !f["count"].is_number_integer())
    throw EntryError(base.name, "\"frames\" needs \"count\"");
  // Defaults number the frames from 00 with two digits.
  const int count = f["count"].get<int>(), digits = f.value("digits", 2), first = f.value("first", 0);
  if (count < 2 || count > 240) throw EntryError(base.name, "\"frames\".count must be 2 to 240");
  // Testing the highest number is enough for the width: first 95 with count 10 ends at 104, which
  // needs three digits. A longer number among shorter ones would break the order by name.
  if (digits < 1 || digits > 5 || static_cast<int>(std::to_string(first + count - 1).size()) > digits)
    throw EntryError(base.name, "\"frames\".digits too few for the frame numbers");
  const json anim = f.value("animate", json::object());
  // Gives the value of one animated property at time t, or its default when "animate" does not
  // mention it. A rotate of [0, 360] over four frames gives 0, 90, 180 and 270, so the end value
  // itself is not drawn.
  auto lerp = [&](const char* key, double def, double t) {
    if (!anim.contains(key)) return def;
    const json& v = anim[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      throw EntryError(base.name, std::string("\"animate\".") + key + " must be [from, to]");
    return v[0].get<double>() + (v[1].get<double>() - v[0].get<double>()) * t;
  };
  std::vector<Picture> out;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / count;  // a loop: the last frame leads back to the first
    Picture p = base;
    p.name = base.name + padded(first + i, digits);
    const double cx = p.viewW / 2, cy = p.viewH / 2;
    // The base operations are wrapped unchanged in a group whose origin is the centre of the view.
    // They passed checkRecipe in pictureOf, and the wrapper brings no emoji or text, so use is
    // already complete. Alpha is clamped: [0, 2] reaches full opacity halfway through the loop.
    p.ops = json::array({json{{"op", "group"},
                              {"translate", {lerp("dx", 0, t), lerp("dy", 0, t)}},
                              {"rotate", lerp("rotate", 0, t)},
                              {"scale", lerp("scale", 1, t)},
                              {"origin", {cx, cy}},
                              {"alpha", std::clamp(lerp("alpha", 1, t), 0.0, 1.0)},
                              {"ops", base.ops}}});
    out.push_back(std::move(p));
  }
  return out;
}

// Lists the files a drawing depends on. The set gives each emoji code once and in sorted order; a
// single text operation brings in all the text fonts.
std::vector<fs::path> inputsOf(const RecipeUse& use, const EmojiLibrary& emoji) {
  std::vector<fs::path> files;
  for (const std::string& code : use.emoji) files.push_back(emoji.fileOf(code));
  if (use.text)
    for (const fs::path& f : textFontFiles()) files.push_back(f);
  return files;
}

// Chooses the format by extension: .png, or else JPEG with "quality" and "background" from e. JPEG
// stores no transparency, so it needs a colour to put behind the picture.
std::string encodeFor(const std::string& fileName, cairo_surface_t* surface, const json& e) {
  std::string ext = fs::path(fileName).extension().string();
  // tolower is undefined for negative values, and a plain char may be negative; hence the unsigned
  // parameter.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png") return encodePng(surface);
  const Rgba background = parseColor(e.value("background", std::string("#FFFFFF")));
  return encodeJpeg(surface, e.value("quality", 88), background);
}

// Serves one load: the plan is built up in a member and moved out at the end. Two levels of
// catching keep the load going, guard around a manifest and entry around one item of it.
class Loader {
 public:
  // The library is held by reference and must live as long as the loader. Build functions do not
  // capture it; they take the one in their BuildContext.
  Loader(const fs::path& dir, const EmojiLibrary& emoji) : dir_(dir), emoji_(emoji) {}

  Plan load() {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) {
      // A missing folder is reported like other faults, in a plan that has no tasks.
      plan_.errors.push_back(dir_.string() + ": no such manifest folder");
      return std::move(plan_);
    }
    for (auto it = fs::recursive_directory_iterator(dir_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (ec) break;
      if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting gives the tasks, the messages and the joined texts
    // the same order from run to run.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, json>> docs;
    for (const fs::path& f : files) {
      // Messages show the path from the manifest folder on: for the folder data/manifests, the
      // file data/manifests/zoo/a.json appears as manifests/zoo/a.json.
      const std::string shown = (dir_.filename() / fs::relative(f, dir_)).generic_string();
      try {
        // A file that cannot be read or parsed costs only itself; the others still load.
        docs.emplace_back(shown, json::parse(readFile(f)));
      } catch (const std::exception& e) {
        plan_.errors.push_back(shown + ": " + e.what());
      }
    }
    // Shared pieces first: templates, the voice and the text lists.
    bool haveVoice = false;
    // A separate pass, so that file names don't matter: pictures need the templates, keys of
    // spoken clips copy the voice, and the font needs the whole of texts_.
    for (auto& [shown, doc] : docs) {
      guard(shown, [&] {
        const std::string kind = kindOf(doc);
        if (kind == "templates") addTemplates(doc);
        if (kind == "voice") {
          if (haveVoice) throw Error("a second voice manifest (keep one voice for every clip)");
          plan_.voice = parseVoice(doc.value("voice", json()));
          haveVoice = true;
        }
        if (kind == "texts") addTexts(doc);
      });
    }
    for (auto& [shown, doc] : docs) {
      guard(shown, [&] {
        const std::string kind = kindOf(doc);
        if (kind == "atlas") atlas(doc);
        else if (kind == "pictures") pictures(doc);
        else if (kind == "sounds") sounds(doc, false);
        else if (kind == "builtin") sounds(doc, true);
        else if (kind == "font") font(doc);
        else if (kind == "stickerAlbum") stickerAlbum(doc);
        else if (kind == "dotPictures") dotPictures(doc);
        else if (kind != "templates" && kind != "voice" && kind != "texts")
          throw Error("unknown kind \"" + kind + "\"");
      });
    }
    // Has to wait until all tasks are planned, as two manifests may name the same output.
    checkUniqueOutputs();
    std::sort(plan_.builtinNames.begin(), plan_.builtinNames.end());
    // The explicit move is needed because plan_ is a member, which a return would otherwise copy.
    // The loader is spent afterwards.
    return std::move(plan_);
  }

 private:
  // Runs the work on one manifest and turns an exception into a message, including the JSON
  // library's own type errors. The rest of that manifest is skipped, but tasks it had already
  // added stay. It sets current_ first, since entry uses that name in its messages.
  template <typename F>
  void guard(const std::string& shown, F&& f) {
    current_ = shown;
    try {
      f();
    } catch (const std::exception& e) {
      plan_.errors.push_back(shown + ": " + e.what());
    }
  }

  // Runs one entry, collecting its fault with the manifest's name and going on with the next.
  template <typename F>
  void entry(F&& f) {
    // Returns normally after a fault, so a caller that must know whether something failed has to
    // compare the number of errors, as atlas does. Calls may nest: a sticker page runs as an entry
    // and so does each picture on it.
    try {
      f();
    } catch (const std::exception& e) {
      plan_.errors.push_back(current_ + ": " + e.what());
    }
  }

  static std::string kindOf(const json& doc) {
    if (!doc.is_object() || !doc.contains("kind") || !doc["kind"].is_string())
      throw Error("a manifest is an object with \"kind\"");
    return doc["kind"].get<std::string>();
  }

  // Returns a reference into doc, which must stay alive while the entries are walked.
  static const json& entriesOf(const json& doc) {
    if (!doc.contains("entries") || !doc["entries"].is_array()) throw Error("needs \"entries\": [...]");
    return doc["entries"];
  }

  // An entry without a name is identified by the first 80 characters of its JSON instead.
  static std::string entryName(const json& e) {
    if (!e.is_object()) throw Error("an entry is an object");
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      throw Error("an entry without \"name\": " + e.dump().substr(0, 80));
    return e["name"].get<std::string>();
  }

  // An empty result means the root of the output folder.
  static std::string folderOf(const json& doc) {
    const std::string folder = doc.value("folder", std::string());
    if (!folder.empty() && !isSafeRelativePath(folder)) throw Error("bad \"folder\" \"" + folder + "\"");
    return folder;
  }

  // Joins with a forward slash on every platform, so equal outputs compare equal in
  // checkUniqueOutputs: "farm" and "cow.png" give "farm/cow.png".
  static std::string joinPath(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
  }

  // Template names are shared by all manifests, so a name repeated in another one is refused too.
  // A template given as a bare list has no defaults, and each "$name" in it must then come from
  // "with".
  void addTemplates(const json& doc) {
    const json& t = doc.value("templates", json());
    if (!t.is_object()) throw Error("needs \"templates\": {name: [operations] or {\"defaults\", \"ops\"}}");
    for (auto it = t.begin(); it != t.end(); ++it) {
      if (templates_.ops.count(it.key())) throw Error("template \"" + it.key() + "\" defined twice");
      if (it.value().is_array()) {
        templates_.ops[it.key()] = it.value();
        templates_.defaults[it.key()] = json::object();
      } else if (it.value().is_object() && it.value().contains("ops") && it.value()["ops"].is_array()) {
        templates_.ops[it.key()] = it.value()["ops"];
        templates_.defaults[it.key()] = it.value().value("defaults", json::object());
      } else {
        throw Error("template \"" + it.key() + "\" must be a list of operations or {\"defaults\", \"ops\"}");
      }
    }
  }

  void addTexts(const json& doc) {
    // Any text anywhere in the manifest's "texts" counts: lists, or objects of lists.
    std::function<void(const json&)> walk = [&](const json& v) {
      // Strings are joined without a separator because the font needs just the characters, not the
      // words. Walking an object visits its values, not its keys; numbers and booleans are passed
      // over.
      if (v.is_string()) texts_ += v.get<std::string>();
      else if (v.is_array() || v.is_object())
        for (const json& c : v) walk(c);
    };
    if (!doc.contains("texts")) throw Error("needs \"texts\"");
    walk(doc["texts"]);
  }

  // Collects the pictures of one sheet, checks that they fit, and plans a task that writes the
  // image and its XML. Drawing waits for the build.
  void atlas(const json& doc) {
    const std::string output = doc.value("output", std::string());
    if (!isSafeRelativePath(output)) throw Error("needs \"output\": the atlas path without extension");
    const int padding = doc.value("padding", 2);
    if (padding < 0 || padding > 64) throw Error("\"padding\" must be 0 to 64");
    // Shared with the build function, which runs after this call has returned.
    auto pictures = std::make_shared<std::vector<Picture>>();
    RecipeUse use;
    std::set<std::string> names;
    // Remembered because entry swallows the exceptions; a higher count after the loop means that
    // some picture is missing, and then no atlas is planned.
    const size_t faultsBefore = plan_.errors.size();
    for (const json& e : entriesOf(doc)) {
      entry([&] {
        const std::string name = entryName(e);
        Picture p = pictureOf(e, name, templates_, emoji_, use);
        // The padding counts as well: with padding 2 the largest side is 4094.
        if (p.width + padding > kMaxSide || p.height + padding > kMaxSide)
          throw EntryError(name, "impossible size: does not fit a " + std::to_string(kMaxSide) + " atlas");
        std::vector<Picture> list;
        // "frames" wins over "cut" if an entry has both. An animated entry adds its frames and not
        // the plain picture itself.
        if (e.contains("frames")) list = framesOf(p, e);
        else if (e.contains("cut")) list = cutOf(std::move(p), e, output, use);
        else list.push_back(std::move(p));
        for (Picture& q : list) {
          // Names must be unique after frames and pieces are made: an entry "cow" with frames
          // yields "cow00", which clashes with an entry of that name. The build also keeps its
          // rendered surfaces by name.
          if (!names.insert(q.name).second) throw EntryError(q.name, "a second sub-picture of this name");
          pictures->push_back(std::move(q));
        }
      });
    }
    if (plan_.errors.size() != faultsBefore) return;  // its entries' faults are reported already
    if (pictures->empty()) throw Error("an atlas without pictures");
    // Sorted so that moving entries about in the manifest changes neither the key nor the order
    // handed to the packer.
    std::sort(pictures->begin(), pictures->end(),
              [](const Picture& a, const Picture& b) { return a.name < b.name; });
    // Catch an atlas that cannot fit now, naming it, rather than in the middle of the build.
    std::vector<PackItem> items;
    double area = 0;
    for (const Picture& p : *pictures) {
      items.push_back({p.name, p.width, p.height});
      area += static_cast<double>(p.width) * p.height;
    }
    // Uses the same items, order and padding as the call in the build function.
    if (!pack(items, padding, kMaxSide).fits)
      throw Error("impossible size: the pictures do not fit one " + std::to_string(kMaxSide) + "x" +
                  std::to_string(kMaxSide) + " atlas");

    Task task;
    task.label = output + ".png";
    task.outputs = {output + ".png", output + ".xml"};
    json key{{"kind", "atlas"}, {"output", output}, {"padding", padding}, {"pictures", json::array()}};
    for (const Picture& p : *pictures) key["pictures"].push_back(pictureKey(p));
    task.key = std::move(key);
    task.inputs = inputsOf(use, emoji_);
    // An estimate of the work: one for each 100,000 pixels plus one for each picture. Ten pictures
    // of 100 by 100 weigh 1 + 10 = 11.
    task.weight = area / 1e5 + static_cast<double>(pictures->size());
    // The XML lies beside the image, so it names the file without its folder: output "img/farm"
    // gives "farm.png".
    const std::string imageName = fs::path(output).filename().string() + ".png";
    task.build = [pictures, padding, output, imageName](const BuildContext& ctx) {
      std::vector<PackItem> items;
      std::map<std::string, SurfacePtr> rendered;
      for (const Picture& p : *pictures) {
        rendered[p.name] = renderPicture(p, *ctx.emoji);
        items.push_back({p.name, p.width, p.height});
      }
      // Sets the positions that the loop below reads from the items.
      const PackResult sheet = pack(items, padding, kMaxSide);
      if (!sheet.fits) throw Error("the pictures do not fit one atlas");
      SurfacePtr atlas = makeSurface(sheet.width, sheet.height);
      ContextPtr cr = makeContext(atlas.get());
      // SOURCE copies colour and alpha as they are instead of blending them with what the sheet
      // already holds.
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
      // Sorted by name once more, so the XML order does not depend on the order the packer leaves
      // behind.
      std::sort(items.begin(), items.end(), [](const PackItem& a, const PackItem& b) { return a.name < b.name; });
      pugi::xml_document doc;
      pugi::xml_node root = doc.append_child("TextureAtlas");
      root.append_attribute("imagePath") = imageName.c_str();
      for (const PackItem& it : items) {
        cairo_set_source_surface(cr.get(), rendered[it.name].get(), it.x, it.y);
        // The rectangle confines the copy to this picture's cell. With SOURCE, painting the whole
        // sheet would replace everything outside the picture with transparency and erase the cells
        // drawn before.
        cairo_rectangle(cr.get(), it.x, it.y, it.width, it.height);
        cairo_fill(cr.get());
        pugi::xml_node sub = root.append_child("SubTexture");
        sub.append_attribute("name") = it.name.c_str();
        sub.append_attribute("x") = it.x;
        sub.append_attribute("y") = it.y;
        sub.append_attribute("width") = it.width;
        sub.append_attribute("height") = it.height;
      }
      std::ostringstream xml;
      doc.save(xml, "  ", pugi::format_default, pugi::encoding_utf8);
      // Both files are written after all drawing and packing, so a fault in those steps leaves
      // neither of them half updated.
      writeFileAtomic(ctx.out / (output + ".png"), encodePng(atlas.get()));
      writeFileAtomic(ctx.out / (output + ".xml"), xml.str());
    };
    plan_.tasks.push_back(std::move(task));
  }

  // A scene cut into pieces: each piece is a picture of its own at the scene's scale, the scene
  // (the board) shows each piece's place in one colour, and the table "<atlas>/<board>" lists
  // every piece with its top-left as fractions of the board, in the pieces' order.
  std::vector<Picture> cutOf(Picture board, const json& e, const std::string& output, RecipeUse& use) {
    const json& cut = e["cut"];
    if (!cut.is_object() || !cut.contains("pieces") || !cut["pieces"].is_array() || cut["pieces"].empty())
      throw EntryError(board.name, "\"cut\" needs \"pieces\": [{\"at\": [fx, fy], \"size\", \"about\", \"draw\"}]");
    // Pieces are called part1, part2 and so on by default and share the atlas's names, so two cut
    // scenes in one atlas need different prefixes.
    const std::string prefix = cut.value("prefix", std::string("part"));
    // The default is black at alpha 0x66, that is 102 of 255 or 40 %.
    const json place = cut.value("place", json("#00000066"));
    std::vector<Picture> out;
    json rows = json::array();
    int k = 0;
    for (const json& piece : cut["pieces"]) {
      const std::string name = prefix + std::to_string(++k);
      if (!piece.is_object() || !piece.contains("at") || !piece["at"].is_array() || piece["at"].size() != 2 ||
          !piece["at"][0].is_number() || !piece["at"][1].is_number())
        throw EntryError(name, "needs \"at\": [fx, fy], its top-left as fractions of the board");
      const double fx = piece["at"][0].get<double>(), fy = piece["at"][1].get<double>();
      Picture p = pictureOf(piece, name, templates_, emoji_, use);
      // Fractions become view units of the board: at [0.25, 0.5] on a view of 800 by 600 is the
      // point (200, 300).
      const double x = fx * board.viewW, y = fy * board.viewH;
      // Half a unit of overhang is allowed, so fractions rounded in the manifest do not fail: a
      // piece 600 wide at 0.2501 of 800 ends at 800.08 and passes.
      if (!(fx >= 0 && fy >= 0) || x + p.width > board.viewW + 0.5 || y + p.height > board.viewH + 0.5)
        throw EntryError(name, "impossible place: the piece leaves its board");
      json where = json{{"op", "group"}, {"translate", {x, y}}, {"silhouette", place}, {"ops", p.ops}};
      try {
        // The piece's own operations are checked already, but "place" comes straight from the
        // manifest and the board was checked before this group joined it.
        checkRecipe(json::array({where}), emoji_, use);
      } catch (const Error& err) {
        throw EntryError(name, err.what());
      }
      board.ops.push_back(std::move(where));
      rows.push_back(json::array({name, fx, fy}));
      out.push_back(std::move(p));
    }
    // The board "barn" in the atlas "img/farm" gives the table "img/farm/barn". This comes before
    // the board is moved into the result, as its name is needed here.
    addTable(output + "/" + board.name, std::move(rows));
    out.push_back(std::move(board));
    return out;
  }

  // plan_.tables spans the whole load, so a name already taken by another manifest is refused as
  // well.
  void addTable(const std::string& name, json value) {
    if (name.empty() || name.find('"') != std::string::npos || name.find('\\') != std::string::npos)
      throw Error("bad table name \"" + name + "\"");
    if (!plan_.tables.emplace(name, std::move(value)).second) throw Error("a second table \"" + name + "\"");
  }

  // Plans one task for each entry, unlike atlas, so a faulty entry does not hold back the others.
  void pictures(const json& doc) {
    const std::string folder = folderOf(doc);
    for (const json& e : entriesOf(doc)) {
      entry([&] {
        const std::string name = entryName(e);
        if (!isSafeRelativePath(name)) throw EntryError(name, "bad file name");
        // Compared as written, so an ending in capitals such as ".PNG" is refused.
        std::string ext = fs::path(name).extension().string();
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg")
          throw EntryError(name, "a picture's name ends in .png, .jpg or .jpeg");
        RecipeUse use;
        auto p = std::make_shared<Picture>(pictureOf(e, name, templates_, emoji_, use));
        // Only JPEG uses background and quality. Checking them here reports a bad value with its
        // entry, before encodeFor reads it during the build.
        if (ext != ".png") {
          try {
            parseColor(e.value("background", std::string("#FFFFFF")));
          } catch (const Error& err) {
            throw EntryError(name, err.what());
          }
          const json q = e.value("quality", json(88));
          if (!q.is_number_integer() || q.get<int>() < 1 || q.get<int>() > 100)
            throw EntryError(name, "\"quality\" must be 1 to 100");
        }
        const std::string path = joinPath(folder, name);
        Task task;
        task.label = path;
        task.outputs = {path};
        // Defaults are written out, so stating a quality of 88 in the manifest gives the same key
        // as leaving it out.
        task.key = json{{"kind", "picture"},
                        {"picture", pictureKey(*p)},
                        {"quality", e.value("quality", json(88))},
                        {"background", e.value("background", json("#FFFFFF"))}};
        task.inputs = inputsOf(use, emoji_);
        task.weight = static_cast<double>(p->width) * p->height / 1e5;
        // The key doubles as the options for encodeFor, which looks up "quality" and "background"
        // in it.
        const json encoding = task.key;
        task.build = [p, path, encoding](const BuildContext& ctx) {
          SurfacePtr s = renderPicture(*p, *ctx.emoji);
          writeFileAtomic(ctx.out / path, encodeFor(path, s.get(), encoding));
        };
        plan_.tasks.push_back(std::move(task));
      });
    }
  }

  // Handles both kinds of clip. Built-in ones go to a fixed folder, whatever "folder" the manifest
  // gives, and their names are also listed in the plan.
  void sounds(const json& doc, bool builtin) {
    const std::string folder = builtin ? std::string(kBuiltinFolder) : folderOf(doc);
    for (const json& e : entriesOf(doc)) {
      entry([&] {
        const std::string name = entryName(e);
        if (!isSafeRelativePath(name + ".mp3")) throw EntryError(name, "bad sound name");
        requireString(e, "about", name);
        try {
          checkSound(e);
        } catch (const Error& err) {
          throw EntryError(name, err.what());
        }
        const std::string path = joinPath(folder, name + ".mp3");
        Task task;
        task.label = builtin ? "built-in " + name + ".mp3" : path;
        task.outputs = {path};
        // The clip without its description serves both as key and as input for makeSound, so
        // editing "about" does not change the key.
        json clip = e;
        clip.erase("about");
        task.key = json{{"kind", "sound"}, {"clip", clip}};
        // Only spoken clips carry the voice in their key, so another voice leaves the keys of the
        // other sounds alone. It must be loaded by now, which the first pass ensures.
        if (e.contains("say")) task.key["voice"] = plan_.voice.toJson();
        task.weight = 3;
        task.build = [clip, path](const BuildContext& ctx) {
          writeFileAtomic(ctx.out / path, makeSound(clip, ctx.voice, ctx.workDir));
        };
        // Reached after the checks, so a faulty clip is not listed.
        if (builtin) plan_.builtinNames.push_back(name);
        plan_.tasks.push_back(std::move(task));
      });
    }
  }

  // A font manifest describes one font and has no entries, so a fault here goes to guard and drops
  // the whole manifest.
  void font(const json& doc) {
    const std::string output = doc.value("output", std::string());
    if (!isSafeRelativePath(output)) throw Error("needs \"output\": the font path without extension");
    auto request = std::make_shared<BitmapFontRequest>();
    request->size = doc.value("size", 100);
    request->padding = doc.value("padding", 2);
    request->pageFile = fs::path(output).filename().string() + ".png";
    const std::string hebrew = doc.value("hebrewFamily", std::string("Noto Sans Hebrew"));
    const std::string other = doc.value("otherFamily", std::string("Noto Sans"));
    const bool bold = doc.value("bold", true);
    request->face = hebrew;
    request->hebrewFont = findFontFile(hebrew, bold);
    request->otherFont = findFontFile(other, bold);
    std::u32string chars = decodeUtf8(doc.value("chars", std::string()));
    // Unless "includeTexts" is false, the characters of all "texts" manifests are added, so new
    // wording brings its letters into the font.
    if (doc.value("includeTexts", true)) chars += decodeUtf8(texts_);
    // The set drops repeats and sorts by code point: "banana" becomes a, b, n. The key then
    // depends on which characters occur, not on the order or number of their uses.
    std::set<char32_t> unique(chars.begin(), chars.end());
    // A line break separates lines and needs no glyph.
    unique.erase(U'\n');
    if (unique.empty()) throw Error("a font without characters");
    request->chars.assign(unique.begin(), unique.end());
    // Back to UTF-8, the encoding of JSON strings, so the characters can be part of the key.
    std::string list;
    for (char32_t c : request->chars) list += encodeUtf8(c);
    Task task;
    task.label = output + ".fnt";
    task.outputs = {output + ".png", output + ".fnt"};
    task.key = json{{"kind", "font"},          {"output", output},     {"size", request->size},
                    {"padding", request->padding}, {"hebrew", hebrew},     {"other", other},
                    {"bold", bold},             {"chars", list}};
    // The key holds the family names; the font files found for them are listed here as inputs.
    task.inputs = {request->hebrewFont, request->otherFont};
    task.weight = 5;
    task.build = [request, output](const BuildContext& ctx) {
      BitmapFontFiles files = buildBitmapFont(*request);
      writeFileAtomic(ctx.out / (output + ".png"), files.png);
      writeFileAtomic(ctx.out / (output + ".fnt"), files.fnt);
    };
    plan_.tasks.push_back(std::move(task));
  }

  // Each picture's dots drawn from the table, its after picture from its own drawing, and the
  // table itself as C++ for the screen.
  void dotPictures(const json& doc) {
    // A source that is no longer empty shows that an earlier manifest has filled it; it is set at
    // the end of this method.
    if (!plan_.dotTableSource.empty()) throw Error("a second dot table (keep the dots in one manifest)");
    const std::string folder = folderOf(doc);
    const DotManifest m = parseDotManifest(doc);
    // Number 7 gives 7.png and 7After.png. Each is an entry of its own, so a fault in one still
    // lets the other be planned.
    for (const DotPicture& p : m.pictures) {
      const std::string n = std::to_string(p.number);
      Picture dots;
      dots.name = n + ".png";
      dots.width = m.width;
      dots.height = m.height;
      dots.viewW = m.width;
      dots.viewH = m.height;
      dots.ops = dotPictureOps(m, p);
      entry([&] { addPictureTask(folder, dots, dots.name); });
      // Copied to keep the same size and view; just the name and the operations differ.
      // addPictureTask expands no templates, so both lists must hold finished operations.
      Picture after = dots;
      after.name = n + "After.png";
      after.ops = p.after;
      entry([&] { addPictureTask(folder, after, after.name); });
    }
    plan_.dotTableSource = dotTableSource(m);
  }

  // The sticker album: every picture is drawn once and cut into its four quarter stickers;
  // each page shows where its twelve pictures go, as faint outlines the stickers fill in.
  void stickerAlbum(const json& doc) {
    const std::string folder = folderOf(doc);
    const json& pageSize = doc.value("pageSize", json());
    if (!pageSize.is_array() || pageSize.size() != 2) throw Error("needs \"pageSize\": [width, height]");
    // Wrapped as an entry so that entrySize can do the checking. The default aspect of 2 accepts
    // 2000 by 1000, for example.
    json sizeProbe{{"size", pageSize}, {"aspect", doc.value("pageAspect", json(2.0))}};
    const auto [pageW, pageH] = entrySize(sizeProbe, "pageSize");
    const int side = doc.value("stickerSide", 128);
    if (side < 16 || side > 1024) throw Error("\"stickerSide\" must be 16 to 1024");
    const double fraction = doc.value("stickerFraction", 0.0);
    // A picture is two stickers wide, so a fraction below 0.25 keeps it under half the page width.
    // A missing value reads as 0 and is refused too.
    if (!(fraction > 0 && fraction < 0.25)) throw Error("\"stickerFraction\" (sticker side / page width) is needed");
    const json& places = doc.value("places", json());
    const json& pages = doc.value("pages", json());
    if (!pages.is_array() || pages.empty()) throw Error("needs \"pages\"");
    size_t pictureCount = 0;
    // "places" is one flat list for the whole album, so the pictures of all pages are counted
    // together.
    for (const json& pg : pages) pictureCount += pg.value("pictures", json::array()).size();
    if (!places.is_array() || places.size() != pictureCount)
      throw Error("\"places\" must hold one [x, y] per picture (" + std::to_string(pictureCount) + ")");
    // The same length as a fraction of the width and of the height, which makes the block square
    // in pixels. On a page of 2000 by 1000 with fraction 0.06, 0.12 of the width and 0.24 of the
    // height are both 240 pixels.
    const double blockW = 2 * fraction, blockH = 2 * fraction * pageW / pageH;
    for (size_t i = 0; i < places.size(); ++i) {
      const json& p = places[i];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        throw Error("place " + std::to_string(i + 1) + " must be [x, y]");
      const double x = p[0].get<double>(), y = p[1].get<double>();
      if (x < 0 || y < 0 || x + blockW > 1 || y + blockH > 1)
        throw Error("place " + std::to_string(i + 1) + " puts its picture off the page");
    }
    const json style = doc.value("style", json::object());
    // Counts pictures across pages. It names the stickers and finds their places.
    int number = 0;
    for (size_t pi = 0; pi < pages.size(); ++pi) {
      const json& pg = pages[pi];
      const std::string pageName = "page " + std::to_string(pi + 1);
      entry([&] {
        if (!pg.is_object() || !pg.contains("pictures") || !pg["pictures"].is_array())
          throw EntryError(pageName, "needs \"pictures\"");
        requireString(pg, "about", pageName);
        // Must run before the loop below advances number, which at this point is the index of the
        // page's first place. After a first page of twelve pictures it is 12, so the second page
        // starts at places[12] and its first sticker is number 13.
        json pageOps = pageRecipe(pg, places, number, pageW, pageH, blockW, blockH, pi, pages.size(), style);
        Picture page;
        page.name = "sticker" + std::to_string(pi + 1) + ".png";
        page.width = pageW;
        page.height = pageH;
        page.viewW = pageW;
        page.viewH = pageH;
        page.ops = std::move(pageOps);
        addPictureTask(folder, page, pageName);
        for (const json& pic : pg["pictures"]) {
          // Advanced before the attempt, so a faulty picture uses up its number and the later ones
          // keep theirs.
          ++number;
          const std::string id = std::to_string(number);
          entry([&] { stickerTasks(folder, pic, id, side, style); });
        }
      });
    }
  }

  // Plans one PNG from operations built in code, for dot pictures and album pages. A bad recipe is
  // thrown under the given label, so the caller wraps the call in entry.
  void addPictureTask(const std::string& folder, const Picture& spec, const std::string& entryLabel) {
    RecipeUse use;
    try {
      checkRecipe(spec.ops, emoji_, use);
    } catch (const Error& err) {
      throw EntryError(entryLabel, err.what());
    }
    auto p = std::make_shared<Picture>(spec);
    const std::string path = joinPath(folder, spec.name);
    Task task;
    task.label = path;
    task.outputs = {path};
    task.key = json{{"kind", "picture"}, {"picture", pictureKey(*p)}};
    task.inputs = inputsOf(use, emoji_);
    task.weight = static_cast<double>(p->width) * p->height / 1e5;
    task.build = [p, path](const BuildContext& ctx) {
      SurfacePtr s = renderPicture(*p, *ctx.emoji);
      writeFileAtomic(ctx.out / path, encodePng(s.get()));
    };
    plan_.tasks.push_back(std::move(task));
  }

  // Works in a fixed view of 256 units, whatever the sticker size. The caller must have made sure
  // that "emoji" exists, because reading a missing key of a const JSON object is undefined.
  static json stickerRecipe(const json& pic, const json& style) {
    const double v = 256;
    const std::string colour = pic.value("color", std::string("#FFE08A"));
    const std::string border = style.value("stickerBorder", std::string("#FFFFFF"));
    // The inset of 4 is half the line width of 8, so a border centred on the edge stays inside the
    // view. The emoji's box is 196 units square, from 30 to 226 across and 28 to 224 down, two
    // units above the middle.
    return json::array(
        {json{{"op", "rect"}, {"x", 4}, {"y", 4}, {"w", v - 8}, {"h", v - 8}, {"r", 40},
              {"fill", json{{"radial", {v * 0.4, v * 0.35, v * 0.75}}, {"stops", {{0, "#FFFFFF"}, {1, colour}}}}},
              {"stroke", border}, {"lineWidth", 8}},
         json{{"op", "group"},
              {"shadow", {{"dx", 0}, {"dy", 5}, {"blur", 8}, {"color", "#00000040"}}},
              {"ops", json::array({json{{"op", "emoji"}, {"code", pic["emoji"]}, {"x", 30}, {"y", 28},
                                        {"w", v - 60}, {"h", v - 60}}})}}});
  }

  // Plans a single task with four outputs, so the picture is drawn once and its quarters come from
  // the same pixels.
  void stickerTasks(const std::string& folder, const json& pic, const std::string& id, int side, const json& style) {
    if (!pic.is_object() || !pic.contains("emoji")) throw EntryError(id, "a sticker picture needs \"emoji\"");
    requireString(pic, "about", id);
    // Checked before stickerRecipe reads it; a value that is not a text would raise a JSON type
    // error there, without the sticker's number.
    if (pic.contains("color")) {
      if (!pic["color"].is_string()) throw EntryError(id, "bad colour " + pic["color"].dump());
      try {
        parseColor(pic["color"].get<std::string>());
      } catch (const Error& err) {
        throw EntryError(id, err.what());
      }
    }
    auto p = std::make_shared<Picture>();
    p->name = id;
    // Twice the sticker side, so each quarter is exactly one sticker. Side 64 draws the 256 units
    // onto 128 pixels.
    p->width = p->height = 2 * side;
    p->viewW = p->viewH = 256;
    p->ops = stickerRecipe(pic, style);
    RecipeUse use;
    try {
      checkRecipe(p->ops, emoji_, use);
    } catch (const Error& err) {
      throw EntryError(id, err.what());
    }
    // The order must match the cropping in the build function, where q % 2 picks the column and q
    // / 2 the row: q = 1 is the top right, q = 2 the bottom left.
    static const char* quarters[4] = {"UL", "UR", "DL", "DR"};
    Task task;
    task.label = joinPath(folder, id + "UL.png") + " (+3)";
    for (const char* q : quarters) task.outputs.push_back(joinPath(folder, id + q + ".png"));
    task.key = json{{"kind", "stickers"}, {"picture", pictureKey(*p)}, {"side", side}};
    task.inputs = inputsOf(use, emoji_);
    task.weight = 1.5;
    const std::vector<std::string> outputs = task.outputs;
    task.build = [p, side, outputs](const BuildContext& ctx) {
      SurfacePtr whole = renderPicture(*p, *ctx.emoji);
      for (int q = 0; q < 4; ++q) {
        SurfacePtr part = cropSurface(whole.get(), (q % 2) * side, (q / 2) * side, side, side);
        writeFileAtomic(ctx.out / outputs[static_cast<size_t>(q)], encodePng(part.get()));
      }
    };
    plan_.tasks.push_back(std::move(task));
  }

  // Builds an album page in page pixels; later operations cover earlier ones. The places are
  // fractions that stickerAlbum has checked for form, number and range, and firstNumber is the
  // zero-based index of this page's first one.
  static json pageRecipe(const json& pg, const json& places, int firstNumber, int w, int h, double blockW,
                         double blockH, size_t pageIndex, size_t pageCount, const json& style) {
    const std::string cover = pg.value("cover", std::string("#E76F51"));
    const std::string paper = pg.value("paper", std::string("#FFF8E7"));
    const std::string ink = pg.value("ink", std::string("#C9B79C"));
    const double W = w, H = h, m = H * 0.025;
    json ops = json::array();
    // Cover, two sheets of paper and the fold between them.
    ops.push_back({{"op", "rect"}, {"x", 0}, {"y", 0}, {"w", W}, {"h", H}, {"r", H * 0.05}, {"fill", cover}});
    // The sheets meet at half the width and shade towards ink in the last tenth before the fold.
    // On a page of 2000 by 1000 the margin is 25, so the left sheet covers 25 to 1000 and the
    // right one 1000 to 1975.
    ops.push_back({{"op", "rect"}, {"x", m}, {"y", m}, {"w", W / 2 - m}, {"h", H - 2 * m}, {"r", H * 0.03},
                   {"fill", json{{"linear", {m, 0, W / 2, 0}}, {"stops", {{0, paper}, {0.9, paper}, {1, ink}}}}}});
    ops.push_back({{"op", "rect"}, {"x", W / 2}, {"y", m}, {"w", W / 2 - m}, {"h", H - 2 * m}, {"r", H * 0.03},
                   {"fill", json{{"linear", {W / 2, 0, W - m, 0}}, {"stops", {{0, ink}, {0.1, paper}, {1, paper}}}}}});
    ops.push_back({{"op", "line"}, {"points", {{W / 2, m}, {W / 2, H - m}}}, {"stroke", "#00000030"},
                   {"lineWidth", H * 0.006}});
    // Little stars along the outer margins, for fun.
    const std::string starColour = pg.value("stars", std::string("#FFD166"));
    // The left stars sit at 0.16, 0.38, 0.60 and 0.82 of the height, the right ones 0.08 lower, so
    // the two columns are staggered.
    for (int i = 0; i < 4; ++i) {
      const double y = H * (0.16 + 0.22 * i);
      ops.push_back({{"op", "star"}, {"cx", W * 0.055}, {"cy", y}, {"r", H * 0.022}, {"inner", 0.5},
                     {"fill", starColour}, {"rotate", i * 17}});
      ops.push_back({{"op", "star"}, {"cx", W * 0.945}, {"cy", y + H * 0.08}, {"r", H * 0.022}, {"inner", 0.5},
                     {"fill", starColour}, {"rotate", i * 23}});
    }
    // One frame per picture with a faint shadow of the picture, so a child sees what comes where.
    const json& pictures = pg["pictures"];
    for (size_t i = 0; i < pictures.size(); ++i) {
      // Uses the album-wide index, not the one within the page.
      const json& place = places[static_cast<size_t>(firstNumber) + i];
      const double x = place[0].get<double>() * W, y = place[1].get<double>() * H;
      const double bw = blockW * W, bh = blockH * H;
      ops.push_back({{"op", "rect"}, {"x", x}, {"y", y}, {"w", bw}, {"h", bh}, {"r", bw * 0.16},
                     {"fill", "#FFFFFF90"}, {"stroke", ink}, {"lineWidth", bw * 0.02}, {"dash", {bw * 0.06, bw * 0.05}}});
      // A picture without "emoji" gets just its frame here; stickerTasks reports the fault under
      // the sticker's number. The inset of 0.14 on both sides leaves 0.72 of the frame, centred.
      if (pictures[i].is_object() && pictures[i].contains("emoji"))
        ops.push_back({{"op", "emoji"}, {"code", pictures[i]["emoji"]}, {"x", x + bw * 0.14}, {"y", y + bh * 0.14},
                       {"w", bw * 0.72}, {"h", bh * 0.72}, {"silhouette", style.value("ghost", std::string("#8A7A6540"))}});
    }
    // The page's theme at the foot of the left sheet and page dots at the foot of the right one.
    if (pg.contains("title"))
      ops.push_back({{"op", "text"}, {"text", pg["title"]}, {"x", W * 0.12}, {"y", H * 0.885}, {"w", W * 0.3},
                     {"h", H * 0.09}, {"size", H * 0.07}, {"color", cover}, {"weight", "heavy"}});
    for (size_t d = 0; d < pageCount; ++d) {
      // Centres the row on 0.69 of the width whatever the number of pages: three pages give 0.66,
      // 0.69 and 0.72. The index is converted to double first, so the offset can be negative. The
      // current page's dot is larger and takes the cover colour.
      const double cx = W * (0.69 + 0.03 * (static_cast<double>(d) - (pageCount - 1) / 2.0));
      ops.push_back({{"op", "circle"}, {"cx", cx}, {"cy", H * 0.93}, {"r", H * (d == pageIndex ? 0.016 : 0.011)},
                     {"fill", d == pageIndex ? cover : ink}});
    }
    return ops;
  }

  // Compares outputs across all manifests, since a second writer would overwrite the first one's
  // file. The map keeps the first writer, so a third is reported against that one too. It adds
  // messages directly, as it runs outside guard.
  void checkUniqueOutputs() {
    std::map<std::string, std::string> seen;
    for (const Task& t : plan_.tasks)
      for (const std::string& o : t.outputs) {
        auto [it, fresh] = seen.emplace(o, t.label);
        if (!fresh) plan_.errors.push_back(o + ": written by two entries (" + it->second + ", " + t.label + ")");
      }
  }

  fs::path dir_;
  const EmojiLibrary& emoji_;
  Plan plan_;
  Templates templates_;
  // The strings of all "texts" manifests joined together; complete only after the first pass.
  std::string texts_;
  // The manifest being handled, set by guard and put before each message from entry.
  std::string current_;
};

}  // namespace

// Faults in the manifests come back in the plan's errors, possibly next to valid tasks, so the
// caller has to look there before building. The tasks hold no reference to the temporary loader.
Plan loadPlan(const fs::path& manifestsDir, const EmojiLibrary& emoji) { return Loader(manifestsDir, emoji).load(); }

}  // namespace assetgen
