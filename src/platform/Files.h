#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// The read-only asset folder. The app names files as "GeneralAssets/x/y.png" (sometimes with a
// leading "/" or doubled separators); all of these resolve inside the folder given at start-up.
// A path that would leave the folder ("..") resolves to nothing. A file above kMaxAssetBytes
// is refused with a log line, as if it were missing.
class AssetFolder {
 public:
  static constexpr std::uintmax_t kMaxAssetBytes = 64u << 20;

  explicit AssetFolder(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }

  std::optional<std::filesystem::path> resolve(std::string_view appPath) const;
  bool exists(std::string_view appPath) const;
  std::optional<Bytes> readBytes(std::string_view appPath) const;
  std::optional<std::string> readText(std::string_view appPath) const;

  // The folder beside the executable, else the one in the current directory.
  static std::filesystem::path defaultRoot(const char* argv0);

 private:
  std::filesystem::path root_;
};

// The private storage folder: one file per key, written atomically (temporary file in the same
// folder, flushed and synced, renamed over the key's file), so an interruption leaves the old
// value or the new one, never a missing or half-written key. A key's file above kMaxKeyBytes
// is refused with a log line and reads as missing.
class StorageFolder {
 public:
  static constexpr std::uintmax_t kMaxKeyBytes = 1u << 20;

  explicit StorageFolder(std::filesystem::path dir);
  const std::filesystem::path& dir() const { return dir_; }

  // A key is a plain file name: not empty, no '/', '\\', NUL, not "." or "..".
  static bool validKey(std::string_view key);

  bool exists(std::string_view key) const;
  std::optional<Bytes> read(std::string_view key) const;
  bool write(std::string_view key, const Bytes& bytes);
  // Deletes the temporary files of writes that were cut short (one log line when there were
  // any); for start-up, before anything writes. Returns how many went.
  int removeStaleTemporaries();

  // $XDG_DATA_HOME/nitzi, else ~/.local/share/nitzi.
  static std::filesystem::path defaultDir();

  // Tests only: the next write stops after the temporary file is complete, before the rename.
  void failNextWriteBeforeRename() { failBeforeRename_ = true; }

 private:
  std::filesystem::path dir_;
  bool failBeforeRename_ = false;
};

}  // namespace platform
