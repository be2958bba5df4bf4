#pragma once

// The Font Awesome (solid) glyphs of the games and storybooks.
namespace GameIcons {
inline constexpr char32_t kPuzzle = 0xf12e;
inline constexpr char32_t kBookOpen = 0xf518;
inline constexpr char32_t kChevronLeft = 0xf053;
inline constexpr char32_t kChevronRight = 0xf054;
} // namespace GameIcons
