#pragma once
#include <memory>

class Game;
class particleManagerGeneral;

// The burst that ends a set: nine spawns about the middle of the stage. The manager is made at
// the first, and the screen releases it in destroy.
void celebrate(Game& game, std::unique_ptr<particleManagerGeneral>& prt);
