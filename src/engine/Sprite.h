#pragma once
// Sprite is the plain container; it lives with DisplayObjectContainer.
#include "engine/DisplayObjectContainer.h"
