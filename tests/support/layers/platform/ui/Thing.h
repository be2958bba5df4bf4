#pragma once
// Only here for the relative include above; the ui may include any layer.
#include "presentation/screens/tv/TvHubScreen.h"
