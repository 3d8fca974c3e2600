/*
 * Passes the atlas's arrival on to the screen through startCounting.
 */
#include "MainP/counting.h"

#include "states/Count.h"

void counting::arrived(Count& count) { count.startCounting(); }
