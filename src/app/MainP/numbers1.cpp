/*
 * Passes the atlas's arrival on to the quiz through startNumbers1.
 */
#include "MainP/numbers1.h"

#include "states/Play.h"

void numbers1::arrived(Play& play) { play.startNumbers1(); }
