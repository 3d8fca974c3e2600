/*
 * Converts a Value tree to AMF3 bytes and back, and prints one as text for debugging. The Writer
 * walks the tree through overloaded write methods and keeps a table of texts, so a repeated text
 * becomes a short reference. The Reader descends by marker and rebuilds tables of texts, complex
 * values and traits in the order they appear, because references are positions in those tables.
 * Reader errors are thrown as DecodeError and turned into an error message by decode, so both
 * tables and budgets last for one call only.
 */
#include "platform/Amf3.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/Log.h"

namespace platform::amf3 {

namespace {

// The type byte before each value. The Writer uses only the simple values, strings, arrays and
// objects; the other known markers are listed so that the Reader can refuse them by name.
enum Marker : std::uint8_t {
  kUndefined = 0x00,
  kNull = 0x01,
  kFalse = 0x02,
  kTrue = 0x03,
  kInteger = 0x04,
  kDouble = 0x05,
  kString = 0x06,
  kXmlDoc = 0x07,
  kDate = 0x08,
  kArray = 0x09,
  kObject = 0x0A,
  kXml = 0x0B,
  kByteArray = 0x0C,
  kVectorInt = 0x0D,
  kVectorUint = 0x0E,
  kVectorDouble = 0x0F,
  kVectorObject = 0x10,
  kDictionary = 0x11,
};

// The range of a signed 29-bit integer, -268435456 to 268435455, which is what the integer marker
// can carry.
constexpr std::int32_t kIntMin = -(1 << 28);
constexpr std::int32_t kIntMax = (1 << 28) - 1;
constexpr std::uint32_t kU29Max = (1u << 29) - 1;

// ---------------------------------------------------------------------------------------------
// Writer

class Writer {
 public:
  Bytes out;

  void value(const Value& v) {
    // The overload is chosen by the type the variant holds, so a new alternative in Value needs
    // its own write method.
    std::visit([this](const auto& x) { write(x); }, v.v);
  }

 private:
  // Repeated texts are written as references, as AMF3 writers do; the empty text never is.
  std::unordered_map<std::string, std::uint32_t> strings_;

  // Writes 7 bits per byte, highest first, with the top bit meaning that more follows; a fourth
  // byte carries 8 full bits. For example, 300 becomes 0x82 0x2C. The mask cuts a negative integer
  // to its low 29 bits, so -1 becomes four bytes of 0xFF.
  void u29(std::uint32_t n) {
    n &= kU29Max;
    if (n < 0x80) {
      out.push_back(static_cast<std::uint8_t>(n));
    } else if (n < 0x4000) {
      out.push_back(static_cast<std::uint8_t>((n >> 7) | 0x80));
      out.push_back(static_cast<std::uint8_t>(n & 0x7F));
    } else if (n < 0x200000) {
      out.push_back(static_cast<std::uint8_t>((n >> 14) | 0x80));
      out.push_back(static_cast<std::uint8_t>(((n >> 7) & 0x7F) | 0x80));
      out.push_back(static_cast<std::uint8_t>(n & 0x7F));
    } else {
      out.push_back(static_cast<std::uint8_t>((n >> 22) | 0x80));
      out.push_back(static_cast<std::uint8_t>(((n >> 15) & 0x7F) | 0x80));
      out.push_back(static_cast<std::uint8_t>(((n >> 8) & 0x7F) | 0x80));
      out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    }
  }

  // A text without its marker (member names, array keys, class names, string values).
  void text(const std::string& s) {
    // The byte 0x01 is an inline text of length 0.
    if (s.empty()) {
      out.push_back(0x01);
      return;
    }
    if (auto it = strings_.find(s); it != strings_.end()) {
      // The low bit tells the two forms apart: 0 marks a table index, 1 an inline length. An
      // inline "abc" starts with 7, from 3 * 2 + 1, and repeating the first text of the output
      // takes the single byte 0.
      u29(it->second << 1);
      return;
    }
    // The length shares its 29 bits with the flag, so a longer one would be cut by the mask in u29
    // and the reader would lose its place.
    if (s.size() > (kU29Max >> 1)) {
      logLine("amf3: text of " + std::to_string(s.size()) + " bytes is too long to write; writing it empty");
      out.push_back(0x01);
      return;
    }
    // The index is the number of texts stored before. It must match the Reader's table, which also
    // takes each non-empty inline text in order of appearance.
    strings_.emplace(s, static_cast<std::uint32_t>(strings_.size()));
    u29((static_cast<std::uint32_t>(s.size()) << 1) | 1);
    out.insert(out.end(), s.begin(), s.end());
  }

