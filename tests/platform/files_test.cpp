/*
 * Tests the two folders that files are read from: AssetFolder maps app paths to files under a
 * fixed root, and StorageFolder keeps one file per key and replaces it by a rename. The tests use
 * throwaway directories on the real file system and check directory listings as well as return
 * values. Those that change the environment or the log sink, which the whole process shares, set
 * them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "nitzi-files-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The error_code overload reports a file error without throwing, which in a destructor would
    // end the program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::set<std::string> namesIn(const fs::path& dir) {
  // Names with a leading dot are included, so a forgotten temporary shows up, and the set makes
  // the order of the listing irrelevant.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(AssetFolder, AppPathsResolveInsideTheRoot) {
  const AssetFolder assets("/srv/GeneralAssets");
  // The folder's own name is dropped once and only as a whole component, so GeneralAssetsX/x stays
  // below the root. Empty and "." parts vanish, while ".." is refused even where it would stay
  // inside, as in a/.. here. The NUL needs the explicit length 3; a system call given that path
  // would stop at "a".
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"GeneralAssets/General.png", "/srv/GeneralAssets/General.png"},
      {"/GeneralAssets/fonts/a.fnt", "/srv/GeneralAssets/fonts/a.fnt"},
      {"GeneralAssets/audio//monsters/3.mp3", "/srv/GeneralAssets/audio/monsters/3.mp3"},
      {"GeneralAssets//x.png", "/srv/GeneralAssets/x.png"},
      {"series/back.png", "/srv/GeneralAssets/series/back.png"},
      {"./a/./b.xml", "/srv/GeneralAssets/a/b.xml"},
      {"/etc/passwd", "/srv/GeneralAssets/etc/passwd"},
      {"GeneralAssets/GeneralAssets/x", "/srv/GeneralAssets/GeneralAssets/x"},
      {"GeneralAssetsX/x", "/srv/GeneralAssets/GeneralAssetsX/x"},
      {"../secret", std::nullopt},
      {"GeneralAssets/../secret", std::nullopt},
      {"a/b/../../../secret", std::nullopt},
      {"a/..", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
  };
  for (const auto& [in, out] : cases) {
    auto got = assets.resolve(in);
    if (out) {
      ASSERT_TRUE(got) << in;
      EXPECT_EQ(got->string(), *out) << in;
    } else {
      EXPECT_FALSE(got) << in << " -> " << got->string();
    }
  }
}

TEST(AssetFolder, ReadsFilesAndReportsMissingOnes) {
  TempDir root;
  fs::create_directories(root.path / "audio");
  std::ofstream(root.path / "audio" / "x.mp3", std::ios::binary) << "ID3";
  fs::create_directories(root.path / "dir.png");
  const AssetFolder assets(root.path);

  EXPECT_TRUE(assets.exists("/GeneralAssets/audio/x.mp3"));
  EXPECT_EQ(assets.readText("GeneralAssets/audio//x.mp3"), "ID3");
  EXPECT_FALSE(assets.exists("GeneralAssets/audio/y.mp3"));
  EXPECT_FALSE(assets.readBytes("GeneralAssets/audio/y.mp3"));
  EXPECT_FALSE(assets.exists("GeneralAssets/dir.png"));
  EXPECT_FALSE(assets.readBytes("GeneralAssets/dir.png"));
  // This path leads back to a file that exists, yet it is refused: the ".." decides, not the place
  // it ends up at.
  EXPECT_FALSE(assets.readBytes("../" + root.path.filename().string() + "/audio/x.mp3"));
}

TEST(StorageFolder, WritesReplaceTheValueAndCreateTheFolder) {
  TempDir tmp;
  StorageFolder store(tmp.path / "not" / "yet");
  EXPECT_FALSE(store.read("barWidth"));
  EXPECT_FALSE(store.exists("barWidth"));
  ASSERT_TRUE(store.write("barWidth", bytesOf("first")));
  ASSERT_TRUE(store.write("barWidth", bytesOf("second")));
  ASSERT_TRUE(store.write("empty", {}));
  EXPECT_EQ(store.read("barWidth"), bytesOf("second"));
  // An empty value is still a value: read gives empty Bytes here, but nothing for a key that was
  // not written.
  EXPECT_EQ(store.read("empty"), Bytes{});
  EXPECT_EQ(namesIn(store.dir()), (std::set<std::string>{"barWidth", "empty"}));
}

TEST(StorageFolder, AnInterruptedWriteLeavesTheOldValue) {
  TempDir tmp;
  StorageFolder store(tmp.path);
  ASSERT_TRUE(store.write("giftsIndex", bytesOf("old")));
  // Makes the next write fail before its rename, the step that would put the new content in place.
  // The listing below shows that the failed writes leave no temporary either.
  store.failNextWriteBeforeRename();
  EXPECT_FALSE(store.write("giftsIndex", bytesOf("new")));
  EXPECT_EQ(store.read("giftsIndex"), bytesOf("old"));
  store.failNextWriteBeforeRename();
  EXPECT_FALSE(store.write("neverWritten", bytesOf("new")));
  EXPECT_FALSE(store.exists("neverWritten"));
  EXPECT_EQ(namesIn(tmp.path), std::set<std::string>{"giftsIndex"});
  // The failure is for one write only.
  EXPECT_TRUE(store.write("giftsIndex", bytesOf("new")));
  EXPECT_EQ(store.read("giftsIndex"), bytesOf("new"));
}

TEST(StorageFolder, KeysThatAreNotPlainFileNamesAreRefused) {
  TempDir tmp;
  StorageFolder store(tmp.path / "store");
  // Separators of both kinds, the two dot names, the empty name and a NUL are refused. Dots inside
  // a name are fine: a..b is one plain file name.
  for (const std::string& key : {std::string(""), std::string("/"), std::string("a/b"), std::string("..\\up"), std::string("."),
                                std::string(".."), std::string("../escape"), std::string("a\0b", 3)}) {
    EXPECT_FALSE(StorageFolder::validKey(key)) << key;
    EXPECT_FALSE(store.write(key, bytesOf("x"))) << key;
    EXPECT_FALSE(store.read(key)) << key;
  }
  // The store lies one level down, so ../escape would have landed here.
  EXPECT_FALSE(fs::exists(tmp.path / "escape"));
  for (const char* key : {"a", ".hidden", "stickersOnPage", "with space", "a..b"}) EXPECT_TRUE(StorageFolder::validKey(key)) << key;
}

TEST(StorageFolder, DefaultFolderFollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Both values are copied before the first setenv, which may make getenv's pointers stale.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(StorageFolder::defaultDir(), fs::path("/data/x/nitzi"));
  ::setenv("XDG_DATA_HOME", "relative", 1);
  ::setenv("HOME", "/home/kid", 1);
  // A relative XDG_DATA_HOME counts as unset, so the default under HOME is used.
  EXPECT_EQ(StorageFolder::defaultDir(), fs::path("/home/kid/.local/share/nitzi"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(StorageFolder::defaultDir(), fs::path("/home/kid/.local/share/nitzi"));

  // XDG_DATA_HOME is unset by now, so only an old value needs putting back. HOME was set above and
  // has to be removed if there was none.
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
  else ::unsetenv("HOME");
}

TEST(Folders, FilesAboveTheirCapAreRefusedBeforeAnythingIsRead) {
  TempDir tmp;
  std::vector<std::string> log;
  platform::setLogSink([&](const std::string& line) { log.push_back(line); });
  struct Case {
    std::string what;
    fs::path file;
    std::uintmax_t size;
    bool reads;
  };
  StorageFolder store(tmp.path / "store");
  const AssetFolder assets(tmp.path / "assets");
  fs::create_directories(store.dir());
  fs::create_directories(assets.root() / "fonts");
  const std::vector<Case> cases = {
      {"a sparse 64 GiB key", store.dir() / "barWidth", 64ull << 30, false},
      {"a key one byte over", store.dir() / "giftsIndex", StorageFolder::kMaxKeyBytes + 1, false},
      {"a key right at the cap", store.dir() / "stickersOnPage", StorageFolder::kMaxKeyBytes, true},
      {"a 32 GiB atlas index", assets.root() / "General.xml", 32ull << 30, false},
      {"an asset one byte over", assets.root() / "fonts" / "a.fnt", AssetFolder::kMaxAssetBytes + 1, false},
  };
  for (const auto& c : cases) {
    std::ofstream(c.file).close();
    // On common Linux file systems, growing an empty file this way leaves a hole, so 64 GiB takes
    // almost no disk space. Reading it in would still need all of that in memory.
    fs::resize_file(c.file, c.size);
  }
  for (const auto& c : cases) {
    log.clear();
    const std::string name = c.file.filename().string();
    // Keys are read by bare file name and assets by an app path such as GeneralAssets/fonts/a.fnt,
    // so the file's folder decides which reader runs.
    auto bytes = c.file.parent_path() == store.dir() ? store.read(name)
                                                      : assets.readBytes("GeneralAssets/" + fs::relative(c.file, assets.root()).string());
    EXPECT_EQ(bytes.has_value(), c.reads) << c.what;
    if (c.reads) {
      EXPECT_EQ(bytes->size(), c.size) << c.what;
      EXPECT_TRUE(log.empty()) << c.what;
    } else {
      ASSERT_EQ(log.size(), 1u) << c.what;
      EXPECT_NE(log[0].find("over the limit"), std::string::npos) << log[0];
    }
  }
  // The sink refers to the local log, so it has to be replaced before log goes away.
  platform::setLogSink({});
}

TEST(StorageFolder, TemporariesOfInterruptedWritesAreRemovedAtStartUp) {
  TempDir tmp;
  StorageFolder store(tmp.path);
  ASSERT_TRUE(store.write("barWidth", bytesOf("kept")));
  ASSERT_TRUE(store.write(".hidden", bytesOf("a key too")));
  // What writes cut short by a kill leave behind, and names that only look alike.
  for (const char* name : {".barWidth.tmp-a1B2c3", ".giftsIndex.tmp-XXXXXX", "..hidden.tmp-000000"})
    std::ofstream(tmp.path / name) << "half";
  // A temporary is a dot, a key, ".tmp-" and six characters; in ..hidden.tmp-000000 the key is
  // .hidden. These three lack the dot, have only three characters at the end, or have no key, and
  // the next one is a directory, so all four stay.
  for (const char* name : {"notes.tmp-abcdef", ".barWidth.tmp-abc", ".tmp-abcdef"}) std::ofstream(tmp.path / name) << "x";
  fs::create_directories(tmp.path / ".shares.tmp-abcdef");

  std::vector<std::string> log;
  platform::setLogSink([&](const std::string& line) { log.push_back(line); });
  EXPECT_EQ(store.removeStaleTemporaries(), 3);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(store.removeStaleTemporaries(), 0);
  EXPECT_EQ(log.size(), 1u) << "nothing to say the second time";
  platform::setLogSink({});
  EXPECT_EQ(namesIn(tmp.path), (std::set<std::string>{"barWidth", ".hidden", "notes.tmp-abcdef", ".barWidth.tmp-abc",
                                                      ".tmp-abcdef", ".shares.tmp-abcdef"}));
  EXPECT_EQ(store.read("barWidth"), bytesOf("kept"));
  // A folder that was not created yet has nothing to remove, which is no error.
  StorageFolder absent(tmp.path / "never");
  EXPECT_EQ(absent.removeStaleTemporaries(), 0);
}
