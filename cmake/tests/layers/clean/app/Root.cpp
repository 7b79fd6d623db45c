#include "screens/Screen.h"
#include "framework/ui/Panel.h"
