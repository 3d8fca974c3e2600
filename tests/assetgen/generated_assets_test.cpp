// Checks the asset folder the build generated from assets/: what the shell asks for is there,
// at the sizes the manifests give, and loads with the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "asset_files.h"
#include "assetgen/BitmapFont.h"
#include "assetgen/Generator.h"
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

// Walks the manifest tree to any depth and keeps the documents whose top-level "kind" matches. A
// file without "kind" reads as "" and is passed over. A file that is not valid JSON makes parse
// throw, which fails the calling test whatever kind it asked for. The result follows the directory
// iterator, whose order is unspecified, so callers must not rely on it.
std::vector<json> manifestsOfKind(const std::string& kind) {
  std::vector<json> out;
  for (const auto& e : fs::recursive_directory_iterator(kManifests))
    if (e.path().extension() == ".json") {
      json doc = json::parse(textOf(e.path()));
      if (doc.value("kind", "") == kind) out.push_back(doc);
    }
  return out;
}

// Loads the sheet and its XML, which share one path without extension; output may include a
// folder, as in "stickerBook/greenBox". Returns null when the PNG does not decode, so callers
// assert on the result before they use it.
std::shared_ptr<engine::TextureAtlas> loadAtlas(const std::string& output) {
  auto texture = engine::Texture::fromBytes(bytesOf(kAssets / (output + ".png")));
  if (!texture) return nullptr;
  return engine::TextureAtlas::fromXml(texture, textOf(kAssets / (output + ".xml")));
}

// One expected picture: its path relative to kAssets, with the extension, and its size in pixels.
struct Picture {
  std::string path;
  int width, height;
};

// Each picture decodes at its size.
void expectSizes(const std::vector<Picture>& pictures) {
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.path);
    auto image = engine::Texture::decode(bytesOf(kAssets / p.path));
    // ASSERT returns from this helper only. A picture that does not decode ends the checks of the
    // ones after it in the list, while the calling test is marked failed and carries on.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, p.width);
    EXPECT_EQ(image->height, p.height);
  }
}

// The names the shell's screens ask of each atlas.
const std::vector<std::pair<std::string, std::vector<std::string>>> kShellAtlases = {
    {"General", {"home", "parentButton", "tittle", "left", "right", "backAge", "selectedAge", "age1", "age2", "age3",
                 "age4", "age5", "backButton", "stickerBook", "barBack", "bar", "barBackLines", "giftBox",
                 "particle", "emtyTexture"}},
    {"atlas1", {"paint", "colors", "sort", "shapes", "relax", "AnimalsSlide", "Animals", "Lotto", "shadow", "matching"}},
    {"atlas2", {"connectTheDots", "fixImage", "findNitzi", "imagination", "changer", "counting", "numbers", "letters",
                "find"}},
    {"atlas3", {"Story", "monsters", "findOneImageNoCopy", "classic", "series", "engish", "matrix", "words", "puzzle"}},
    {"atlas4", {"2048", "slidePuzzle", "hanoi", "colorBlind", "stereogram", "pegSolitare"}},
    {"atlas5", {"ludo", "snakesNleaders", "4InArow", "ticTacToe", "airHocky", "FindSameParentKid", "emotions",
                "gettingReady"}},
    {"stickerBook/stickersBook", {"title", "colorPalleteButton", "back", "next", "closePallete"}},
    {"stickerBook/greenBox", {"boxShadow", "backBox", "frontBox", "topBox"}},
    {"stickerBook/blueBox", {"boxShadow", "backBox", "frontBox", "topBox"}},
    {"stickerBook/orangeBox", {"boxShadow", "backBox", "frontBox", "topBox"}},
    {"ParentsScreen/parents", {"title", "ButtonShare"}},
    {"stereogram/atlas", {"instructions", "but1", "but2", "but3", "but4", "but5", "but6", "but7", "but8", "but9"}},
    {"relax/atlas", {"outGreen", "outPurple", "outBlue", "outYellow", "outOrange", "outRed", "outPink", "greenBubble",
                     "purpleBubble", "blueBubble", "yellowBubble", "orangeBubble", "redBubble", "pinkBubble",
                     "pnadaHead ", "pandaHand"}},
};

}  // namespace

