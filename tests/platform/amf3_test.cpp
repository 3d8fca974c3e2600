/*
 * Checks the AMF3 encoder and decoder against each other and against bytes written out by hand.
 * Value trees make the round trip through encode and decode, while byte tables cover the forms
 * other writers use and damaged input, for which decode must return an error text and no value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Amf3.h"

using namespace platform;
using namespace platform::amf3;

namespace {

Value stored(Value v) { return Object{{{"value", std::move(v)}}}; }

// Names repeat from the 22nd entry on: k = 21 gives st0_0 again, as k = 0 did. So albumList(60)
// holds equal strings and albumList(4) holds none.
Value albumList(int entries) {
  Array list;
  for (int k = 0; k < entries; ++k) {
    list.dense.push_back(Array{{Value("st" + std::to_string(k % 7) + "_" + std::to_string(k % 3)), Value(120.5 + k), Value(33 + k)}, {}});
  }
  return stored(std::move(list));
}

// Falls back to a default Value when decoding fails, so the caller's comparison goes on without
// reading an empty optional.
Value decoded(const Bytes& bytes) {
  auto r = decode(bytes);
  EXPECT_TRUE(r.value) << r.error;
  return r.value ? *r.value : Value();
}

}  // namespace

TEST(Amf3, StoredIntegerHasTheExactBytesAndReadsBack) {
  // 0x0A opens an object, 0x0B says its traits are inline, dynamic and without sealed members, and
  // 0x01 is the empty class name. The second 0x0B is a string length, 5 << 1 | 1, for "value".
  // 0x04 0x01 is the integer 1, and the last 0x01 is an empty name that ends the members.
  const Bytes golden{0x0A, 0x0B, 0x01, 0x0B, 0x76, 0x61, 0x6C, 0x75, 0x65, 0x04, 0x01, 0x01};
  EXPECT_EQ(encode(stored(1)), golden);

  Bytes withTail = golden;
  withTail.push_back(0xFF);  // one value is read; what follows is not its business
  auto r = decode(withTail);
  ASSERT_TRUE(r.value) << r.error;
  EXPECT_EQ(r.consumed, golden.size());
  const Value* v = std::get<Object>(r.value->v).find("value");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(*v, Value(1));
}

TEST(Amf3, NestedValuesRoundTrip) {
  EXPECT_EQ(decoded(encode(albumList(60))), albumList(60));

  // Equal strings serve as keys and as values, and inner and mixed appear twice below, so reuse
  // must not alter the tree.
  Array mixed;
  mixed.dense = {Value(), Value(Null{}), Value(true), Value(false), Value(""), Value("שלום"), Value(-0.5), Value(1e300),
                 Value(std::numeric_limits<double>::infinity()), Value("שלום"), Value(Array{})};
  mixed.named = {{"k", Value(3)}, {"שלום", Value("שלום")}};
  Object inner{{{"a", Value(1)}, {"value", Value("value")}, {"a2", Value(Object{})}}};
  Value tree = stored(Array{{Value(mixed), Value(inner), Value(inner), Value(mixed)}, {}});
  EXPECT_EQ(decoded(encode(tree)), tree) << toDebugString(decoded(encode(tree)));
}

TEST(Amf3, IntegersOutsideTwentyNineBitsBecomeDoubles) {
  struct Case {
    std::int32_t value;
    Bytes bytes;  // empty: only the marker is checked
  };
  // Each byte carries seven bits and a top bit meaning that more follow, but a fourth byte carries
  // eight: 128 is 1 * 128 + 0, so 0x81 0x00. Negative numbers are taken modulo 2^29, which makes
  // -1 all ones. 2^28 is one past the range and becomes a double with exponent 0x41B - 1023 = 28.
  const std::vector<Case> cases = {
      {0, {0x04, 0x00}},
      {127, {0x04, 0x7F}},
      {128, {0x04, 0x81, 0x00}},
      {16384, {0x04, 0x81, 0x80, 0x00}},
      {-1, {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
      {(1 << 28) - 1, {0x04, 0xBF, 0xFF, 0xFF, 0xFF}},
      {-(1 << 28), {0x04, 0xC0, 0x80, 0x80, 0x00}},
      {1 << 28, {0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0}},
      {-(1 << 28) - 1, {}},
      {std::numeric_limits<std::int32_t>::max(), {}},
      {std::numeric_limits<std::int32_t>::min(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Bytes bytes = encode(Value(c.value));
    const bool small = c.value >= -(1 << 28) && c.value < (1 << 28);
    EXPECT_EQ(bytes[0], small ? 0x04 : 0x05);
    if (!c.bytes.empty()) {
      EXPECT_EQ(bytes, c.bytes);
    }
    Value back = decoded(bytes);
    EXPECT_EQ(back.number(), static_cast<double>(c.value));
    EXPECT_EQ(std::holds_alternative<std::int32_t>(back.v), small);
  }
}

TEST(Amf3, ReadsReferencesAndTraitsOfOtherWriters) {
  struct Case {
    const char* what;
    Bytes bytes;
    Value expected;
  };
  auto obj = [](std::vector<std::pair<std::string, Value>> m) { return Value(Object{std::move(m)}); };
  auto arr = [](std::vector<Value> d) { return Value(Array{std::move(d), {}}); };
  // The low bit of a length is 1 for inline data and 0 for a reference, whose index is the rest.
  // The empty name 0x01 takes no place in the string table, so "hi" has index 0. The outer array
  // is object 0, so 0x09 0x02 names object 1, the inner array. 0x13 means inline traits with one
  // sealed member, 0x1B adds dynamic members, and 0x0A 0x01 reuses traits 0.
  const std::vector<Case> cases = {
      {"string reference", {0x09, 0x05, 0x01, 0x06, 0x05, 'h', 'i', 0x06, 0x00}, arr({"hi", "hi"})},
      {"object reference", {0x09, 0x05, 0x01, 0x09, 0x03, 0x01, 0x06, 0x03, 'x', 0x09, 0x02}, arr({arr({"x"}), arr({"x"})})},
      {"sealed member, then traits reference",
       {0x09, 0x05, 0x01, 0x0A, 0x13, 0x01, 0x03, 'a', 0x04, 0x05, 0x0A, 0x01, 0x04, 0x07},
       arr({obj({{"a", 5}}), obj({{"a", 7}})})},
      {"sealed and dynamic members", {0x0A, 0x1B, 0x01, 0x03, 'a', 0x04, 0x01, 0x03, 'b', 0x04, 0x02, 0x01}, obj({{"a", 1}, {"b", 2}})},
      {"named class", {0x0A, 0x13, 0x05, 'P', 't', 0x03, 'a', 0x04, 0x05}, obj({{"a", 5}})},
      {"member name by reference", {0x09, 0x05, 0x01, 0x06, 0x03, 'k', 0x0A, 0x0B, 0x01, 0x00, 0x03, 0x01}, arr({"k", obj({{"k", true}})})},
  };
  for (const auto& c : cases) {
    auto r = decode(c.bytes);
    ASSERT_TRUE(r.value) << c.what << ": " << r.error;
    EXPECT_EQ(*r.value, c.expected) << c.what << ": " << toDebugString(*r.value);
  }
}

TEST(Amf3, DamagedInputIsAnErrorNeverACrash) {
  // Several counts claim far more than the input holds: FF FF FF FF as a length is 2^28 - 1, so
  // memory cannot be reserved on the count's word alone.
  std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", {}},
      {"truncated integer", {0x04, 0x80, 0x80}},
      {"huge string length", {0x06, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
      {"huge array length", {0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
      {"huge sealed count", {0x0A, 0xFF, 0xFF, 0xFF, 0xF3, 0x01}},
      {"bad string reference", {0x06, 0x02}},
      {"bad object reference", {0x09, 0x00}},
      {"cyclic reference", {0x09, 0x03, 0x01, 0x09, 0x00}},
      {"bad traits reference", {0x0A, 0x05}},
      {"externalizable object", {0x0A, 0x07, 0x01}},
      {"unknown marker", {0x12}},
  };
  for (std::uint8_t m : {0x07, 0x08, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11}) {
    cases.push_back({"unsupported marker " + std::to_string(m), {m, 0x01, 0x01, 0x01}});
  }
  Bytes deep;
  for (int k = 0; k < 100; ++k) deep.insert(deep.end(), {0x09, 0x03, 0x01});
  deep.push_back(0x01);
  cases.push_back({"deep nesting", deep});
  // Each array holds two references to the one before: a few hundred bytes naming 2^40 values.
  Bytes bomb{0x09, 0x51, 0x01, 0x09, 0x05, 0x01, 0x01, 0x01};
  // The outer array is object 0 and the first pair object 1, so reference k names the pair just
  // before. k << 1 reaches at most 78, which still fits in one byte.
  for (std::uint32_t k = 1; k < 40; ++k) {
    bomb.insert(bomb.end(), {0x09, 0x05, 0x01, 0x09, static_cast<std::uint8_t>(k << 1), 0x09, static_cast<std::uint8_t>(k << 1)});
  }
  cases.push_back({"reference bomb", bomb});

  const Bytes valid = encode(albumList(4));
  // n stops short of the full size, so each cut loses at least the last byte.
  for (std::size_t n = 0; n < valid.size(); ++n) cases.push_back({"cut at " + std::to_string(n), Bytes(valid.begin(), valid.begin() + n)});

  const auto start = std::chrono::steady_clock::now();
  for (const auto& [what, bytes] : cases) {
    auto r = decode(bytes);
    EXPECT_FALSE(r.value) << what << " decoded to " << toDebugString(*r.value);
    EXPECT_FALSE(r.error.empty()) << what;
  }
  // The time limit catches a decoder that copies out what each reference names.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  // Nesting within the cap still reads.
  Bytes fine;
  for (int k = 0; k < 60; ++k) fine.insert(fine.end(), {0x09, 0x03, 0x01});
  fine.push_back(0x01);
  EXPECT_TRUE(decode(fine).value) << decode(fine).error;
}
