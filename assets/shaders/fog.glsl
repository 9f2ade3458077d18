// Distance fog, shared by every lit shader.
uniform vec2 uFog;  // start, 1 / (end - start); a far start for no fog
uniform vec3 uFogColor;  // linear

// How much of the fog colour covers a point at this distance from the eye (0: none).
float FogAmount(float dist) { return clamp((dist - uFog.x) * uFog.y, 0.0, 1.0); }

vec3 ApplyFog(vec3 c, float amount) { return mix(c, uFogColor, amount); }
