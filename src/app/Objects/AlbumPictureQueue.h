#pragma once
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "Objects/Utils.h"

// Serves a screen's picture requests one after another through the app's one picture loader,
// which would otherwise drop a request still under way when a newer one comes (a palette tap in
// the middle of a chain of sticker loads, for instance). A picture that never arrives holds up
// the requests behind it, as the loader gives no answer for it.
class AlbumPictureQueue {
 public:
  explicit AlbumPictureQueue(Utils& utils) : utils_(utils) {}
  AlbumPictureQueue(const AlbumPictureQueue&) = delete;
  AlbumPictureQueue& operator=(const AlbumPictureQueue&) = delete;

  void load(std::string path, Utils::TextureFn fn);
  // A request is under way or waiting.
  bool busy() const { return inFlight_ || !waiting_.empty(); }
  std::size_t waiting() const { return waiting_.size(); }
  // Drops every request; the one under way is ignored when it arrives.
  void cancel() {
    waiting_.clear();
    inFlight_ = false;
    alive_ = std::make_shared<char>(1);
  }

 private:
  void next();

  Utils& utils_;
  std::deque<std::pair<std::string, Utils::TextureFn>> waiting_;
  bool inFlight_ = false;
  std::shared_ptr<char> alive_ = std::make_shared<char>(1);
};
