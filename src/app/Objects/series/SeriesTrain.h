#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/DisplayObjectContainer.h"
#include "interfaces/Istate.h"

namespace engine {
class Image;
class Quad;
}  // namespace engine
class Seires;
class SeriesTrain;

// Sizes of the train, from the stage: locomotive, car, the ground line the wheels stand on.
struct SeriesGeometry {
  double W, H, G, groundY, Lw, Lh, Cw, Ch, carTop;
  explicit SeriesGeometry(double stageW, double stageH);
  double carX(int i) const { return Lw + 0.02 * W + i * (0.02 * W + Cw); }
};

// The locomotive with its small and big wheels and their rods.
class SeriesTrainLocumotive : public engine::Sprite, public Istate {
 public:
  explicit SeriesTrainLocumotive(SeriesTrain& train);
  void update() override;
  void destroy() override {}

  SeriesTrain& train;
  std::vector<std::shared_ptr<engine::Image>> wheels;
};

// One car: its body, two wheels with their axle, and its pattern picture above it.
class seriesCar : public engine::Sprite, public Istate {
 public:
  explicit seriesCar(SeriesTrain& train);
  void update() override;
  void destroy() override {}

  SeriesTrain& train;
  std::shared_ptr<engine::Image> pattern;
  std::array<std::shared_ptr<engine::Image>, 2> wheels{};
};

// The locomotive, the coupling bar and six cars.
class SeriesTrain : public engine::Sprite, public Istate {
 public:
  static constexpr int kCars = 6;
  explicit SeriesTrain(Seires& screen);
  void update() override;
  void destroy() override {}
  // Shows cars 1 to n with unturned pictures, hides the rest and car n's picture.
  void showCars(int n);

  Seires& screen;
  SeriesGeometry geometry;
  std::shared_ptr<SeriesTrainLocumotive> locomotive;
  std::shared_ptr<engine::Quad> carConnector;
  std::vector<std::shared_ptr<seriesCar>> seriesCarS;
};
