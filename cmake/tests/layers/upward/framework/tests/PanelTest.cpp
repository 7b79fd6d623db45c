#include "FrameworkFixture.h"
#include "framework/ui/Panel.h"
#include "engine/core/Log.h"
