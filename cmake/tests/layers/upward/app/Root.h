#pragma once
#include "engine/core/Log.h"
#include "../../clean/engine/core/Log.h"
