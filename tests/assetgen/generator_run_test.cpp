// Runs the generator on small manifest sets in a temporary folder: incremental and repeatable
// output, and clear refusals of bad manifests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "assetgen/Generator.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so it serves for PNG data as well as for text. A file that cannot be opened
// gives an empty string, not an error.
std::string textOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
// Replaces a file that already exists. The stream is a temporary, closed at the end of the
// statement, so the whole text is in the file before the next run reads it.
void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Gives each test its own folder with manifests, output and emoji side by side. Tests write
// manifests, call run(), then look at the output folder and at log_; they may change options_
// between runs.
class GeneratorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's folders.
    root_ = fs::temp_directory_path() /
            ("assetgen-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left behind, since a leftover
    // output would spoil the counts of rebuilt files.
    fs::remove_all(root_);
    // A stand-in Twemoji folder: one smiley.
    write(root_ / "emoji/1f600.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 36 36\">"
          "<circle cx=\"18\" cy=\"18\" r=\"17\" fill=\"#FFCC4D\"/><circle cx=\"12\" cy=\"14\" r=\"3\"/>"
          "<circle cx=\"24\" cy=\"14\" r=\"3\"/></svg>");
    // The folder's name matters: the tests of bad manifests look for messages that contain
    // "assets/" and the path below it.
    options_.manifests = root_ / "assets";
    options_.out = root_ / "out";
    options_.twemoji = root_ / "emoji";
    options_.jobs = 4;
  }
  void TearDown() override { fs::remove_all(root_); }

  // Empties the log first, so log_ holds the messages of the latest run only. The result is the
  // generator's exit status, 0 for success and 1 for the refusals tested below.
  int run(assetgen::RunSummary* summary = nullptr) {
    log_.str("");
    return assetgen::run(options_, log_, summary);
  }

  // Every file of the output (stamps included) with its bytes and time of last change.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot() const {
    // Keyed by the path relative to the output folder. The directory iterator throws when that
    // folder does not exist, so a successful run has to come first.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& e : fs::recursive_directory_iterator(options_.out))
      if (e.is_regular_file())
        files[fs::relative(e.path(), options_.out).string()] = {textOf(e.path()), fs::last_write_time(e.path())};
    return files;
  }

  // A set that passes every check, with at least one manifest for each way of making an output:
  // atlas, single pictures, synthesised and spoken sounds, and font.
  void writeSmallSet() {
    write(options_.manifests / "voice.json", R"({"kind": "voice", "voice": {"voice": "he+f4", "pitch": 60}})");
    write(options_.manifests / "texts/t.json", R"({"kind": "texts", "texts": ["שלום"]})");
    // "$c" stands for a parameter of the template. The "dot" entry of the sheet uses the template
    // without giving c, so the default red applies.
    write(options_.manifests / "templates.json", R"({"kind": "templates", "templates": {
      "dot": {"defaults": {"c": "#FF0000"}, "ops": [{"op": "circle", "cx": 8, "cy": 8, "r": 6, "fill": "$c"}]}}})");
    // "spin" is one entry that becomes three pictures: a count of 3 with 2 digits gives spin00,
    // spin01 and spin02.
    write(options_.manifests / "sheet.json", R"({"kind": "atlas", "output": "sheet", "entries": [
      {"name": "smile", "about": "a smiley", "size": [64, 64], "aspect": 1, "draw": {"emoji": "1f600", "margin": 0.05}},
      {"name": "dot", "about": "a red dot", "size": [16, 16], "draw": [{"op": "use", "template": "dot"}]},
      {"name": "label", "about": "a word", "size": [120, 40], "draw": [{"op": "text", "text": "שלום 12", "x": 0, "y": 0, "w": 120, "h": 40, "size": 30, "color": "#FFFFFF"}]},
      {"name": "spin", "about": "a spinning bar", "size": [20, 20], "frames": {"count": 3, "digits": 2, "animate": {"rotate": [0, 180]}},
       "draw": [{"op": "rect", "x": 2, "y": 8, "w": 16, "h": 4, "fill": "#00FF00"}]}]})");
    // Picture names carry their extension, so one folder can mix JPEG and PNG. The colour #0000FF
    // must occur only in blue.png, because the rebuild test replaces its first occurrence and
    // expects that one file to change.
    write(options_.manifests / "pics.json", R"({"kind": "pictures", "folder": "pics", "entries": [
      {"name": "back.jpg", "about": "a gradient", "size": [40, 30], "quality": 80,
       "draw": [{"op": "fill", "paint": {"linear": [0, 0, 0, 30], "stops": [[0, "#336699"], [1, "#FFFFFF"]]}}]},
      {"name": "blue.png", "about": "a blue card", "size": [30, 20], "draw": [{"op": "rect", "x": 0, "y": 0, "w": 30, "h": 20, "r": 5, "fill": "#0000FF"}]}]})");
    write(options_.manifests / "sounds.json", R"({"kind": "sounds", "folder": "audio", "entries": [
      {"name": "beep", "about": "a short beep", "synth": {"notes": [{"at": 0, "dur": 0.1, "tone": "A5", "wave": "sine"}]}}]})");
    // "ding" is synthesised and "hi" is spoken; a spoken clip has to bring its phonemes, or the
    // manifest is refused.
    write(options_.manifests / "builtin.json", R"({"kind": "builtin", "entries": [
      {"name": "ding", "about": "two notes", "synth": {"notes": [{"at": 0, "dur": 0.1, "tone": "C6"}, {"at": 0.05, "dur": 0.1, "tone": "E6", "wave": "pluck"}]}},
      {"name": "hi", "about": "hello", "say": "שלום", "phonemes": "[[Sal'om]]"}]})");
    write(options_.manifests / "font.json", R"({"kind": "font", "output": "fonts/small", "size": 24, "chars": "0123456789AB"})");
  }

  fs::path root_;
  assetgen::Options options_;
  std::ostringstream log_;
};

}  // namespace

