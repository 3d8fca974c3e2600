#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
class Runtime;

// Alerts and the action sheet, drawn by the app above everything (screens, particle bursts,
// the floating buttons) with the system font. Each dialog keeps its own function, which runs
// once, after the dialog has closed, with the chosen button's index (-1 for any other close,
// such as the back key). Dialogs never block the frame loop.
class Dialogs {
 public:
  using Closed = std::function<void(int chosen)>;

  explicit Dialogs(Runtime& runtime);
  ~Dialogs();
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // One or two buttons, the first given first (drawn on the right, where a Hebrew reader starts).
  void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                 Closed closed);
  // A titled list of choices, one under the other.
  void showActionSheet(const std::string& title, const std::vector<std::string>& choices, Closed closed);

  // Lays every open dialog out again for the stage's present size (after a window resize).
  void relayout();

  // The back key closes the topmost dialog as "another close"; false when none is open.
  bool backKey();

  // What is open, newest last (tests and the headless harness).
  struct Open {
    std::string title, message;
    std::vector<std::string> buttons;
  };
  std::vector<Open> open() const;
  // Chooses a button of the topmost dialog, as a tap would.
  bool choose(int index);

 private:
  struct Dialog;
  void show(std::shared_ptr<Dialog> dialog, bool sheet);
  // The dialog's layer for the stage's present size.
  std::shared_ptr<engine::Sprite> layOut(const std::shared_ptr<Dialog>& dialog);
  // By value: the stack's own reference goes away inside.
  void close(std::shared_ptr<Dialog> dialog, int chosen);

  Runtime& runtime_;
  std::vector<std::shared_ptr<Dialog>> stack_;
};
