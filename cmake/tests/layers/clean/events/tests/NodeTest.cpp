#include "EventTestSupport.h"
#include "data/config/Records.h"
#include <string>
