#pragma once
// The root of what the director shows; declared with Layer.
#include "engine/scene/Layer.h"
