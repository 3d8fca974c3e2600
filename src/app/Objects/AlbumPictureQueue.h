#pragma once
#include <deque>
#include <memory>
#include <string>
#include <functional>
#include <utility>

#include "Objects/Utils.h"

// Serves a screen's picture requests one after another through the app's one picture loader,
// which would otherwise drop a request still under way when a newer one comes (a palette tap in
// the middle of a chain of sticker loads, for instance). A picture that is missing or damaged
// answers its request as a failure (`failed`, when given) and the queue goes on.
class AlbumPictureQueue {
 public:
  explicit AlbumPictureQueue(Utils& utils) : utils_(utils) {}
  AlbumPictureQueue(const AlbumPictureQueue&) = delete;
  AlbumPictureQueue& operator=(const AlbumPictureQueue&) = delete;

  void load(std::string path, Utils::TextureFn fn, std::function<void()> failed = nullptr);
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
  struct Request {
    std::string path;
    Utils::TextureFn fn;
    std::function<void()> failed;
  };
  std::deque<Request> waiting_;
  bool inFlight_ = false;
  std::shared_ptr<char> alive_ = std::make_shared<char>(1);
};
