#pragma once
#include "../ui/Thing.h"
