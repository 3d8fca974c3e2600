/*
 * Passes the atlas's arrival straight on to the quiz screen's startColors.
 */
#include "MainP/Colors.h"

#include "states/Play.h"

void Colors::arrived(Play& play) { play.startColors(); }
