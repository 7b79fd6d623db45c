#pragma once

#include "app/Root.h"
