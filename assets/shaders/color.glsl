// Light is added and multiplied in linear values; colours are authored, and the screen shows
// them, gamma-encoded. A gamma of 2.2 is close enough to sRGB and costs one pow.
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }

// Linear light to the screen. Up to the knee colours pass unchanged, so an authored colour
// under plain light shows as authored; above it a shoulder rolls highlights (sun glints, a lit
// white cloud) off towards white instead of clipping them flat. The shoulder is rational, not
// exponential: one divide a pixel is what a software renderer can afford.
vec3 ToneMap(vec3 c) {
  const float knee = 0.6, room = 1.0 - knee;
  vec3 over = max(c - knee, 0.0);
  return min(c, vec3(knee)) + over * room / (over + room);
}
// Tone-mapped (or, for colours that are not lit, clamped) linear light to the screen's values.
vec3 Encode(vec3 c) { return pow(c, vec3(1.0 / 2.2)); }
vec3 ToDisplay(vec3 linear) { return Encode(ToneMap(linear)); }
