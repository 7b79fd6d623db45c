#include "FrameworkFixture.h"
#include "framework/ui/Panel.h"
