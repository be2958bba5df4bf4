#pragma once
#include <cstdio>

// One line per target in one form for every benchmark, so that scripts/bench can gather the
// figures of all of them into a single table. A benchmark that measures several times prints
// the line each time; the last one counts.
inline void printVerdict(const char *what, double figure, double target, const char *unit)
{
    std::printf("VERDICT | %s | %.2f %s | <= %.2f %s | %s\n", what, figure, unit, target, unit,
                figure <= target ? "met" : "NOT MET");
    std::fflush(stdout);
}
