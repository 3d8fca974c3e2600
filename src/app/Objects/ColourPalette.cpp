/*
 * Shows and hides a palette together with its close button, and reads colours off the stage. The
 * palette's own visibility decides what toggle does, so the two objects should be shown and hidden
 * through these functions.
 */
#include "Objects/ColourPalette.h"

#include <cmath>

#include "Objects/PuzzleKit.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Engine.h"

namespace colourpalette {

std::shared_ptr<engine::Button> closeButton(std::shared_ptr<engine::Texture> texture,
                                            const engine::DisplayObject& palette, double stageW) {
  // On a stage 1000 wide the button is 50 by about 57.5, and its top lies about 46 above the
  // palette's.
  const double w = stageW / 20, h = 1.1492537313432836 * w;
  return kit::button(std::move(texture), palette.x(), palette.y() - 0.8 * h, w, h);
}

void hide(engine::DisplayObject& palette, engine::DisplayObject& close) {
  palette.setVisible(false);
  close.setVisible(false);
}

void toggle(engine::DisplayObjectContainer& parent, engine::DisplayObject& palette, engine::DisplayObject& close) {
  if (palette.visible()) return hide(palette, close);
  palette.setVisible(true);
  close.setVisible(true);
  // The order matters: the close button is raised last and so ends up over the palette.
  parent.raiseToTop(&palette);
  parent.raiseToTop(&close);
}

std::optional<std::uint32_t> stageColourAt(double stageX, double stageY) {
  auto* engine = engine::Engine::current();
  if (!engine) return std::nullopt;
  const engine::Bitmap shot = engine->drawToBitmap();
  if (shot.empty()) return std::nullopt;
  // floor turns -0.4 into -1, where a plain cast would give 0 and read the first column for a
  // point left of the stage.
  return shot.rgb(static_cast<int>(std::floor(stageX)), static_cast<int>(std::floor(stageY)));
}

}  // namespace colourpalette
