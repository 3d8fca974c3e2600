/*
 * Passes the atlas's arrival on to the screen through startFlying.
 */
#include "MainP/LettersE.h"

#include "states/FlyingLetters.h"

void LettersE::arrived(FlyingLetters& screen) { screen.startFlying(); }
