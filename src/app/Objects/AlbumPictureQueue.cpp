#include "Objects/AlbumPictureQueue.h"

#include "engine/Texture.h"

void AlbumPictureQueue::load(std::string path, Utils::TextureFn fn) {
  waiting_.emplace_back(std::move(path), std::move(fn));
  if (!inFlight_) next();
}

void AlbumPictureQueue::next() {
  if (waiting_.empty()) return;
  auto [path, fn] = std::move(waiting_.front());
  waiting_.pop_front();
  inFlight_ = true;
  std::weak_ptr<char> alive = alive_;
  utils_.loadImage(path, [this, alive, fn = std::move(fn)](std::shared_ptr<engine::Texture> texture) {
    if (alive.expired()) return;
    inFlight_ = false;
    if (fn) fn(std::move(texture));
    // The function may have ended the queue's owner.
    if (!alive.expired() && !inFlight_) next();
  });
}
