// Distance and height fog, shared by every lit shader.
uniform vec2 uFog;        // start, 1 / (end - start); a far start for no fog
uniform vec3 uFogHeight;  // world height, falloff in metres, extra thickness at and below it
uniform vec3 uFogColor;   // linear: the sky's horizon colour where there is a sky

// How much of the fog colour covers a point at this distance from the eye and this world
// height (0: none). Low ground, within the falloff above the fog's height, fogs sooner.
float FogAmount(float dist, float height) {
  float low = clamp(1.0 - (height - uFogHeight.x) / uFogHeight.y, 0.0, 1.0);
  return clamp((dist - uFog.x) * (1.0 + uFogHeight.z * low) * uFog.y, 0.0, 1.0);
}

vec3 ApplyFog(vec3 c, float amount) { return mix(c, uFogColor, amount); }