  void write(const Undefined&) { out.push_back(kUndefined); }
  void write(const Null&) { out.push_back(kNull); }
  void write(bool b) { out.push_back(b ? kTrue : kFalse); }
  void write(std::int32_t i) {
    if (i < kIntMin || i > kIntMax) {
      // Every 32-bit integer is exact as a double, so the number is kept, but it decodes as a
      // double.
      write(static_cast<double>(i));
      return;
    }
    out.push_back(kInteger);
    u29(static_cast<std::uint32_t>(i));
  }
  void write(double d) {
    out.push_back(kDouble);
    auto bits = std::bit_cast<std::uint64_t>(d);
    // The bytes go out highest first, whatever the byte order of the machine; 1.0 starts with 0x3F
    // 0xF0.
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  void write(const std::string& s) {
    out.push_back(kString);
    text(s);
  }
  void write(const Array& a) {
    out.push_back(kArray);
    if (a.dense.size() > (kU29Max >> 1)) {
      logLine("amf3: array too long to write; writing it empty");
      u29(1);
      out.push_back(0x01);
      return;
    }
    // The dense count comes first, then the named part with its end mark, then the dense values.
    // Two dense values and no names start with 5 and 0x01.
    u29((static_cast<std::uint32_t>(a.dense.size()) << 1) | 1);
    members(a.named, "array key");
    for (const auto& v : a.dense) value(v);
  }
  void write(const Object& o) {
    out.push_back(kObject);
    out.push_back(0x0B);  // inline traits, dynamic, no sealed members
    out.push_back(0x01);  // anonymous: empty class name
    members(o.members, "member name");
  }
  // Name/value pairs ended by the empty name; an empty name cannot be written, since it ends the list.
  void members(const std::vector<std::pair<std::string, Value>>& list, const char* what) {
    for (const auto& [name, v] : list) {
      if (name.empty()) {
        // Name and value are dropped together, so the list stays in pairs.
        logLine(std::string("amf3: empty ") + what + " cannot be written; skipped");
        continue;
      }
      text(name);
      value(v);
    }
    out.push_back(0x01);
  }
};

// ---------------------------------------------------------------------------------------------
// Reader

constexpr int kMaxDepth = 64;
// Object and string references copy what they point at, so a small input could name a huge
// tree; these budgets bound what one decode may build.
constexpr std::size_t kMaxNodes = 1u << 18;
constexpr std::size_t kMaxTextBytes = 16u << 20;

// Thrown by Reader::fail to leave any depth of recursion at once, and caught in decode.
struct DecodeError {
  std::string message;
};

// The layout of an object: its fixed member names and whether free name/value pairs follow.
// sealedBytes is the total length of the names, charged to the text budget whenever the layout is
// reused.
struct Traits {
  std::vector<std::string> sealed;
  std::size_t sealedBytes = 0;
  bool dynamic = false;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // Reads one value at the current position. Containers go one level deeper, and their own members
  // are read with that deeper number, so nesting is counted from 0 at the top.
  Value value(int depth) {
    std::uint8_t marker = byte();
    switch (marker) {
      case kUndefined: count(1); return Value();
      case kNull: count(1); return Value(Null{});
      case kFalse: count(1); return Value(false);
      case kTrue: count(1); return Value(true);
      case kInteger: {
        std::uint32_t u = u29();
        // Bit 28 is the sign, so 2^29 is subtracted when it is set: 0x1FFFFFFF is 536870911 -
        // 536870912 = -1.
        std::int32_t i = (u & 0x10000000u) ? static_cast<std::int32_t>(u) - (1 << 29) : static_cast<std::int32_t>(u);
        count(1);
        return Value(i);
      }
      case kDouble: {
        need(8);
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) bits = (bits << 8) | data_[pos_++];
        count(1);
        return Value(std::bit_cast<double>(bits));
      }
      case kString: {
        count(1);
        return Value(text());
      }
      case kArray: return array(depth + 1);
      case kObject: return object(depth + 1);
      case kXmlDoc: fail("unsupported XML document"); break;
      case kDate: fail("unsupported date"); break;
      case kXml: fail("unsupported XML"); break;
      case kByteArray: fail("unsupported byte array"); break;
      case kVectorInt:
      case kVectorUint:
      case kVectorDouble:
      case kVectorObject: fail("unsupported vector"); break;
      case kDictionary: fail("unsupported dictionary"); break;
      default: break;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", marker);
    fail(std::string("unknown marker ") + buf);
  }