// Three runs on one folder: a full build, a repeat that must touch nothing, and a run after one
// edit. The comparisons use times as well as bytes, since rewriting a file with equal bytes would
// otherwise go unnoticed.
TEST_F(GeneratorRun, SecondRunRewritesNothingAndAChangeRebuildsOnlyItsOutput) {
  writeSmallSet();
  // Lies outside the output folder, so snapshot() does not see it and its time is compared
  // separately.
  options_.builtinSource = root_ / "gen/Builtin.cpp";
  assetgen::RunSummary first;
  ASSERT_EQ(run(&first), 0) << log_.str();
  // Nothing exists yet, so every output has to count as rebuilt.
  EXPECT_EQ(first.rebuilt, first.outputs);
  EXPECT_TRUE(first.sourceWritten);
  EXPECT_NE(log_.str().find("] sheet.png"), std::string::npos) << log_.str();
  for (const char* f : {"sheet.png", "sheet.xml", "pics/back.jpg", "pics/blue.png", "audio/beep.mp3", ".builtin/ding.mp3",
                        ".builtin/hi.mp3", "fonts/small.png", "fonts/small.fnt"})
    EXPECT_TRUE(fs::is_regular_file(options_.out / f)) << f;
  const std::string xml = textOf(options_.out / "sheet.xml");
  for (const char* n : {"\"spin00\"", "\"spin01\"", "\"spin02\"", "\"smile\"", "\"dot\"", "\"label\""})
    EXPECT_NE(xml.find(n), std::string::npos) << n;
  const std::string source = textOf(options_.builtinSource);
  EXPECT_NE(source.find("{\"ding\", kClip0"), std::string::npos);
  EXPECT_NE(source.find("{\"hi\", kClip1"), std::string::npos);

  const auto before = snapshot();
  const auto sourceTime = fs::last_write_time(options_.builtinSource);
  // Lets the clock move on, so that a file rewritten by the second run gets a later time. Without
  // the pause, a coarse time stamp could come out equal and hide the rewrite.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  assetgen::RunSummary second;
  ASSERT_EQ(run(&second), 0) << log_.str();
  EXPECT_EQ(second.rebuilt, 0);
  EXPECT_FALSE(second.sourceWritten);
  // Covers the stamps too: a run with nothing to do must not even refresh its own records.
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(fs::last_write_time(options_.builtinSource), sourceTime);

  // Change one picture's colour: only its file is rewritten.
  std::string pics = textOf(options_.manifests / "pics.json");
  pics.replace(pics.find("#0000FF"), 7, "#00AAFF");
  write(options_.manifests / "pics.json", pics);
  assetgen::RunSummary third;
  ASSERT_EQ(run(&third), 0) << log_.str();
  EXPECT_EQ(third.rebuilt, 1);
  const auto after = snapshot();
  for (const auto& [name, file] : before) {
    // The picture's stamp is named after its path with the slash turned into "~". Only the start
    // of the name is compared, so whatever follows it in the stamp's name does not matter.
    if (name == "pics/blue.png" || name.rfind(".stamps/pics~blue.png", 0) == 0) {
      EXPECT_NE(after.at(name).first, file.first) << name;
    } else {
      // Equal bytes and equal time. at() throws if the third run removed a file, which also fails
      // the test.
      EXPECT_EQ(after.at(name), file) << name;
    }
  }
}

