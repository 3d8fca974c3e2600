/*
 * Turns asset names and storage keys into paths under two given folders, and does the reading, the
 * atomic writing and the clean-up there. Names are checked first, by resolve() for assets and
 * validKey() for keys, and both kinds of read end in readWholeFile() with their own size limit. A
 * storage write goes through a temporary file that removeStaleTemporaries() later recognises by
 * its name, so the pattern built in write() and the one tested in isWriteTemporary() must change
 * together. Failed reads and writes come back as nullopt or false, with the reason in the log.
 */
#include "platform/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The size is checked before anything is allocated: a huge (or sparse) file is refused rather
// than exhausting memory or stalling the caller.
std::optional<Bytes> readWholeFile(const fs::path& file, std::uintmax_t limit) {
  std::error_code ec;
  // Folders, devices and pipes are turned away here along with missing files; merely opening a
  // pipe could block the caller.
  if (!fs::is_regular_file(file, ec)) {
    logLine("not a readable file: " + file.string());
    return std::nullopt;
  }
  auto size = fs::file_size(file, ec);
  // When the size query fails, size holds the largest uintmax_t, so it is compared with the limit
  // only while ec is clear. The failure itself is caught after the open below.
  if (!ec && size > limit) {
    logLine("file " + file.string() + " is " + std::to_string(size) + " bytes, over the limit of " +
            std::to_string(limit) + "; not read");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    logLine("cannot open " + file.string());
    return std::nullopt;
  }
  Bytes bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and gives an empty vector, which is not the same as nullopt. A
  // file that shrank after its size was taken fails here instead of coming back padded with zeros.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    logLine("cannot read " + file.string());
    return std::nullopt;
  }
  return bytes;
}

// What StorageFolder::write names its temporary files: "." + key + ".tmp-" + six characters.
bool isWriteTemporary(const std::string& name) {
  static constexpr std::string_view kMark = ".tmp-";
  constexpr std::size_t kSuffix = 6;
  // The shortest match is a dot, a one-character key, the mark and the suffix: 1 + 1 + 5 + 6 = 13,
  // as in ".a.tmp-Xy12Zq". The length test also keeps the subtraction below from wrapping around.
  if (name.size() < 1 + 1 + kMark.size() + kSuffix || name[0] != '.') return false;
  return std::string_view(name).substr(name.size() - kSuffix - kMark.size(), kMark.size()) == kMark;
}

