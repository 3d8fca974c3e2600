#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Files.h"

namespace platform::amf3 {

struct Value;
using ValuePtr = std::shared_ptr<Value>;

struct Undefined {
  bool operator==(const Undefined&) const = default;
};
struct Null {
  bool operator==(const Null&) const = default;
};

// An AMF3 array: a dense part and an associative (named) part.
struct Array {
  std::vector<Value> dense;
  std::vector<std::pair<std::string, Value>> named;
  bool operator==(const Array&) const;
};

// An anonymous dynamic object: members in their written order.
struct Object {
  std::vector<std::pair<std::string, Value>> members;
  const Value* find(const std::string& name) const;
  bool operator==(const Object&) const;
};

struct Value {
  // Integers within the 29-bit signed range are written as AMF3 integers, other numbers as doubles.
  std::variant<Undefined, Null, bool, std::int32_t, double, std::string, Array, Object> v;

  Value() : v(Undefined{}) {}
  Value(Null n) : v(n) {}
  Value(bool b) : v(b) {}
  Value(std::int32_t i) : v(i) {}
  Value(double d) : v(d) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(Array a) : v(std::move(a)) {}
  Value(Object o) : v(std::move(o)) {}

  bool isNumber() const { return std::holds_alternative<std::int32_t>(v) || std::holds_alternative<double>(v); }
  // The number as a double (0 when not a number).
  double number() const;
  bool operator==(const Value& o) const { return v == o.v; }
};

std::string toDebugString(const Value& value);

Bytes encode(const Value& value);

struct DecodeResult {
  std::optional<Value> value;
  std::string error;  // set when value is empty
  std::size_t consumed = 0;  // bytes of the value read; what follows it is left alone
};

// Bounded: every length is checked against the bytes left before anything is allocated,
// nesting depth is capped, references are bounds-checked, and unsupported markers are refused.
DecodeResult decode(const std::uint8_t* data, std::size_t size);
inline DecodeResult decode(const Bytes& bytes) { return decode(bytes.data(), bytes.size()); }

}  // namespace platform::amf3
