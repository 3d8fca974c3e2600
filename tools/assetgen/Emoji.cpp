/*
 * Finds emoji SVG files in a folder by code point name and paints them with librsvg. fileOf checks
 * the name first and the file second, and both has and the loading of bytes rest on it. Loaded
 * bytes stay in a map behind a mutex, so draw goes back to the disk only for a picture that is not
 * cached yet.
 */
#include "assetgen/Emoji.h"

#include <librsvg/rsvg.h>

namespace assetgen {

bool isEmojiCode(const std::string& code) {
  if (code.empty() || code.size() > 80 || code.front() == '-' || code.back() == '-') return false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    // A '-' here always has a character before it, because a leading one was refused above.
    // "1f468--200d" fails at its second '-'.
    if (!hex && !(c == '-' && code[i - 1] != '-')) return false;
  }
  return true;
}

fs::path EmojiLibrary::fileOf(const std::string& code) const {
  if (!isEmojiCode(code)) throw Error("bad emoji name \"" + code + "\" (lower-case hex code points joined by '-')");
  if (folder_.empty()) throw Error("emoji " + code + " needs the Twemoji folder (--twemoji)");
  fs::path file = folder_ / (code + ".svg");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) throw Error("unknown emoji " + code + ": no file " + file.string());
  return file;
}

bool EmojiLibrary::has(const std::string& code) const {
  try {
    fileOf(code);
    return true;
  } catch (const Error&) {
    return false;
  }
}

std::shared_ptr<const std::string> EmojiLibrary::bytes(const std::string& code) const {
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(code);
    if (it != cache_.end()) return it->second;
  }
  // The file is read outside the lock, so two threads may load the same picture at once. emplace
  // keeps the entry that came first and both callers get that one.
  auto data = std::make_shared<const std::string>(readFile(fileOf(code)));
  std::lock_guard lock(mutex_);
  return cache_.emplace(code, std::move(data)).first->second;
}

void EmojiLibrary::draw(cairo_t* cr, const std::string& code, double x, double y, double w, double h) const {
  auto data = bytes(code);
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data->data()), data->size(), &error);
  if (!handle) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw Error("emoji " + code + ": " + message);
  }
  RsvgRectangle viewport{x, y, w, h};
  const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  g_object_unref(handle);
  if (!ok) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw Error("emoji " + code + ": " + message);
  }
}

}  // namespace assetgen