// The second run starts without stamps and with another number of jobs, so equal bytes show that
// the output depends neither on the earlier run nor on how the work is divided.
TEST_F(GeneratorRun, SameInputsGiveTheSameBytesAndLeftoversAreCleared) {
  writeSmallSet();
  ASSERT_EQ(run(), 0) << log_.str();
  const auto first = snapshot();
  // An interrupted run leaves a temporary file behind; a missing output is rebuilt from scratch.
  write(options_.out / "pics/.blue.png.999-0.assetgen-tmp", "half");
  // Without stamps no output can be taken as up to date, so even the files still in place are made
  // again.
  fs::remove_all(options_.out / ".stamps");
  fs::remove(options_.out / "sheet.png");
  // The first run used the fixture's 4 jobs.
  options_.jobs = 1;
  assetgen::RunSummary again;
  ASSERT_EQ(run(&again), 0) << log_.str();
  EXPECT_EQ(again.rebuilt, again.outputs);
  const auto second = snapshot();
  // The first snapshot was taken before the temporary file was planted, so one leftover would make
  // the second larger. Equal sizes also rule out extra files that the loop over the first snapshot
  // would not visit.
  ASSERT_EQ(second.size(), first.size());
  // Only the bytes are compared, as the times differ after a rebuild.
  for (const auto& [name, file] : first) EXPECT_EQ(second.at(name).first, file.first) << name << " differs";
  EXPECT_FALSE(fs::exists(options_.out / "pics/.blue.png.999-0.assetgen-tmp"));
}

