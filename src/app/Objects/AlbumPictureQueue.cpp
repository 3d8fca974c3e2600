/*
 * Hands requests to the picture loader one at a time: load queues, next sends the front one, and
 * its answer sends the following one.
 */
#include "Objects/AlbumPictureQueue.h"

#include "engine/Texture.h"

void AlbumPictureQueue::load(std::string path, Utils::TextureFn fn, std::function<void()> failed) {
  waiting_.push_back({std::move(path), std::move(fn), std::move(failed)});
  if (!inFlight_) next();
}

void AlbumPictureQueue::next() {
  if (waiting_.empty()) return;
  Request request = std::move(waiting_.front());
  waiting_.pop_front();
  inFlight_ = true;
  std::weak_ptr<char> alive = alive_;
  // Either answer ends the request; the function may have ended the queue's owner.
  auto answered = [this, alive](const std::function<void()>& call) {
    // cancel replaces alive_, so answers to older requests find their token expired.
    if (alive.expired()) return;
    inFlight_ = false;
    call();
    // The callback may have called load, which starts the next request itself; the inFlight_ check
    // prevents a second one.
    if (!alive.expired() && !inFlight_) next();
  };
  utils_.loadImage(
      request.path,
      [answered, fn = std::move(request.fn)](std::shared_ptr<engine::Texture> texture) {
        answered([&] {
          if (fn) fn(std::move(texture));
        });
      },
      [answered, failed = std::move(request.failed)] {
        answered([&] {
          if (failed) failed();
        });
      });
}
