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
// Tone-mapped (or, for colours that are not lit, clamped) linear light to the screen's values:
// c to the power 1 / 2.2, within 1 % over the whole range (3 levels of 255 in the deepest
// shadows), for one square root instead of a pow: a software renderer pays for a pow with a log
// and an exp on every pixel. 1 stays exactly 1.
vec3 Encode(vec3 c) {
  vec3 s = sqrt(max(c, 0.0));
  return s * (1.14 - 0.14 * s);
}
vec3 ToDisplay(vec3 linear) { return Encode(ToneMap(linear)); }