// Works in two directions. The first loop compares every atlas manifest with the files built from
// it, so the folder holds what the manifests say. The second compares the atlases with the names
// the screens ask for, so the manifests hold what the shell needs.
TEST(GeneratedAssets, EveryAtlasLoadsAndHoldsExactlyItsManifestsPictures) {
  // Outputs that some manifest makes. The second loop uses it to tell a current atlas from a stale
  // one that still lies in the asset folder and would load just as well.
  std::set<std::string> seen;
  for (const json& m : manifestsOfKind("atlas")) {
    const std::string output = m["output"];
    SCOPED_TRACE(output);
    seen.insert(output);
    auto atlas = loadAtlas(output);
    ASSERT_TRUE(atlas) << "atlas does not load";
    std::vector<std::string> expected;
    std::map<std::string, std::pair<int, int>> sizes;
    for (const json& e : m["entries"]) {
      expected.push_back(e["name"]);
      sizes[e["name"]] = {e["size"][0], e["size"][1]};
      // A scene cut into pieces adds one picture per piece.
      if (!e.contains("cut")) continue;
      // Piece names count from 1 in manifest order: with the default prefix, the first two pieces
      // are part1 and part2. Moving a piece within the manifest therefore renames it.
      int k = 0;
      for (const json& piece : e["cut"]["pieces"]) {
        const std::string name = e["cut"].value("prefix", std::string("part")) + std::to_string(++k);
        expected.push_back(name);
        sizes[name] = {piece["size"][0], piece["size"][1]};
      }
    }
    // The vectors are compared whole, element by element, so the order has to match, and a missing
    // picture, an extra one and a name listed twice all show up.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(atlas->getNames(), expected);

    // The root size is that of the whole sheet; the width and height of a texture taken from the
    // atlas are those of its own region.
    const int sheetW = atlas->texture()->rootWidth(), sheetH = atlas->texture()->rootHeight();
    EXPECT_LE(sheetW, 4096);
    EXPECT_LE(sheetH, 4096);
    // Each picture at its manifest size, inside the sheet, and clear of its neighbours by the padding.
    std::vector<engine::Rectangle> regions;
    for (const std::string& name : expected) {
      auto t = atlas->getTexture(name);
      ASSERT_TRUE(t) << name;
      EXPECT_EQ(t->width(), sizes[name].first) << name;
      EXPECT_EQ(t->height(), sizes[name].second) << name;
      const engine::Rectangle r = t->region();
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.width, sheetW);
      EXPECT_LE(r.y + r.height, sheetH);
      // The list holds only the pictures already visited, and the current one joins it after this
      // loop. So each pair is compared once and no picture is compared with itself.
      for (const engine::Rectangle& o : regions) {
        // Two pictures are apart when a gap of at least 2 pixels separates them along one axis;
        // the other axis may overlap. Beside a picture at x 0 that is 64 wide, the next one in the
        // same rows may start at x 66, but not at 65.
        const bool apart = r.x >= o.x + o.width + 2 || o.x >= r.x + r.width + 2 || r.y >= o.y + o.height + 2 ||
                           o.y >= r.y + r.height + 2;
        EXPECT_TRUE(apart) << name << " touches another picture";
      }
      regions.push_back(r);
    }
    // Names are written sorted.
    pugi::xml_document doc;
    // The XML is parsed again here because getNames has just matched a sorted list and so says
    // nothing about the order in the file. The order wanted is that of std::string, by bytes:
    // capitals come before small letters, and "part10" before "part2".
    ASSERT_TRUE(doc.load_string(textOf(kAssets / (output + ".xml")).c_str()));
    std::vector<std::string> written;
    for (auto sub : doc.child("TextureAtlas").children("SubTexture")) written.push_back(sub.attribute("name").value());
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
  }
  for (const auto& [output, names] : kShellAtlases) {
    SCOPED_TRACE(output);
    // An expectation and not an assertion, so a missing manifest is reported and the atlas is
    // still tried.
    EXPECT_TRUE(seen.count(output)) << "no manifest makes this atlas";
    auto atlas = loadAtlas(output);
    ASSERT_TRUE(atlas);
    for (const std::string& n : names) EXPECT_TRUE(atlas->getTexture(n)) << n;
  }
}

