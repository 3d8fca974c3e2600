#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class DisplayObject;
class Image;
class Texture;
class TextureAtlas;
}  // namespace engine
class Game;

// Small pieces several screens share.
namespace kit {

// The end of a game or level: a full-screen advert when one may be shown (the shell then calls
// the screen's resume method as it closes), otherwise the resume at once.
void tryToShowAd(Game& game, const std::function<void()>& resume);

// The first-visit instructions; nothing waits for them.
void showHowToPlay(Game& game, const std::string& text, const std::string& button = "OK");

// A named picture of an atlas; a missing name is logged and drawn as an empty picture.
std::shared_ptr<engine::Texture> picture(const engine::TextureAtlas& atlas, const std::string& name);

// A picture placed and sized on the stage that takes no touches.
std::shared_ptr<engine::Image> decoration(std::shared_ptr<engine::Texture> texture, double x, double y, double w,
                                          double h);
// A button placed and sized on the stage.
std::shared_ptr<engine::Button> button(std::shared_ptr<engine::Texture> texture, double x, double y, double w,
                                       double h);

// Calls fn when a touch begins on the object (a press, not a tap).
void onPress(engine::DisplayObject& object, std::function<void()> fn);

}  // namespace kit
