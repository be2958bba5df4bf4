#pragma once
#include "presentation/screens/tv/TvHubScreen.h"