TEST_F(GeneratorRun, BadManifestsStopWithTheManifestAndEntryNamed) {
  // One faulty manifest: a label for the trace, the entry, and a piece of the message it must
  // cause.
  struct Case {
    const char* what;
    const char* entry;  // the faulty entry, in a manifest that also has a good one
    const char* expect;
  };
  // The expected texts are fragments, so wording after them may change; the one for the young
  // animal stops partway through the list of known names. In the aspect case, 290 wide at 145:134
  // would need a height of 268, so 200 is refused.
  const Case cases[] = {
      {"missing emoji", R"({"name": "ghost", "about": "x", "size": [32, 32], "draw": {"emoji": "1f47b"}})",
       "unknown emoji 1f47b"},
      {"bad colour", R"({"name": "ghost", "about": "x", "size": [32, 32], "draw": [{"op": "fill", "paint": "#12345"}]})",
       "bad colour \"#12345\""},
      {"colour that is no colour",
       R"({"name": "ghost", "about": "x", "size": [32, 32], "draw": [{"op": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "red"}]})",
       "bad colour \"red\""},
      {"zero size", R"({"name": "ghost", "about": "x", "size": [0, 32], "draw": []})", "impossible size 0x32"},
      {"oversized", R"({"name": "ghost", "about": "x", "size": [5000, 32], "draw": []})", "impossible size 5000x32"},
      {"size against aspect", R"({"name": "ghost", "about": "x", "size": [290, 200], "aspect": "145:134", "draw": []})",
       "impossible size 290x200 for aspect"},
      {"unknown operation", R"({"name": "ghost", "about": "x", "size": [32, 32], "draw": [{"op": "blob"}]})",
       "unknown operation"},
      {"no description", R"({"name": "ghost", "size": [32, 32], "draw": []})", "needs \"about\""},
      {"young animal without a drawing",
       R"({"name": "ghost", "about": "x", "size": [32, 32], "draw": [{"op": "young", "animal": "calf_2", "x": 0, "y": 0, "w": 32, "h": 32}]})",
       "no young animal \"calf_2\" (bunny, calf"},
      {"outline without a line",
       R"({"name": "ghost", "about": "x", "size": [32, 32], "draw": [{"op": "group", "outline": {"fill": "#FFFFFF"}, "ops": []}]})",
       "missing \"stroke\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both folders are emptied for each case, so no earlier fault is reported again and the ok.png
    // looked for below could only come from this run.
    fs::remove_all(options_.manifests);
    fs::remove_all(options_.out);
    write(options_.manifests / "ui/bad.json",
          std::string(R"({"kind": "atlas", "output": "bad", "entries": [)") +
              R"({"name": "fine", "about": "ok", "size": [8, 8], "draw": []}, )" + c.entry + "]}");
    // Valid on its own and in a separate file. That its picture is not written shows that all
    // manifests are checked before the first output is made.
    write(options_.manifests / "good.json", R"({"kind": "pictures", "entries": [
      {"name": "ok.png", "about": "ok", "size": [8, 8], "draw": []}]})");
    EXPECT_EQ(run(), 1);
    const std::string log = log_.str();
    EXPECT_NE(log.find("assets/ui/bad.json: entry \"ghost\": "), std::string::npos) << log;
    EXPECT_NE(log.find(c.expect), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(options_.out / "ok.png")) << "nothing is written while a manifest is bad";
  }
  // A sound that names no way to make it, and a manifest that is not JSON.
  fs::remove_all(options_.manifests);
  // Two faulty entries in one file and a broken file beside it: a single run must report all
  // three, so checking does not stop at the first fault.
  write(options_.manifests / "s.json", R"({"kind": "sounds", "folder": "audio", "entries": [
    {"name": "quiet", "about": "x", "say": "שלום"},
    {"name": "odd", "about": "x", "synth": {"notes": [{"at": 0, "dur": 0.1, "tone": "H9"}]}}]})");
  // Cut off after the colon. No entry can be named here, so only the file's name is expected in
  // the message.
  write(options_.manifests / "broken.json", "{\"kind\": ");
  EXPECT_EQ(run(), 1);
  EXPECT_NE(log_.str().find("assets/s.json: entry \"quiet\": a spoken clip needs \"phonemes\""), std::string::npos)
      << log_.str();
  EXPECT_NE(log_.str().find("assets/s.json: entry \"odd\": bad tone \"H9\""), std::string::npos) << log_.str();
  EXPECT_NE(log_.str().find("assets/broken.json: "), std::string::npos) << log_.str();
}

