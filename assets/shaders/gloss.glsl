// Glossy surfaces: what paint, rims and glass mirror and how the sun glints on them. Every
// colour is linear light.
uniform vec3 uSkyTop, uSkyHorizon, uSkyGround;  // the scene's sky, mirrored
uniform float uMetallic, uGlossiness, uClearCoat;

// The sky seen along a direction: the procedural sky's gradient, a small environment that is
// always the scene's own sky (its clouds and sun disc are left out).
vec3 SkyAlong(vec3 d) {
  vec3 above = mix(uSkyHorizon, uSkyTop, sqrt(max(d.y, 0.0)));
  return mix(above, uSkyGround, clamp(-d.y * 4.0, 0.0, 1.0));
}

// Schlick's Fresnel term: a surface mirrors more the more edge-on it is seen.
vec3 Fresnel(vec3 f0, float ndv) {
  float x = 1.0 - ndv, x2 = x * x;
  return f0 + (1.0 - f0) * (x2 * x2 * x);
}

// The colour of a lit glossy surface: diffuse is the base lit by `light` (ambient and sun);
// sun is how much sun reaches it (facing times shadow); n the normal, v towards the eye.
vec3 Glossy(vec3 base, vec3 light, float sun, vec3 n, vec3 v) {
  float ndv = max(dot(n, v), 1e-3);
  vec3 r = reflect(-v, n), sky = SkyAlong(r);
  float ndh = max(dot(n, normalize(v - uLightDir)), 0.0);
  // The surface's own layer: a dielectric mirrors 4 %, a metal its colour and has no diffuse.
  vec3 f = Fresnel(mix(vec3(0.04), base, uMetallic), ndv) * uGlossiness;
  float power = exp2(1.0 + 10.0 * uGlossiness);
  float glint = pow(ndh, power) * (power + 8.0) * 0.04 * sun;
  vec3 c = base * light * (1.0 - uMetallic) * (1.0 - f) + f * (sky + uLightColor * glint);
  // A clear coat: a thin hard varnish over it, with its own sharp highlight.
  float coat = uClearCoat * Fresnel(vec3(0.04), ndv).x;
  float coatGlint = pow(ndh, 1024.0) * 41.0 * sun;
  return c * (1.0 - coat) + coat * (sky + uLightColor * coatGlint);
}
