#pragma once
// A private copy of the generated asset folder for one test: every file is a link to the real
// one, so the copy is cheap, and a test may replace, damage, enlarge or remove single files
// without touching the shared folder.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class AssetOverlay {
 public:
  AssetOverlay() {
    namespace fs = std::filesystem;
    std::random_device rd;
    root_ = fs::temp_directory_path() / "nitzi-app-tests" / ("assets-" + std::to_string(rd()) + std::to_string(rd()));
    const fs::path real = NITZI_ASSETS_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(real)) {
      const fs::path to = root_ / fs::relative(entry.path(), real);
      if (entry.is_directory()) {
        fs::create_directories(to);
      } else {
        fs::create_directories(to.parent_path());
        fs::create_symlink(entry.path(), to);
      }
    }
  }
  ~AssetOverlay() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  AssetOverlay(const AssetOverlay&) = delete;
  AssetOverlay& operator=(const AssetOverlay&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // `path` is relative to the folder ("stickerBook/1DL.png").
  void write(const std::string& path, const std::string& bytes) {
    const auto file = prepare(path);
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // The first bytes of the real file `from` (by default the same one): a picture or sound cut short.
  void truncate(const std::string& path, std::size_t keep, const std::string& from = {}) {
    std::ifstream in(std::filesystem::path(NITZI_ASSETS_DIR) / (from.empty() ? path : from), std::ios::binary);
    std::string bytes(keep, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(keep));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    write(path, bytes);
  }
  // A sparse file of that many bytes, which costs no disk.
  void huge(const std::string& path, std::uintmax_t bytes) {
    const auto file = prepare(path);
    std::ofstream(file, std::ios::binary).close();
    std::filesystem::resize_file(file, bytes);
  }
  void remove(const std::string& path) { std::filesystem::remove(root_ / path); }

 private:
  std::filesystem::path prepare(const std::string& path) {
    const auto file = root_ / path;
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    return file;
  }
  std::filesystem::path root_;
};
