#pragma once
#include "../data/config/Records.h"
