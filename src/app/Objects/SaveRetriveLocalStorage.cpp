#include "Objects/SaveRetriveLocalStorage.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "platform/Log.h"

namespace amf3 = platform::amf3;

// A refused key or a failed write leaves only a log line; the caller gets no sign that nothing was
// stored.
void SaveRetriveLocalStorage::write(const StoredValue& value, const std::string& key) {
  if (!platform::StorageFolder::validKey(key)) {
    platform::logLine("storage: refused key '" + key + "'");
    return;
  }
  amf3::Object object;
  object.members.emplace_back("value", value);
  if (!folder_.write(key, amf3::encode(StoredValue(std::move(object)))))
    platform::logLine("storage: could not write key '" + key + "'");
}

std::optional<StoredValue> SaveRetriveLocalStorage::read(const std::string& key) {
  if (!platform::StorageFolder::validKey(key)) {
    platform::logLine("storage: refused key '" + key + "'");
    return std::nullopt;
  }
  auto bytes = folder_.read(key);
  // A missing file is the normal first-run case, so it gives the default without a log line.
  if (!bytes) return std::nullopt;
  auto decoded = amf3::decode(*bytes);
  if (!decoded.value) {
    platform::logLine("storage: key '" + key + "' is damaged (" + decoded.error + "); reading the default");
    return std::nullopt;
  }
  // Both steps can fail on well-formed AMF3: the top value may be no object, or the object may
  // lack the member.
  const auto* object = std::get_if<amf3::Object>(&decoded.value->v);
  const StoredValue* value = object ? object->find("value") : nullptr;
  if (!value) {
    platform::logLine("storage: key '" + key + "' holds no value; reading the default");
    return std::nullopt;
  }
  return *value;
}

std::int32_t SaveRetriveLocalStorage::toInt32(double d) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  // The limits are tested before the cast because casting an out-of-range double is undefined. So
  // 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
  if (d >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (d <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(d);
}

std::int32_t SaveRetriveLocalStorage::readInt(const std::string& key, std::int32_t fallback) {
  auto value = read(key);
  if (!value) return fallback;
  if (!value->isNumber()) {
    platform::logLine("storage: key '" + key + "' is not a number; reading the default");
    return fallback;
  }
  if (const auto* i = std::get_if<std::int32_t>(&value->v)) return *i;
  return toInt32(value->number());
}

void SaveRetriveLocalStorage::writeObject(std::int32_t value, const std::string& key) { write(StoredValue(value), key); }

std::int32_t SaveRetriveLocalStorage::readObject(const std::string& key) { return readInt(key, 0); }

// The -1 also comes back for a refused key, a damaged file or a value that is not a number, not
// just for a missing file.
std::int32_t SaveRetriveLocalStorage::readObjectReturnMinusOneIfFileNotExist(const std::string& key) {
  return readInt(key, -1);
}

std::int32_t SaveRetriveLocalStorage::readObjectInRange(const std::string& key, std::int32_t low, std::int32_t high) {
  auto value = read(key);
  if (!value) return low;
  if (!value->isNumber()) {
    platform::logLine("storage: key '" + key + "' is not a number; reading " + std::to_string(low));
    return low;
  }
  const double d = value->number();
  if (d >= low && d <= high) return toInt32(d);
  const std::int32_t end = d > high ? high : low;  // NaN compares false both ways: the low end
  std::ostringstream held;
  held << d;
  platform::logLine("storage: key '" + key + "' holds " + held.str() + ", outside " + std::to_string(low) + ".." +
                    std::to_string(high) + "; reading " + std::to_string(end));
  return end;
}

void SaveRetriveLocalStorage::writeObjectNumber(double value, const std::string& key) {
  // Whole numbers in the AMF3 integer range are written as integers, like any AMF3 writer does.
  if (std::trunc(value) == value && value >= -(1 << 28) && value <= (1 << 28) - 1)
    write(StoredValue(static_cast<std::int32_t>(value)), key);
  else
    write(StoredValue(value), key);
}

double SaveRetriveLocalStorage::readObjectNumber(const std::string& key) {
  auto value = read(key);
  if (!value) return 0;
  if (!value->isNumber()) {
    platform::logLine("storage: key '" + key + "' is not a number; reading the default");
    return 0;
  }
  return value->number();
}

void SaveRetriveLocalStorage::writeObjectArray(const StoredArray& value, const std::string& key) {
  write(StoredValue(value), key);
}

StoredArray SaveRetriveLocalStorage::readObjectArray(const std::string& key) {
  auto value = read(key);
  if (!value) return {};
  // The array is moved out because `value` is this call's own copy.
  if (auto* array = std::get_if<amf3::Array>(&value->v)) return std::move(*array);
  platform::logLine("storage: key '" + key + "' is not an array; reading the default");
  return {};
}

void SaveRetriveLocalStorage::writeObjectRGB(std::uint32_t color, const std::string& key) {
  // Colours up to 0xFFFFFF fit an AMF3 integer; larger ones are kept exactly as doubles.
  if (color <= 0x0FFFFFFFu) write(StoredValue(static_cast<std::int32_t>(color)), key);
  else write(StoredValue(static_cast<double>(color)), key);
}

std::int32_t SaveRetriveLocalStorage::readObjectRGB(const std::string& key) {
  auto value = read(key);
  if (!value) return 0x123456;
  if (!value->isNumber()) {
    platform::logLine("storage: key '" + key + "' is not a colour; reading the default");
    return 0x123456;
  }
  // Colours up to 0x0FFFFFFF normally come back here; larger ones were written as doubles and take
  // the path below.
  if (const auto* i = std::get_if<std::int32_t>(&value->v)) return *i;
  double d = value->number();
  // Bounds cover the signed and unsigned 32-bit ranges together. Going through 64 bits then keeps
  // the bits: 0xFF00FF00 is stored as 4278255360 and returns as -16711936.
  if (std::isnan(d) || d < -2147483648.0 || d > 4294967295.0) return 0x123456;
  // The signed integer of the same 32 bits.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(d)));
}