TEST(GeneratedAssets, ShellPicturesExistAtTheirSizes) {
  std::vector<Picture> pictures = {
      {"stickerBook/colorPallete.png", 1600, 534}, {"ParentsScreen/backGround.png", 2048, 1536},
      {"mascot/nitzi.png", 500, 600},              {"houseAds/banner.png", 1280, 200},
      {"houseAds/native.png", 1200, 300},          {"houseAds/interstitial.png", 1536, 2048},
      {"houseAds/interstitial_land.png", 2048, 1536}};
  // Together with the seven above, the loops make 252 pictures: 5 sticker sheets and 60 stickers
  // of four quarters each, from 1UL to 60DR.
  for (int p = 1; p <= 5; ++p) pictures.push_back({"stickerBook/sticker" + std::to_string(p) + ".png", 1945, 973});
  for (int n = 1; n <= 60; ++n)
    for (const char* q : {"UL", "UR", "DL", "DR"})
      pictures.push_back({"stickerBook/" + std::to_string(n) + q + ".png", 128, 128});
  expectSizes(pictures);
  // The parents' background is drawn without blending: it must be opaque.
  auto bg = engine::Texture::fromBytes(bytesOf(kAssets / "ParentsScreen/backGround.png"));
  ASSERT_TRUE(bg);
  EXPECT_TRUE(bg->isOpaque());
  // A sticker's four quarters are cut from one picture: each has something on it.
  for (const char* q : {"UL", "UR", "DL", "DR"}) {
    // Sticker 13 stands for all sixty here; the others are checked for size only.
    auto image = engine::Texture::decode(bytesOf(kAssets / (std::string("stickerBook/13") + q + ".png")));
    ASSERT_TRUE(image);
    // Row 64, column 64 of a picture 128 pixels wide, which is index 8256. The index is the middle
    // only at the 128 by 128 size expected above. The top byte of a pixel is its alpha, so 255
    // means fully opaque.
    const std::uint32_t centre = image->pixels[static_cast<size_t>(64 * 128 + 64)];
    EXPECT_EQ(centre >> 24, 255u) << q;
  }
}

TEST(GeneratedAssets, FontHasEveryCharacterTheShellShows) {
  // The path without extension, shared by the font's picture and its .fnt file. The extensions are
  // appended to the string, since operator/ on a path would start a new component.
  const fs::path base = kAssets / "fonts/fontAnswersAndNumbersAssistant100";
  auto texture = engine::Texture::fromBytes(bytesOf(base.string() + ".png"));
  ASSERT_TRUE(texture);
  std::string error;
  auto font = engine::BitmapFont::fromXml(texture, textOf(base.string() + ".fnt"), &error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->size(), 100);

  // Decoded to one char32_t per character, so the glyph loop below steps through characters and
  // not through UTF-8 bytes. Characters that occur in several texts are simply looked up again.
  std::u32string needed = assetgen::decodeUtf8(
      "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,!?:-'\"()/+=%");
  for (char32_t c = 0x05D0; c <= 0x05EA; ++c) needed += c;  // the 27 letters, final forms included
  // A std::function, because a lambda held in auto cannot call itself. It descends through arrays
  // and objects to the strings; iterating a json object gives its values, so keys add no
  // characters, and neither do numbers, booleans or null.
  std::function<void(const json&)> collect = [&](const json& v) {
    if (v.is_string()) {
      needed += assetgen::decodeUtf8(v.get<std::string>());
    } else if (v.is_array() || v.is_object()) {
      for (const json& c : v) collect(c);
    }
  };
  for (const json& m : manifestsOfKind("texts")) collect(m["texts"]);
  for (char32_t c : needed) {
    const engine::BitmapChar* ch = font->getChar(c);
    ASSERT_TRUE(ch) << "no glyph for U+" << std::hex << static_cast<unsigned>(c);
    // A space must have an entry, as text contains it, but it may come without a picture because
    // nothing is drawn for it.
    if (c != U' ') {
      EXPECT_TRUE(ch->texture) << "empty glyph for U+" << std::hex << static_cast<unsigned>(c);
    }
  }
  // A menu title lays out on one line within its box at a shrunk size.
  auto layout = font->arrangeChars(300, 60, "אבחון עיוורון צבעים", engine::BitmapFont::NativeSize,
                                   engine::HAlign::Center, engine::VAlign::Top, true);
  // The box is 60 high and the text starts from the native size of 100, so it has to shrink. One
  // line together with a size under 100 shows that it was made to fit by scaling and not by
  // wrapping.
  EXPECT_EQ(layout.lines, 1);
  EXPECT_LT(layout.fontSize, 100);
}

