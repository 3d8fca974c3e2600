#pragma once
// Small shared pieces of the asset generator: errors, files, hashing, colours.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace assetgen {

namespace fs = std::filesystem;

// A fault in the manifests or in a build step; the message is shown to the user as is.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string readFile(const fs::path& path);  // throws Error

// Writes beside the destination under a hidden temporary name and renames it into place,
// so a reader never sees a half-written file.
void writeFileAtomic(const fs::path& path, std::string_view data);

// Hidden temporary name in the folder of `path`; unique per process and call.
fs::path temporaryBeside(const fs::path& path);
bool isTemporaryName(const std::string& fileName);

// 128-bit non-cryptographic content hash (two FNV-1a variants); enough to tell inputs apart.
class Hasher {
 public:
  Hasher& add(std::string_view bytes);
  Hasher& addField(std::string_view bytes);  // length-prefixed, so fields cannot run together
  std::string hex() const;

 private:
  std::uint64_t a_ = 14695981039346656037ull;
  std::uint64_t b_ = 0x84222325cbf29ce4ull;
};

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// "#RGB", "#RRGGBB", "#RRGGBBAA" or "transparent"; throws Error naming the text otherwise.
Rgba parseColor(std::string_view text);

// Whole file name safe to use under the output folder: no "..", no absolute path, no odd characters.
bool isSafeRelativePath(std::string_view path);

}  // namespace assetgen
