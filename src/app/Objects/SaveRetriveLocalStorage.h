#pragma once
#include <cstdint>
#include <string>

#include "platform/Amf3.h"
#include "platform/Files.h"

using StoredArray = platform::amf3::Array;
using StoredValue = platform::amf3::Value;

// Key-value storage on the device: one file per key, each one AMF3 object whose only member
// `value` holds the stored value. Writes are atomic; a damaged file reads as the operation's
// default with one log line and never affects another key.
class SaveRetriveLocalStorage {
 public:
  explicit SaveRetriveLocalStorage(platform::StorageFolder& folder) : folder_(folder) {}

  void writeObject(std::int32_t value, const std::string& key);
  std::int32_t readObject(const std::string& key);
  std::int32_t readObjectReturnMinusOneIfFileNotExist(const std::string& key);
  // A stored count, stage or score, held to what the game can reach: a value below `low` or
  // above `high` (NaN as below, 1e300 as above) reads as that end, with one log line. A
  // missing or damaged key reads as `low`.
  std::int32_t readObjectInRange(const std::string& key, std::int32_t low, std::int32_t high);
  void writeObjectNumber(double value, const std::string& key);
  double readObjectNumber(const std::string& key);
  void writeObjectArray(const StoredArray& value, const std::string& key);
  StoredArray readObjectArray(const std::string& key);
  void writeObjectRGB(std::uint32_t color, const std::string& key);
  std::int32_t readObjectRGB(const std::string& key);

  // A stored number as a 32-bit integer: truncated toward zero, saturated, NaN as 0.
  static std::int32_t toInt32(double d);

 private:
  void write(const StoredValue& value, const std::string& key);
  // The stored `value`, or nothing when the key is missing or its file is damaged.
  std::optional<StoredValue> read(const std::string& key);
  std::int32_t readInt(const std::string& key, std::int32_t fallback);

  platform::StorageFolder& folder_;
};
