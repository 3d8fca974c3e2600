#pragma once

// What the shell consults of a few screens. A screen implements the hook it offers; the shell
// finds it on the current screen by its recorded screen id.

// Screens that go on after a full-screen advert closes: each calls its own resume method
// (comeBackFromInter, nextLevel, setCandiesToSort, ...).
class Resumable {
 public:
  virtual ~Resumable() = default;
  virtual void resumeAfterInter() = 0;
};

// The morning planner (screen 29): its settings panel.
class SettingsPanelHooks {
 public:
  virtual ~SettingsPanelHooks() = default;
  virtual bool settingsPanelOpen() const = 0;
  virtual void openCloseSettingsNow() = 0;
};

// The stereogram viewer (screen 25): its enlarged picture.
class EnlargedPictureHooks {
 public:
  virtual ~EnlargedPictureHooks() = default;
  virtual bool stereoImageVisible() const = 0;
  virtual void hideStereoImage() = 0;
  virtual void showButtons() = 0;
};

// The letter pipe machine (screen 2): its stream of moving letters.
class LetterStreamHooks {
 public:
  virtual ~LetterStreamHooks() = default;
  // Drops the stream if there is one; true when one was dropped.
  virtual bool dropLetterStream() = 0;
  virtual bool hasLetterStream() const = 0;
  virtual void comeBack() = 0;
};

// Connect the dots (screen 12): prepares its next picture while an advert covers the screen.
class RestartOnAdvertHooks {
 public:
  virtual ~RestartOnAdvertHooks() = default;
  virtual void startOver() = 0;
};