TEST(GeneratedAssets, EverySoundOfTheShellExistsAndTheBuiltInSourceListsThemAll) {
  const json shell = json::parse(textOf(kManifests / "texts/shell.json"));
  // Accepts an MPEG frame sync, which is eleven set bits, or an ID3 tag. For a file that starts FF
  // FB, FB & E0 gives E0 and it passes. The size test must stay first: it guards the indexing, and
  // it turns down a missing file, which bytesOf reads as empty.
  auto isMp3 = [](const std::vector<std::uint8_t>& b) {
    return b.size() > 1000 && ((b[0] == 0xFF && (b[1] & 0xE0) == 0xE0) || (b[0] == 'I' && b[1] == 'D' && b[2] == '3'));
  };
  for (const json& name : shell["sounds"]["files"]) {
    SCOPED_TRACE(name.get<std::string>());
    EXPECT_TRUE(isMp3(bytesOf(kAssets / "audio" / (name.get<std::string>() + ".mp3"))));
  }
  std::vector<std::pair<std::string, std::string>> clips;
  for (const json& name : shell["sounds"]["builtin"]) {
    const fs::path p = kAssets / ".builtin" / (name.get<std::string>() + ".mp3");
    SCOPED_TRACE(p.string());
    EXPECT_TRUE(isMp3(bytesOf(p)));
    // Built-in clips are not asset files: the sound service looks for files of these names.
    // The one exception is the jingle, which the spelling game plays as a file: the same clip.
    const fs::path file = kAssets / "audio" / (name.get<std::string>() + ".mp3");
    // For the jingle the two files must match byte for byte, so changing how one of them is made
    // means changing the other too.
    if (name == "endLevel") {
      EXPECT_EQ(bytesOf(file), bytesOf(p));
    }
    else EXPECT_FALSE(fs::exists(file));
    clips.emplace_back(name, textOf(p));
  }
  // Pairs sort by name first, so the source is made from the same order however the manifest lists
  // the clips.
  std::sort(clips.begin(), clips.end());
  // Builds the source text in memory from the clips just read. It is only searched here, neither
  // written nor compiled.
  const std::string source = assetgen::builtinSource(clips);
  EXPECT_NE(source.find("#include \"BuiltinMedia.h\""), std::string::npos);
  for (const auto& [name, bytes] : clips) {
    // The quote that closes the name is part of the pattern, so a name that merely begins another
    // one does not match the longer name's row.
    const std::string row = "{\"" + name + "\", kClip";
    // First and last match at the same place means the row occurs at most once. Both searches give
    // npos when the row is absent and would still agree, which is why the next check is needed.
    EXPECT_EQ(source.find(row), source.rfind(row)) << name;
    EXPECT_NE(source.find(row), std::string::npos) << name;
  }
}

