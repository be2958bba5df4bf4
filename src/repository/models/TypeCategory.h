#pragma once

// The catalogue kind of a per-category request; it picks the live, movie or series operation.
enum class TypeCategory { live, movies, series };
