#pragma once
#include <array>
#include <memory>
#include <string>

#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Quad;
class Texture;
class TextureAtlas;
}  // namespace engine
class SeriesTrain;
class seriesAnswersOprions;

// State 14: the series train. A train drives in with a series on its cars and an empty last
// car; three choices bounce up above it and the child taps the one that continues the series.
// Kinds: numbers, turns of a shape, and patterns of shapes; a difficulty of 1 to 3 follows the
// child's answers, and every eighth right answer ends a level.
class Seires : public Screen, public Resumable {
 public:
  struct SeriesRow {
    std::array<int, 3> shown;
    std::array<int, 3> choices;  // the first is right
  };
  using SeriesTable = std::array<std::array<SeriesRow, 8>, 3>;
  static const SeriesTable& numberSeries();

  explicit Seires(Game& game);
  void destroy() override;
  void update() override;
  void resumeAfterInter() override { getReadyNewTrain(); }

  void getReadyNewTrain();
  void checkTheAnswer(const std::string& name);
  // Whether the answer column takes taps (from the end of the entry to the right answer).
  bool answersOpen() const;

  int difficulty = 1;
  int success = 0;
  int counterToSHowAds = 0;
  int whichTypeNow = 0;
  std::string correctAnswer;
  bool movingNow = false;
  bool movingAfterSuccess = false;
  int counterStartTheSuccessMoving = 0;
  double rotationDeg = -3;
  double layoutW = 0;  // the stage width the train and its answers are sized from
  // The step of the current rotation series, in degrees.
  int rotationStep = 0;
  SeriesTable seriesNumbers{};
  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<SeriesTrain> train;
  std::shared_ptr<seriesAnswersOprions> seriesAnswersOption;
  std::shared_ptr<engine::Texture> backTexture;
  std::shared_ptr<engine::Image> back;
  std::shared_ptr<engine::Quad> ground;
  // Cars of the current train.
  int carsShown = 4;
  // A two-choice pattern train: button 0 stays hidden.
  bool hideFirstOption = false;

 private:
  void backArrived(std::shared_ptr<engine::Texture> texture);
  void atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void numberSeriesTrain();
  void rotationSeriesTrain();
  void shapePatternTrain();
  void setCarPicture(int car, const std::string& name, double degrees = 0);
  void setOption(int button, const std::string& picture, const std::string& name, double degrees = 0);
  void trainLeft();
};
