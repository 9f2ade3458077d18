/*
 * Computes each sound from formulas as floats around -1 to 1, then converts the lot to 16-bit
 * samples. Single sounds evaluate one function of time through the tone helper, while music goes
 * through Tune, which lays out notes one beat after another. An unknown name leaves the buffer
 * empty, which MixerBackend takes to mean that the clip does not exist.
 */
#include "platform/audio/SynthClips.h"

#include <algorithm>
#include <cmath>

namespace gl {
namespace {
constexpr float kTau = 6.2831853f;

std::vector<int16_t> ToPcm(const std::vector<float>& f) {
  std::vector<int16_t> out(f.size());
  // The clamp keeps the cast in range when summed waves pass full scale: 1.2 becomes 32000, not
  // 38400, which int16_t cannot hold.
  for (size_t i = 0; i < f.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(f[i], -1.f, 1.f) * 32000);
  return out;
}

// Rises from 0 to 1 over attack and falls back to 0 over release, so a note starts and ends
// without a click. For the beep (0.18, 0.005, 0.05) the level is full from 0.005 s to 0.13 s.
float Envelope(float t, float len, float attack, float release) {
  if (t < attack) return t / attack;
  if (t > len - release) return std::max(0.f, (len - t) / release);
  return 1;
}

// A short tune: notes in semitones from A3 (-99 rests), each `beat` seconds, over a bass.
std::vector<float> Tune(const std::vector<int>& notes, float beat, int bassRoot, float wave) {
  size_t per = static_cast<size_t>(beat * kSynthRate);
  std::vector<float> s(per * notes.size(), 0.f);
  for (size_t n = 0; n < notes.size(); ++n) {
    // The bass moves up five semitones on every second group of four notes: with bassRoot 0 it
    // alternates between 55 Hz and about 73.4 Hz.
    float bassF = 110.f * std::pow(2.f, (bassRoot + (n / 4 % 2 ? 5 : 0)) / 12.f) / 2;
    for (size_t i = 0; i < per; ++i) {
      // t restarts with each note, as the envelope needs; g runs through the whole tune, so the
      // bass wave does not restart at every note.
      float t = float(i) / kSynthRate, g = float(n * per + i) / kSynthRate;
      float v = 0;
      if (notes[n] > -99) {
        float f = 220.f * std::pow(2.f, notes[n] / 12.f);
        float ph = std::fmod(f * t, 1.f);
        v += (wave > 0.5f ? (ph < 0.5f ? 0.5f : -0.5f) : std::sin(kTau * ph)) * 0.3f *
             Envelope(t, beat, 0.01f, beat * 0.4f);
      }
      v += std::sin(kTau * bassF * g) * 0.18f;
      if (i < per / 8) v += (std::sin(float(i) * 12.9898f) * 43758.5f - std::floor(std::sin(float(i) * 12.9898f) * 43758.5f) - 0.5f) * 0.1f;
      s[n * per + i] = v;
    }
  }
  return s;
}

}  // namespace

const std::vector<std::string>& SynthClipNames() {
  static const std::vector<std::string> n = {"engine", "beep", "horn", "click", "skid",
                                             "music_menu", "music_gameplay", "music_win", "music_fail"};
  return n;
}

std::vector<int16_t> SynthesizeClip(const std::string& name) {
  std::vector<float> s;
  auto tone = [&](float seconds, auto fn) {
    size_t n = static_cast<size_t>(seconds * kSynthRate);
    s.resize(n);
    for (size_t i = 0; i < n; ++i) s[i] = fn(float(i) / kSynthRate, seconds);
  };
  if (name == "engine") {
    // Whole cycles of 110 Hz so the loop has no seam.
    tone(100.f / 110.f, [](float t, float) {
      float f = 110;
      // The ramp runs at half of f, 55 Hz, and so completes 50 whole cycles while the main tone
      // completes 100.
      return 0.35f * std::sin(kTau * f * t) + 0.25f * std::sin(kTau * f * 2 * t + 0.5f) +
             0.15f * (std::fmod(f * 0.5f * t, 1.f) * 2 - 1);
    });
  } else if (name == "beep") {
    tone(0.18f, [](float t, float len) { return 0.5f * std::sin(kTau * 880 * t) * Envelope(t, len, 0.005f, 0.05f); });
  } else if (name == "horn") {
    tone(0.7f, [](float t, float len) {
      return (0.4f * std::sin(kTau * 440 * t) + 0.3f * std::sin(kTau * 554 * t)) * Envelope(t, len, 0.01f, 0.15f);
    });
  } else if (name == "click") {
    tone(0.04f, [](float t, float len) { return 0.6f * std::sin(kTau * 1800 * t) * (1 - t / len); });
  } else if (name == "skid") {
    uint32_t seed = 12345;
    tone(1.0f, [&](float t, float len) {
      // The fixed seed and wrapping unsigned arithmetic give the same noise on every call; the top
      // 24 bits are then scaled to the range -1 to 1.
      seed = seed * 1664525u + 1013904223u;
      float noise = float(seed >> 8) / float(1 << 24) * 2 - 1;
      return 0.3f * noise * (0.6f + 0.4f * std::sin(kTau * 7 * t)) * Envelope(t, len, 0.05f, 0.05f);
    });
  } else if (name == "music_menu") {
    s = Tune({0, 4, 7, 12, 7, 4, 0, -99, 5, 9, 12, 17, 12, 9, 5, -99}, 0.25f, 0, 0);
  } else if (name == "music_gameplay") {
    s = Tune({0, 0, 12, 0, 10, 0, 7, 5, 0, 0, 12, 0, 15, 12, 10, 7}, 0.15f, -12, 1);
  } else if (name == "music_win") {
    s = Tune({0, 4, 7, 12, 16, 19, 24, -99}, 0.18f, 0, 0);
  } else if (name == "music_fail") {
    s = Tune({7, 6, 5, 4, 3, 2, 1, 0}, 0.3f, -5, 0);
  }
  return ToPcm(s);
}

}  // namespace gl
