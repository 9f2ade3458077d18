// Light is added and multiplied in linear values; colours are authored, and the screen shows
// them, gamma-encoded. A gamma of 2.2 is close enough to sRGB and costs one pow.
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }

// Linear light to the screen. Up to the knee colours pass unchanged, so an authored colour
// under plain light shows as authored; above it a shoulder rolls highlights (sun glints, a lit
// white cloud) off towards white instead of clipping them flat.
vec3 ToneMap(vec3 c) {
  const float knee = 0.6;
  vec3 over = max(c - knee, 0.0);
  return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}
vec3 ToDisplay(vec3 linear) { return pow(ToneMap(linear), vec3(1.0 / 2.2)); }
// For colours that are not lit (markers, unlit UI in the world): exactly the authored colour.
vec3 ToDisplayUntoned(vec3 linear) { return pow(clamp(linear, 0.0, 1.0), vec3(1.0 / 2.2)); }
