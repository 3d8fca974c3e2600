#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Objects/DragToPartner.h"

// State 42: pictures and their shadows. The shadows stand in a grid on a coloured field; the
// child drags each picture from the stack onto its own shadow.
class Shadow : public DragToPartner {
 public:
  static const std::vector<int>& shadowPossibleForThisGame();
  static const std::array<std::uint32_t, 9> colorOptions;

  explicit Shadow(Game& game);

  // The dragged piece's top-left corner within 0.03 stageW of its partner's.
  static bool matchTest(double pieceX, double pieceY, double partnerX, double partnerY, double stageW);

  std::shared_ptr<engine::Quad> colorLayer;

 protected:
  void enter() override;
  bool draggedIsLeft() const override { return true; }
  double cellRatio() const override;
  void placeTarget(engine::Image& piece, const std::array<double, 4>& cell) override;
  void placeOnStack(engine::Image& piece, const std::array<double, 4>& firstCell, bool bottom) override;
  void afterLayOut() override { showTop(); }
  bool matches(double px, double py, const engine::Image& piece, const engine::Image& partner,
               bool draggingLeft) const override;
  void placeMatched(engine::Image& piece, const engine::Image& partner) override;
  void afterMatch() override { showTop(); }
  void beforeNextSet() override;
  void releaseOwn() override;

 private:
  void showTop();
};
