/*
 * Reads and replaces files, hashes bytes, parses colours and checks relative output paths. A write
 * goes to a hidden sibling from temporaryBeside and is then renamed over the destination;
 * isTemporaryName recognises such names by the same suffix. Hasher carries two running 64-bit
 * states from call to call, so the order of the added data matters. Failures in files and colours
 * throw Error, while the name and path checks return false.
 */
#include "assetgen/Util.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot read " + path.string());
  std::ostringstream data;
  data << in.rdbuf();
  return std::move(data).str();
}

namespace {
constexpr std::string_view kTempMark = ".assetgen-tmp";
}

fs::path temporaryBeside(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  // The process id in the name separates processes, and this atomic counter separates threads and
  // calls within one.
  const unsigned n = counter.fetch_add(1);
  return path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "-" +
                               std::to_string(n) + std::string(kTempMark));
}

bool isTemporaryName(const std::string& fileName) {
  return fileName.size() > kTempMark.size() && fileName.front() == '.' &&
         fileName.compare(fileName.size() - kTempMark.size(), kTempMark.size(), kTempMark) == 0;
}

void writeFileAtomic(const fs::path& path, std::string_view data) {
  std::error_code ec;
  // The result in ec is not checked here: if the folder is missing, opening the temporary file
  // below fails and throws.
  fs::create_directories(path.parent_path(), ec);
  const fs::path temp = temporaryBeside(path);
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("cannot write " + temp.string());
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      throw Error("cannot write " + temp.string());
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw Error("cannot move " + temp.string() + " to " + path.string());
  }
}

Hasher& Hasher::add(std::string_view bytes) {
  for (unsigned char c : bytes) {
    a_ = (a_ ^ c) * 1099511628211ull;
    // Same multiplier as above, in hex; the halves differ by their seed and by the shift below.
    b_ = (b_ ^ c) * 0x100000001b3ull;
    b_ ^= b_ >> 29;
  }
  return *this;
}

Hasher& Hasher::addField(std::string_view bytes) {
  // "ab" then "c" feeds 2:ab1:c, while "a" then "bc" feeds 1:a2:bc.
  add(std::to_string(bytes.size()));
  add(":");
  return add(bytes);
}

std::string Hasher::hex() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(a_),
                static_cast<unsigned long long>(b_));
  return buf;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Rgba parseColor(std::string_view text) {
  if (text == "transparent" || text == "none") return Rgba{0, 0, 0, 0};
  const auto bad = [&] { return Error("bad colour \"" + std::string(text) + "\" (use #RRGGBB or #RRGGBBAA)"); };
  if (text.empty() || text[0] != '#') throw bad();
  std::string_view hex = text.substr(1);
  for (char c : hex)
    if (hexDigit(c) < 0) throw bad();
  auto pair = [&](size_t i) { return (hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])) / 255.0; };
  if (hex.size() == 3) {
    // Multiplying by 17 doubles the digit: 8 gives 136, which is 0x88, and f gives 255.
    return Rgba{hexDigit(hex[0]) * 17 / 255.0, hexDigit(hex[1]) * 17 / 255.0, hexDigit(hex[2]) * 17 / 255.0, 1};
  }
  if (hex.size() == 6) return Rgba{pair(0), pair(2), pair(4), 1};
  if (hex.size() == 8) return Rgba{pair(0), pair(2), pair(4), pair(6)};
  throw bad();
}

bool isSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  // A last part without a slash sets start to size + 1, which ends the loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.front() == '.') return false;
    for (char c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace assetgen
