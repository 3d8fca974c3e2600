/*
 * Passes the atlas's arrival on to the screen through startWords.
 */
#include "MainP/WordsGreen.h"

#include "states/Words.h"

void WordsGreen::arrived(Words& words) { words.startWords(); }
