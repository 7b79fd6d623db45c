#include "engine/core/Log.h"
#include "framework/ui/Panel.h"
