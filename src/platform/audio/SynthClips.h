#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gl {

// Sounds made at load time, so the game ships no audio files: 16-bit mono at kSynthRate.
constexpr int kSynthRate = 22050;
// "engine" (a loopable note at 110 Hz; play it faster for a higher pitch), "beep", "horn",
// "click", "skid", and the loops "music_menu", "music_gameplay", "music_win", "music_fail".
// Empty for any other name.
std::vector<int16_t> SynthesizeClip(const std::string& name);
const std::vector<std::string>& SynthClipNames();

}  // namespace gl