// The viewer's pictures ship in the asset folder, so they show on a machine that was never
// online. Each is a random-dot stereogram: along every row a dot repeats one strip further
// on, except where the hidden shape stands out, whose dots repeat a little sooner.
TEST(GeneratedAssets, TheStereogramPicturesAreSmallStereogramsInTheAssetFolder) {
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    const fs::path file = kAssets / "stereogram" / (std::to_string(n) + ".png");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_LT(fs::file_size(file), 1024u * 1024u) << "well under the web loader's 8 MiB";
    auto decoded = engine::Texture::decode(bytesOf(file));
    ASSERT_TRUE(decoded);
    const int w = decoded->width, h = decoded->height;
    EXPECT_NEAR(static_cast<double>(w) / h, 62.0 / 47.0, 0.005);
    // The share of sampled pixel pairs, shift columns apart in one row, that have equal colours.
    // It takes every third row and every second column, and x + shift < w keeps the partner in the
    // same row. In a picture no wider than the shift nothing is counted, and 0 / 0 gives a NaN
    // that fails the comparisons below.
    auto repeats = [&](int shift) {
      long same = 0, all = 0;
      for (int y = 0; y < h; y += 3)
        for (int x = 0; x + shift < w; x += 2, ++all)
          same += decoded->pixels[static_cast<std::size_t>(y * w + x)] ==
                  decoded->pixels[static_cast<std::size_t>(y * w + x + shift)];
      return static_cast<double>(same) / static_cast<double>(all);
    };
    // 154 is the strip the background repeats by and 132 the shorter repeat of the hidden shape.
    // 143 lies halfway between them, where neither repeats, so it measures how often two dots
    // agree by chance.
    const double background = repeats(154), shape = repeats(132), neither = repeats(143);
    EXPECT_GT(background, 0.6);
    // Measured against the chance level, because random dots match fairly often at any distance; a
    // fixed threshold would depend on the number of colours.
    EXPECT_GT(shape, neither + 0.04) << "a shape stands out";
    EXPECT_LT(shape, background);
  }
}

TEST(GeneratedAssets, ThinkingGamesFindEveryPictureAndSoundTheyName) {
  // The names that follow no pattern are listed here and the loops below add the numbered ones.
  // Those loops address the atlases by position, 0 to 3, so a new row belongs at the end.
  std::vector<std::pair<std::string, std::vector<std::string>>> atlases = {
      {"series/atlas",
       {"locomotive", "frontWheelLocomotive", "frontWheelLocomotiveCOnnector", "bigtWheelLocomotiveConnector", "car",
        "carWheel", "backOptions"}},
      {"sort/atlas", {"placHoldr", "placHoldrStart"}},
      {"Matrix/matrixPlaces", {}},
      {"monsters1", {"trumpet", "puddle"}},
  };
  for (int n = 1; n <= 9; ++n) atlases[0].second.push_back("shape" + std::to_string(n));
  // Not a plain range: after 13 comes 16, and 14 and 15 are not asked for.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}) atlases[0].second.push_back(std::to_string(n));
  // Adds the 24 names from a1 to d6.
  for (char letter : std::string("abcd"))
    for (char digit : std::string("123456")) atlases[1].second.push_back(std::string(1, letter) + digit);
  for (int n = 1; n <= 6; ++n) atlases[2].second.push_back("place" + std::to_string(n));
  for (int n = 1; n <= 21; ++n) atlases[3].second.push_back(std::to_string(n));
  for (const auto& [output, names] : atlases) {
    SCOPED_TRACE(output);
    auto atlas = loadAtlas(output);
    ASSERT_TRUE(atlas);
    for (const std::string& n : names) EXPECT_TRUE(atlas->getTexture(n)) << n;
  }
  // Each puzzle: its picture at the screen's 1.75 : 1 and choices at the empty cell's shape.
  for (int n = 1; n <= 23; ++n) {
    SCOPED_TRACE("matrix" + std::to_string(n));
    auto atlas = loadAtlas("Matrix/matrix" + std::to_string(n));
    ASSERT_TRUE(atlas);
    auto picture = atlas->getTexture(std::to_string(n));
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->width() / picture->height(), 1.750427, 0.01);
    // The empty cell spans 0.726 to 0.935 of the picture's width and 0.628 to 0.908 of its height.
    // At 1.750427 : 1 that is 0.209 * 1.750427 / 0.28, about 1.307, so a choice drawn at that
    // shape fills the cell without being stretched.
    const double cellAspect = (0.935 - 0.726) * picture->width() / ((0.908 - 0.628) * picture->height());
    for (const std::string& name : atlas->getNames()) {
      // The picture is named after its puzzle's number; whatever else the atlas holds is taken for
      // a choice.
      if (name == std::to_string(n)) continue;
      auto choice = atlas->getTexture(name);
      EXPECT_NEAR(choice->width() / choice->height(), cellAspect, 0.01) << name;
    }
  }

  std::vector<Picture> pictures = {{"series/back.png", 2048, 1036},
                                   {"monsters/D1backGround.png", 2048, 875},
                                   {"orderTheStory/storyFrame.png", 453, 453},
                                   {"orderTheStory/checkOrder.png", 400, 200}};
  // The number of cards in each of the 13 stories, in order. The sixth has 5, so its files run
  // from 6.001.png to 6.005.png.
  const int cards[] = {3, 3, 3, 3, 3, 5, 4, 4, 3, 3, 3, 5, 4};
  for (int s = 1; s <= 13; ++s)
    for (int k = 1; k <= cards[s - 1]; ++k)
      pictures.push_back({"orderTheStory/" + std::to_string(s) + ".00" + std::to_string(k) + ".png", 400, 400});
  // The cards add up to 46, beside the 4 pictures listed first. Changing the card counts means
  // changing this sum as well.
  EXPECT_EQ(pictures.size(), 4u + 46u);
  expectSizes(pictures);

  // Spoken instructions, and 21 monster sounds that all differ.
  for (const char* name : {"sort", "matrix", "logicStory", "monsters"})
    EXPECT_GT(bytesOf(kAssets / "audio" / (std::string(name) + ".mp3")).size(), 1000u) << name;
  // Holds whole file contents, so two sounds with identical bytes collapse into one and the count
  // at the end falls below 21.
  std::set<std::vector<std::uint8_t>> sounds;
  for (int n = 1; n <= 21; ++n) {
    auto bytes = bytesOf(kAssets / "audio/monsters" / (std::to_string(n) + ".mp3"));
    EXPECT_GT(bytes.size(), 1000u) << n;
    sounds.insert(bytes);
  }
  EXPECT_EQ(sounds.size(), 21u);
}

