#pragma once
#include "framework/ui/Panel.h"
#include "Helper.h"
