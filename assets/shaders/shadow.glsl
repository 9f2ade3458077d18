// The sun's shadow map, shared by every shader that receives shadows.
uniform sampler2DShadow uShadow;
uniform float uShadowStrength;

// How much sun reaches a point (xyz: its place in the shadow map, z already biased); 1 is none
// of it blocked.
float SunVisible(vec3 l) { return 1.0 - uShadowStrength * (1.0 - texture(uShadow, l)); }