TEST(GeneratedAssets, BoardGamesFindEveryPictureAndSoundTheyName) {
  // As with the thinking games, the loops below extend rows 0 and 2 by position, so the order of
  // the rows matters.
  std::vector<std::pair<std::string, std::vector<std::string>>> atlases = {
      {"tictactoe",
       {"place", "frameVertical", "frameHorizontal", "xWins", "circleWins", "turnx", "turncircle", "successHorizontal",
        "successVertical", "successSlashLeft", "sucessSlashRight", "firstPlace", "secondPlace"}},
      {"connect4", {"back1", "player1-i", "player2-i", "player1-win", "player2-win"}},
      {"snakesNLeaders", {"backColor", "backGround", "kidSelectPlayer", "parentSelectPlayer", "diceBase"}},
  };
  // Three drawings of each mark: x1 to x3 and circle1 to circle3.
  for (int n = 1; n <= 3; ++n)
    for (const char* mark : {"x", "circle"}) atlases[0].second.push_back(mark + std::to_string(n));
  for (int n = 1; n <= 5; ++n) atlases[2].second.push_back("p" + std::to_string(n));
  for (int n = 1; n <= 6; ++n) atlases[2].second.push_back("dice" + std::to_string(n));
  for (const auto& [output, names] : atlases) {
    SCOPED_TRACE(output);
    auto atlas = loadAtlas(output);
    ASSERT_TRUE(atlas);
    for (const std::string& n : names) EXPECT_TRUE(atlas->getTexture(n)) << n;
  }
  // The board is drawn at least at the size it takes on a 1280-wide stage.
  auto board = loadAtlas("snakesNLeaders")->getTexture("backGround");
  // At this proportion a board 1280 wide is about 638 high.
  EXPECT_GE(board->width(), 1280);
  EXPECT_NEAR(board->width() / board->height(), 2.0055679287, 0.01);
  for (const char* name : {"climbUp", "snakeDown", "winGame"})
    EXPECT_GT(bytesOf(kAssets / "audio" / (std::string(name) + ".mp3")).size(), 1000u) << name;
}