// Keys come from code, but a bad one should still log as one readable line.
std::string printable(std::string_view key) {
  std::string out;
  for (char c : key) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // land in this branch. A line feed comes out as \x0A.
    if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// Must be called before any other library call gets a chance to overwrite errno.
std::string errnoText() { return std::strerror(errno); }

// write() may take fewer bytes than offered, so it is repeated from where it stopped: if 60 of 100
// bytes went out, the next call offers 40 from offset 60. A call interrupted by a signal is simply
// retried. After false, errno still holds the reason.
bool writeAll(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

AssetFolder::AssetFolder(fs::path root) : root_(std::move(root)) {}

// Splits the path at '/' and rebuilds it below root_ without empty and "." parts, so
// "/GeneralAssets//x/./y.png" gives root_/x/y.png. A ".." is refused wherever it stands, even in
// "x/../y.png", which would stay inside. An empty path gives root_ itself, which the regular-file
// tests in exists() and readBytes() then turn away.
std::optional<fs::path> AssetFolder::resolve(std::string_view appPath) const {
  // System calls take a NUL as the end of the name, so the file reached would not be the one asked
  // for.
  if (appPath.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= appPath.size()) {
    std::size_t end = appPath.find('/', start);
    // For the last part, end becomes size() and start then size() + 1, which ends the loop.
    if (end == std::string_view::npos) end = appPath.size();
    std::string_view part = appPath.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  // The root is the asset folder itself, so the app's own "GeneralAssets/" prefix is dropped.
  std::size_t first = (!parts.empty() && parts.front() == "GeneralAssets") ? 1 : 0;
  fs::path out = root_;
  for (std::size_t k = first; k < parts.size(); ++k) out /= fs::path(std::string(parts[k]));
  return out;
}

bool AssetFolder::exists(std::string_view appPath) const {
  auto file = resolve(appPath);
  std::error_code ec;
  return file && fs::is_regular_file(*file, ec);
}

std::optional<Bytes> AssetFolder::readBytes(std::string_view appPath) const {
  auto file = resolve(appPath);
  if (!file) {
    logLine("asset path refused: " + printable(appPath));
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) {
    logLine("asset missing: " + std::string(appPath));
    return std::nullopt;
  }
  return readWholeFile(*file, kMaxAssetBytes);
}

std::optional<std::string> AssetFolder::readText(std::string_view appPath) const {
  auto bytes = readBytes(appPath);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

fs::path AssetFolder::defaultRoot(const char* argv0) {
  std::error_code ec;
  fs::path exeDir;
  if (char* base = SDL_GetBasePath()) {
    // SDL hands over ownership of the string, so it is copied into exeDir before being freed.
    exeDir = base;
    SDL_free(base);
  } else if (argv0 && *argv0) {
    exeDir = fs::absolute(fs::path(argv0), ec).parent_path();
  }
  if (!exeDir.empty()) {
    fs::path beside = exeDir / "GeneralAssets";
    if (fs::is_directory(beside, ec)) return beside;
  }
  // This last choice is not tested for existence; if it is wrong, the reads log their assets as
  // missing.
  return fs::current_path(ec) / "GeneralAssets";
}

// ---------------------------------------------------------------------------------------------

StorageFolder::StorageFolder(fs::path dir) : dir_(std::move(dir)) {}

bool StorageFolder::validKey(std::string_view key) {
  if (key.empty() || key == "." || key == "..") return false;
  // The explicit length 3 puts the NUL into the search set; a view made from the bare literal
  // would stop before it.
  return key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool StorageFolder::exists(std::string_view key) const {
  std::error_code ec;
  return validKey(key) && fs::is_regular_file(dir_ / std::string(key), ec);
}

std::optional<Bytes> StorageFolder::read(std::string_view key) const {
  if (!validKey(key)) {
    logLine("storage key refused: '" + printable(key) + "'");
    return std::nullopt;
  }
  fs::path file = dir_ / std::string(key);
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;  // a key never written: the normal case
  return readWholeFile(file, kMaxKeyBytes);
}

bool StorageFolder::write(std::string_view key, const Bytes& bytes) {
  // The test switch is used up on entry, so a write that fails early, even on a bad key, still
  // clears it for the next one.
  const bool failBeforeRename = failBeforeRename_;
  failBeforeRename_ = false;
  if (!validKey(key)) {
    logLine("storage key refused: '" + printable(key) + "'");
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    logLine("storage folder " + dir_.string() + " cannot be created: " + ec.message());
    return false;
  }

  const fs::path target = dir_ / std::string(key);
  // A hidden temporary beside the key, so the rename stays within one file system.
  std::string tmpl = (dir_ / ("." + std::string(key) + ".tmp-XXXXXX")).string();
  // mkstemp creates the file and writes its real name over the six X's in tmpl, so temp can be
  // taken from tmpl only after this call.
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    logLine("storage write of " + std::string(key) + " failed: " + errnoText());
    return false;
  }
  const fs::path temp = tmpl;
  auto abandon = [&](const std::string& why) {
    logLine("storage write of " + std::string(key) + " failed: " + why);
    fs::remove(temp, ec);
    return false;
  };
  // The data is synced before the rename; otherwise a power cut could leave the key's name on a
  // file whose contents never reached the disk. The error text is fetched before close(), which
  // may change errno.
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    std::string why = errnoText();
    ::close(fd);
    return abandon(why);
  }
  if (::close(fd) != 0) return abandon(errnoText());
  if (failBeforeRename) return abandon("stopped before the rename (test)");
  if (::rename(temp.c_str(), target.c_str()) != 0) return abandon(errnoText());

  // The rename itself is durable only once the folder is synced.
  int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

int StorageFolder::removeStaleTemporaries() {
  std::error_code ec;
  int removed = 0;
  // A missing folder sets ec, so the loop never runs and the result is 0. Trouble with a single
  // file goes to fileEc instead: that file stays uncounted and the scan goes on.
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code fileEc;
    if (isWriteTemporary(name) && it->is_regular_file(fileEc) && fs::remove(it->path(), fileEc)) ++removed;
  }
  if (removed > 0)
    logLine("storage: removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
            " left by interrupted writes in " + dir_.string());
  return removed;
}

fs::path StorageFolder::defaultDir() {
  // Relative XDG paths are to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset. With neither variable usable, the data goes into .nitzi
  // under the current directory.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "nitzi";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "nitzi";
  std::error_code ec;
  return fs::current_path(ec) / ".nitzi";
}

}  // namespace platform
