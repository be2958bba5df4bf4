#pragma once
#include "platform/ui/Thing.h"
