/*
 * Checks SaveRetriveLocalStorage, which keeps each key as an AMF3 file of its own in a folder and
 * reads it back as an integer, real, colour or array. Tests write through the service and read
 * back through it, or go round it with raw bytes to pin the format and to plant damaged files. A
 * log sink set by the fixture collects lines, since some reads must log and others must stay
 * silent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "Objects/SaveRetriveLocalStorage.h"
#include "platform/Log.h"

namespace fs = std::filesystem;
namespace amf3 = platform::amf3;

class Storage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nitzi-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, as the seed and test name can give the same
    // path again. The folder is not created here: one test checks that reading does not create it.
    fs::remove_all(dir_);
    folder_ = std::make_unique<platform::StorageFolder>(dir_);
    rt_ = std::make_unique<SaveRetriveLocalStorage>(*folder_);
    // The sink holds `this`, so TearDown() must remove it before the fixture is destroyed.
    platform::setLogSink([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    platform::setLogSink(nullptr);
    fs::remove_all(dir_);
  }
  // Creates the folder itself, since it may be called before the service has written anything.
  void writeRaw(const std::string& key, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / key, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
  }
  // A missing file yields an empty vector, because the stream then has nothing to read.
  std::vector<std::uint8_t> readRaw(const std::string& key) {
    std::ifstream in(dir_ / key, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
  std::unique_ptr<platform::StorageFolder> folder_;
  std::unique_ptr<SaveRetriveLocalStorage> rt_;
  std::vector<std::string> log_;
};

TEST_F(Storage, MissingKeysReadTheirDefaults) {
  EXPECT_EQ(rt_->readObject("volumeFirstTime"), 0);
  EXPECT_EQ(rt_->readObjectReturnMinusOneIfFileNotExist("saveGameMatching"), -1);
  EXPECT_EQ(rt_->readObjectNumber("barWidth"), 0);
  EXPECT_TRUE(rt_->readObjectArray("donePuzzles").dense.empty());
  EXPECT_EQ(rt_->readObjectRGB("rgbBack"), 0x123456);
  EXPECT_FALSE(fs::exists(dir_)) << "reading must not touch the folder";
  EXPECT_TRUE(log_.empty());
}

// The stored value is an object with one member, "value". Text lengths are written as twice the
// length plus one, so its five letters give 5 * 2 + 1 = 11, the 0x0B before them. The last 01 is
// an empty name that ends the members.
TEST_F(Storage, TheIntegerOneHasItsExactBytes) {
  rt_->writeObject(1, "volumeFirstTime");
  EXPECT_EQ(readRaw("volumeFirstTime"),
            (std::vector<std::uint8_t>{0x0A, 0x0B, 0x01, 0x0B, 0x76, 0x61, 0x6C, 0x75, 0x65, 0x04, 0x01, 0x01}));
  EXPECT_EQ(rt_->readObject("volumeFirstTime"), 1);
}

TEST_F(Storage, ValuesRoundTripAcrossKinds) {
  rt_->writeObjectNumber(2.7, "barWidth");
  EXPECT_EQ(rt_->readObject("barWidth"), 2);
  EXPECT_DOUBLE_EQ(rt_->readObjectNumber("barWidth"), 2.7);
  rt_->writeObjectNumber(3.0, "giftsIndex");  // written as a real, read as an integer
  EXPECT_EQ(rt_->readObject("giftsIndex"), 3);
  EXPECT_DOUBLE_EQ(rt_->readObjectNumber("giftsIndex"), 3.0);
  // The second write must replace the first, not add to it.
  rt_->writeObject(4, "stickerBookPage");
  rt_->writeObject(5, "stickerBookPage");
  EXPECT_EQ(rt_->readObject("stickerBookPage"), 5);
  rt_->writeObjectRGB(0xFFEEDD, "rgbBack");
  EXPECT_EQ(rt_->readObjectRGB("rgbBack"), 0xFFEEDD);
  // Above the signed range, so it reads back as the same 32 bits with a negative value, -16777215.
  rt_->writeObjectRGB(0xFF000001u, "rgbBack");
  EXPECT_EQ(rt_->readObjectRGB("rgbBack"), static_cast<std::int32_t>(0xFF000001u));

  // Nested arrays mixing text, reals and integers must come back equal, in structure as well as in
  // values.
  StoredArray placed;
  for (int i = 0; i < 3; ++i) {
    StoredArray entry;
    entry.dense = {StoredValue("st1_" + std::to_string(i)), StoredValue(120.5 + i), StoredValue(std::int32_t{33})};
    placed.dense.emplace_back(entry);
  }
  rt_->writeObjectArray(placed, "stickersOnPage");
  EXPECT_EQ(rt_->readObjectArray("stickersOnPage"), placed);
}

// Reading a real as an integer cuts towards zero, so -2.9 gives -2 and not -3. Values beyond 32
// bits stop at the nearest end, which avoids a conversion that C++ leaves undefined.
TEST_F(Storage, StoredRealsSaturateAndNaNReadsZero) {
  struct Case {
    double stored;
    std::int32_t read;
  } cases[] = {{-2.9, -2},
               {1e12, std::numeric_limits<std::int32_t>::max()},
               {-1e12, std::numeric_limits<std::int32_t>::min()},
               {std::numeric_limits<double>::quiet_NaN(), 0},
               {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()}};
  for (const auto& c : cases) {
    rt_->writeObjectNumber(c.stored, "k");
    EXPECT_EQ(rt_->readObject("k"), c.read) << c.stored;
  }
}

// A value outside 0 to 999 reads as the nearer end and logs one line: 1000 gives 999, -1 gives 0.
// NaN has no nearer end and gives 0, also with a line. A missing key or a dropped fraction (7.9 to
// 7) logs nothing.
TEST_F(Storage, CountsReadIntoTheirRangeWithALineForAnyOutside) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::optional<double> stored;  // none: the key is missing
    std::int32_t read;
    std::size_t lines;
  } cases[] = {
      {"missing", std::nullopt, 0, 0},
      {"in range", 7, 7, 0},
      {"the top end", 999, 999, 0},
      {"a fraction in range", 7.9, 7, 0},
      {"one past the top", 1000, 999, 1},
      {"the largest integer", 2147483647, 999, 1},
      {"1e300", 1e300, 999, 1},
      {"infinity", inf, 999, 1},
      {"minus one", -1, 0, 1},
      {"minus infinity", -inf, 0, 1},
      {"NaN", nan, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    // Removes the previous row's file; otherwise the "missing" case would depend on its place in
    // the table.
    fs::remove_all(dir_);
    if (c.stored) rt_->writeObjectNumber(*c.stored, "findOneImageNoCopyStage");
    rt_->writeObject(42, "A2048TopScore");
    EXPECT_EQ(rt_->readObjectInRange("findOneImageNoCopyStage", 0, 999), c.read);
    ASSERT_EQ(log_.size(), c.lines);
    if (c.lines) {
      EXPECT_NE(log_[0].find("'findOneImageNoCopyStage'"), std::string::npos) << log_[0];
      EXPECT_NE(log_[0].find("reading " + std::to_string(c.read)), std::string::npos) << log_[0];
    }
    EXPECT_EQ(rt_->readObject("A2048TopScore"), 42) << "another key is untouched";
  }
  // A range that leaves out zero: a missing key reads as its low end.
  EXPECT_EQ(rt_->readObjectInRange("nothingStored", 1, 8), 1);
  // An array is no number, so it falls back to the low end just as a missing key does.
  rt_->writeObjectArray({}, "anArray");
  EXPECT_EQ(rt_->readObjectInRange("anArray", 1, 8), 1);
}

TEST_F(Storage, DamagedOrForeignFilesReadTheDefaultWithoutHarmingOtherKeys) {
  // A healthy neighbour, read again at the end to show that damage in one file stays there.
  rt_->writeObject(7, "theLetterEnglish");
  // The truncated entry announces five letters (0x0B) but holds one. The last entry is well
  // formed, yet its only member has another name, so there is nothing to read as the value.
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {},                                                  // empty
      {0x0A, 0x0B, 0x01, 0x0B, 0x76},                      // truncated
      {0x06, 0x05, 0x61, 0x62},                            // a text, not an object
      {0x0A, 0x0B, 0x01, 0x07, 0x6F, 0x74, 0x68, 0x04, 0x01, 0x01},  // no "value" member
  };
  for (const auto& bytes : damaged) {
    writeRaw("saveGameShadows", bytes);
    // Cleared for each file, so the log check below concerns this file alone. Damage is logged,
    // unlike a key that was never written.
    log_.clear();
    EXPECT_EQ(rt_->readObjectReturnMinusOneIfFileNotExist("saveGameShadows"), -1);
    EXPECT_TRUE(rt_->readObjectArray("saveGameShadows").dense.empty());
    EXPECT_EQ(rt_->readObjectRGB("saveGameShadows"), 0x123456);
    EXPECT_FALSE(log_.empty());
  }
  rt_->writeObjectArray({}, "donePuzzles");
  EXPECT_EQ(rt_->readObject("donePuzzles"), 0);  // an array is not a number
  EXPECT_EQ(rt_->readObject("theLetterEnglish"), 7);
}

// Keys become file names, so one with a separator or a parent step could reach outside the folder.
// Writing such a key does nothing and reading it gives the default.
TEST_F(Storage, KeysThatAreNotPlainNamesAreRefused) {
  for (const char* key : {"../escape", "a/b", "", ".."}) {
    rt_->writeObject(1, key);
    EXPECT_EQ(rt_->readObject(key), 0) << key;
  }
  // Looks where "../escape" would have landed, beside the storage folder.
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape"));
}