// A scene cut into pieces: each piece is its own picture, the board shows each place in the
// place colour at the piece's top-left, and the source carries the table of those top-lefts.
TEST_F(GeneratorRun, ACutSceneGivesEachPieceItsPlaceOnTheBoardAndInTheTable) {
  options_.builtinSource = root_ / "gen/Builtin.cpp";
  // "at" is a fraction of the board, "size" is in pixels. On this 100 by 50 board part1 starts at
  // 10,10 and covers up to 29,29; part2 starts at 65,25 and covers up to 74,34. The pixels probed
  // below follow from these numbers.
  write(options_.manifests / "cut.json", R"({"kind": "atlas", "output": "cut", "padding": 0, "entries": [
    {"name": "board", "about": "a white board", "size": [100, 50], "draw": [{"op": "fill", "paint": "#FFFFFF"}],
     "cut": {"prefix": "part", "place": "#000000", "pieces": [
       {"at": [0.1, 0.2], "size": [20, 20], "about": "a red square", "draw": [{"op": "rect", "x": 0, "y": 0, "w": 20, "h": 20, "fill": "#FF0000"}]},
       {"at": [0.65, 0.5], "size": [10, 10], "about": "a blue dot", "draw": [{"op": "circle", "cx": 5, "cy": 5, "r": 5, "fill": "#0000FF"}]}]}}]})");
  ASSERT_EQ(run(), 0) << log_.str();
  const std::string xml = textOf(options_.out / "cut.xml");
  for (const char* n : {"\"board\"", "\"part1\"", "\"part2\""}) EXPECT_NE(xml.find(n), std::string::npos) << n;
  const std::string png = textOf(options_.out / "cut.png");
  // The picture is read twice: decoded here for its raw pixels, and loaded as an atlas below to
  // learn where the board lies within the sheet.
  auto sheet = engine::Texture::decode(std::vector<std::uint8_t>(png.begin(), png.end()));
  ASSERT_TRUE(sheet);
  auto board = engine::TextureAtlas::fromXml(engine::Texture::fromBytes(std::vector<std::uint8_t>(png.begin(), png.end())),
                                             xml);
  ASSERT_TRUE(board);
  const auto region = board->getTexture("board")->region();
  // Takes board coordinates and adds the board's corner in the sheet, since the packing decides
  // where it goes. The mask drops the alpha byte. The colours tested are black and white, which
  // read the same in any channel order.
  auto at = [&](int x, int y) {
    return sheet->pixels[static_cast<std::size_t>((region.y + y) * sheet->width + region.x + x)] & 0xFFFFFF;
  };
  EXPECT_EQ(at(11, 11), 0x000000u) << "inside part1's place";
  EXPECT_EQ(at(9, 9), 0xFFFFFFu) << "just outside it";
  EXPECT_EQ(at(70, 30), 0x000000u) << "the middle of part2's place";
  const std::string source = textOf(options_.builtinSource);
  // The table's key is the atlas output and the entry's name, joined by a slash.
  EXPECT_NE(source.find(R"({"cut/board",)"), std::string::npos) << source.substr(source.find("kTables"));
  // The table is JSON inside a C++ string literal, which is why the quotes appear escaped in the
  // source. It keeps the fractions of the manifest and not pixel positions.
  EXPECT_NE(source.find(R"([[\"part1\",0.1,0.2],[\"part2\",0.65,0.5]])"), std::string::npos)
      << source.substr(source.find("kTables"));

  // A piece that leaves its board is refused, by name.
  std::string cut = textOf(options_.manifests / "cut.json");
  // At 0.95 the piece would start at x 95 and, being 10 wide, end at 105 on a board of 100.
  cut.replace(cut.find("[0.65, 0.5]"), 11, "[0.95, 0.5]");
  write(options_.manifests / "cut.json", cut);
  EXPECT_EQ(run(), 1);
  // The message names the piece by its generated name, part2, and not the board entry that
  // contains it.
  EXPECT_NE(log_.str().find("entry \"part2\": impossible place: the piece leaves its board"), std::string::npos)
      << log_.str();
}
