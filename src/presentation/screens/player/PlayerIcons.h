#pragma once

// Font Awesome glyphs of the player overlays (solid style, except subtitles in the regular style).
namespace PlayerIcons {
inline constexpr char32_t kBack = 0xf053;     // chevron-left
inline constexpr char32_t kPrevious = 0xf053; // chevron-left
inline constexpr char32_t kNext = 0xf054;     // chevron-right
inline constexpr char32_t kPlay = 0xf04b;
inline constexpr char32_t kPause = 0xf04c;
inline constexpr char32_t kRewind = 0xf2ea;   // rotate-left
inline constexpr char32_t kForward = 0xf2f9;  // rotate-right
inline constexpr char32_t kAspect = 0xf065;   // expand
inline constexpr char32_t kSubtitles = 0xf20a; // closed-captioning, regular style
inline constexpr char32_t kAudio = 0xf028;    // volume-high
} // namespace PlayerIcons
