/*
 * Passes the atlas's arrival on to the quiz through startNumbers2.
 */
#include "MainP/numbers2.h"

#include "states/Play.h"

void numbers2::arrived(Play& play) { play.startNumbers2(); }