  std::size_t position() const { return pos_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::size_t nodes_ = 0;
  std::size_t textBytes_ = 0;
  // Non-empty inline texts in the order read: member names, array keys, class names and string
  // values share this one table.
  std::vector<std::string> strings_;
  // Complex values by reference index; empty while the value is still being read, so a
  // reference to it (a cycle, which a tree of values cannot hold) is refused.
  struct Complex {
    std::optional<Value> value;
    // The number of values in this tree, itself included; this is the cost of each reference to
    // it.
    std::size_t nodes = 0;
  };
  // Arrays and objects share one numbering.
  std::vector<Complex> objects_;
  std::vector<Traits> traits_;

  [[noreturn]] void fail(const std::string& what) const {
    throw DecodeError{what + " at byte " + std::to_string(pos_)};
  }
  void need(std::size_t n) const {
    // pos_ never exceeds size_, so the subtraction cannot wrap, whereas pos_ + n could with a huge
    // n.
    if (n > size_ - pos_) fail("truncated input (" + std::to_string(n) + " bytes needed)");
  }
  std::size_t remaining() const { return size_ - pos_; }
  std::uint8_t byte() {
    need(1);
    return data_[pos_++];
  }
  void count(std::size_t n) {
    nodes_ += n;
    if (nodes_ > kMaxNodes) fail("too many values");
  }
  void countText(std::size_t n) {
    textBytes_ += n;
    if (textBytes_ > kMaxTextBytes) fail("too much text");
  }

  // The inverse of the Writer's u29: up to three bytes give 7 bits each, and a fourth gives all 8.
  // The bytes 0x82 0x2C give 2 * 128 + 44 = 300.
  std::uint32_t u29() {
    std::uint32_t n = 0;
    for (int k = 0; k < 3; ++k) {
      std::uint8_t b = byte();
      if (!(b & 0x80)) return (n << 7) | b;
      n = (n << 7) | (b & 0x7F);
    }
    return (n << 8) | byte();
  }

  std::string text() {
    std::uint32_t u = u29();
    if (!(u & 1)) {
      std::uint32_t index = u >> 1;
      if (index >= strings_.size()) fail("bad string reference " + std::to_string(index));
      countText(strings_[index].size());
      return strings_[index];
    }
    std::size_t length = u >> 1;
    need(length);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    countText(length);
    // Empty texts must stay out of the table; otherwise all later indexes would be off by one.
    if (length) strings_.push_back(s);
    return s;
  }

  // A reference to a complex value read earlier; true when u was one (and `out` holds a copy).
  bool reference(std::uint32_t u, Value& out) {
    if (u & 1) return false;
    std::uint32_t index = u >> 1;
    if (index >= objects_.size()) fail("bad object reference " + std::to_string(index));
    const Complex& c = objects_[index];
    if (!c.value) fail("cyclic object reference " + std::to_string(index));
    // The budget is charged before the copy is made. A reference to an array of ten integers costs
    // 11 values, although it takes only a few bytes of input.
    count(c.nodes);
    out = *c.value;
    return true;
  }

  void checkDepth(int depth) const {
    if (depth > kMaxDepth) fail("nesting deeper than " + std::to_string(kMaxDepth));
  }

  Value array(int depth) {
    std::uint32_t u = u29();
    Value ref;
    if (reference(u, ref)) return ref;
    checkDepth(depth);
    // The slot is taken before the contents are read, so an outer value has a lower index than
    // those inside it. It is kept as an index because nested values grow objects_ and may move its
    // elements.
    std::size_t slot = objects_.size();
    objects_.emplace_back();
    std::size_t nodesBefore = nodes_;
    count(1);
    Array a;
    for (;;) {
      std::string key = text();
      if (key.empty()) break;
      a.named.emplace_back(std::move(key), value(depth));
    }
    std::size_t dense = u >> 1;
    // Every element takes at least one byte.
    if (dense > remaining()) fail("array of " + std::to_string(dense) + " elements longer than the input");
    // Reserving is left until the count has been checked against the input, so a false count
    // cannot ask for a huge block.
    a.dense.reserve(dense);
    for (std::size_t k = 0; k < dense; ++k) a.dense.push_back(value(depth));
    return finish(slot, nodesBefore, Value(std::move(a)));
  }

  Value object(int depth) {
    std::uint32_t u = u29();
    Value ref;
    if (reference(u, ref)) return ref;
    checkDepth(depth);
    std::size_t slot = objects_.size();
    objects_.emplace_back();
    std::size_t nodesBefore = nodes_;
    count(1);

    Traits traits;
    // Above the reference flag, bit 1 marks inline traits, bit 2 an externalizable object, bit 3 a
    // dynamic one, and the rest is the number of sealed names. So 0x0B is dynamic with none, and
    // 0x13 is not dynamic and has one.
    if (!(u & 2)) {
      std::uint32_t index = u >> 2;
      if (index >= traits_.size()) fail("bad traits reference " + std::to_string(index));
      countText(traits_[index].sealedBytes);
      // A copy is needed because nested objects may add to traits_ and move its elements while the
      // names are in use.
      traits = traits_[index];
    } else if (u & 4) {
      fail("unsupported externalizable object");
    } else {
      traits.dynamic = (u & 8) != 0;
      std::size_t sealedCount = u >> 4;
      // The text must be read even though it is dropped: it moves the position and may take a
      // place in the string table.
      text();  // the class name: read as a plain object either way
      if (sealedCount > remaining()) fail("object of " + std::to_string(sealedCount) + " sealed members longer than the input");
      traits.sealed.reserve(sealedCount);
      for (std::size_t k = 0; k < sealedCount; ++k) {
        traits.sealed.push_back(text());
        traits.sealedBytes += traits.sealed.back().size();
      }
      // Stored before the members are read, so that a nested object can already refer to these
      // traits.
      traits_.push_back(traits);
    }

    Object o;
    // Each member takes at least one byte. This also covers traits taken by reference, whose count
    // was checked only where they were first read.
    if (traits.sealed.size() > remaining()) fail("object members longer than the input");
    o.members.reserve(traits.sealed.size());
    // Sealed values carry no names of their own; they follow in the order of the names in the
    // traits.
    for (const auto& name : traits.sealed) o.members.emplace_back(name, value(depth));
    if (traits.dynamic) {
      for (;;) {
        std::string name = text();
        if (name.empty()) break;
        o.members.emplace_back(std::move(name), value(depth));
      }
    }
    return finish(slot, nodesBefore, Value(std::move(o)));
  }

  // Completes the slot reserved by array or object. nodesBefore was taken before the container
  // counted itself, so the difference includes it. From here on, references to the slot are
  // accepted.
  Value finish(std::size_t slot, std::size_t nodesBefore, Value v) {
    objects_[slot].nodes = nodes_ - nodesBefore;
    objects_[slot].value = v;
    return v;
  }
};

void debug(const Value& value, std::string& out);

// first is false when something already stands in the brackets, so an array with dense values and
// a key prints as [1, 2, key: 3].
void debugMembers(const std::vector<std::pair<std::string, Value>>& list, std::string& out, bool first) {
  for (const auto& [name, v] : list) {
    if (!first) out += ", ";
    first = false;
    out += name;
    out += ": ";
    debug(v, out);
  }
}

void debug(const Value& value, std::string& out) {
  std::visit(
      [&out](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Undefined>) {
          out += "undefined";
        } else if constexpr (std::is_same_v<T, Null>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += x ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          out += std::to_string(x);
        } else if constexpr (std::is_same_v<T, double>) {
          char buf[32];
          // Seventeen significant digits are enough to tell any two doubles apart, so 0.1 prints
          // as 0.10000000000000001.
          std::snprintf(buf, sizeof buf, "%.17g", x);
          out += buf;
        } else if constexpr (std::is_same_v<T, std::string>) {
          out += '"';
          out += x;
          out += '"';
        } else if constexpr (std::is_same_v<T, Array>) {
          out += '[';
          bool first = true;
          for (const auto& v : x.dense) {
            if (!first) out += ", ";
            first = false;
            debug(v, out);
          }
          debugMembers(x.named, out, first);
          out += ']';
        } else {
          out += '{';
          debugMembers(x.members, out, true);
          out += '}';
        }
      },
      value.v);
}

}  // namespace

// Order counts: the same named members in another order compare as unequal.
bool Array::operator==(const Array& o) const { return dense == o.dense && named == o.named; }

bool Object::operator==(const Object& o) const { return members == o.members; }

// Returns the first match when a name occurs twice. The pointer refers into members, so changing
// that list may invalidate it.
const Value* Object::find(const std::string& name) const {
  for (const auto& [n, v] : members) {
    if (n == name) return &v;
  }
  return nullptr;
}

double Value::number() const {
  if (auto i = std::get_if<std::int32_t>(&v)) return *i;
  if (auto d = std::get_if<double>(&v)) return *d;
  // Values that are not numbers, numeric texts included, give 0, so a caller that must tell them
  // from a real 0 has to check the type.
  return 0;
}

std::string toDebugString(const Value& value) {
  std::string out;
  debug(value, out);
  return out;
}

Bytes encode(const Value& value) {
  Writer w;
  w.value(value);
  return std::move(w.out);
}

DecodeResult decode(const std::uint8_t* data, std::size_t size) {
  DecodeResult result;
  if (!data || size == 0) {
    result.error = "empty input";
    return result;
  }
  Reader reader(data, size);
  try {
    result.value = reader.value(0);
    // Bytes after the value are not an error; consumed tells the caller where it ended.
    result.consumed = reader.position();
  } catch (const DecodeError& e) {
    result.value.reset();
    result.error = e.message;
  } catch (const std::exception& e) {
    result.value.reset();
    result.error = std::string("cannot decode: ") + e.what();
  }
  return result;
}

}  // namespace platform::amf3
