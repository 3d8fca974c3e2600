#pragma once
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {
class Button;
class DisplayObject;
class DisplayObjectContainer;
class Texture;
}  // namespace engine

// The colour palette that the album and the painting board open over their page.
namespace colourpalette {

// Its close button: a twentieth of the stage wide, over the palette's top-left corner, which it
// overlaps by a fifth of its height.
std::shared_ptr<engine::Button> closeButton(std::shared_ptr<engine::Texture> texture,
                                            const engine::DisplayObject& palette, double stageW);

void hide(engine::DisplayObject& palette, engine::DisplayObject& close);
// Hides both when shown; otherwise shows both on top of `parent`, the close button uppermost.
void toggle(engine::DisplayObjectContainer& parent, engine::DisplayObject& palette, engine::DisplayObject& close);

// The colour (0xRRGGBB) shown at a stage point, read from a drawing of the whole stage, so it is
// what the child sees there; nullopt when the stage cannot be drawn.
std::optional<std::uint32_t> stageColourAt(double stageX, double stageY);

}  // namespace colourpalette
