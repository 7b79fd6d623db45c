#include "screens/Screen.h"
