#pragma once

// Lines with what CMake lists treat specially keep the line count: ; [ ] \ "
#include "engine/core/Log.h"
const char* kText = "a;b[c]d\\";
  #  include "data/config/Records.h"
