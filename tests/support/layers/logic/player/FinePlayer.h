#pragma once
#include "platform/core/Fine.h"
#include "logic/player/UiInPlayer.h"
#include <QtGui/QImage>
