/*
 * Spawns particles at nine fixed points held as fractions of the stage: on a 1000 x 500 stage the
 * first is at (400, 300).
 */
#include "Objects/Celebration.h"

#include "MainP/Game.h"
#include "managers/particleManagerGeneral.h"

void celebrate(Game& game, std::unique_ptr<particleManagerGeneral>& prt) {
  static constexpr double kPoints[9][2] = {{0.4, 0.6}, {0.5, 0.4}, {0.4, 0.5}, {0.6, 0.6}, {0.5, 0.7},
                                           {0.5, 0.8}, {0.4, 0.4}, {0.6, 0.5}, {0.5, 0.6}};
  if (!prt) prt = std::make_unique<particleManagerGeneral>(game);
  for (const auto& p : kPoints) prt->spawn(p[0] * game.stageW, p[1] * game.stageH);
}
