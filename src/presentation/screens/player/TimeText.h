#pragma once
#include <QString>
#include <chrono>

// A duration as the player overlays show it, in whole seconds: "05:07" under one hour,
// "1:05:07" from one hour on (hours without a leading zero). Negative durations read as zero.
QString fmt(std::chrono::milliseconds duration);
