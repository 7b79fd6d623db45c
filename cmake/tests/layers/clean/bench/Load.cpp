#include "data/config/Records.h"
#include "app/Root.cpp"
