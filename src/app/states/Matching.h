#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Objects/DragToPartner.h"

// State 41: pictures cut in two. The left halves stand framed in a grid; the child drags the
// right halves from the pile, one by one, to where they belong beside them.
class Matching : public DragToPartner {
 public:
  static const std::vector<int>& puzzleNumbersPossibleForThisGame();
  static const std::array<std::uint32_t, 9> colorOptions;

  explicit Matching(Game& game);

  // A right half held at P matches its left half (centre T, half width d, half height h) one
  // half width right of T, within 7 %, or within 0.22 d of T; from the far side only.
  static bool matchTest(double px, double py, double tx, double ty, double d, double h, bool draggingLeft);

  int frameNumber = 1;
  std::shared_ptr<engine::Texture> frameTexture;
  std::vector<std::shared_ptr<engine::Image>> backFrames;

 protected:
  void enter() override;
  bool draggedIsLeft() const override { return false; }
  double cellRatio() const override;
  void placeTarget(engine::Image& piece, const std::array<double, 4>& cell) override;
  void placeOnStack(engine::Image& piece, const std::array<double, 4>& firstCell, bool bottom) override;
  void afterLayOut() override;
  bool matches(double px, double py, const engine::Image& piece, const engine::Image& partner,
               bool draggingLeft) const override;
  void placeMatched(engine::Image& piece, const engine::Image& partner) override;
  void beforeNextSet() override;
  void releaseOwn() override;

 private:
  void recolour();
};
