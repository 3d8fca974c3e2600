#pragma once
// The generated asset folder and the manifests it comes from, read as files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace assetfiles {

inline const std::filesystem::path kAssets = NITZI_ASSETS_DIR;
inline const std::filesystem::path kManifests = std::filesystem::path(NITZI_SOURCE_DIR) / "assets";

inline std::vector<std::uint8_t> bytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline std::string textOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace assetfiles
