// The ground's colour from its splat: the layers are laid over the bare dirt one after the
// other, each by its own weight, so where two meet the later one wins by its share. The splat
// holds weights, not colours: it is read as it is stored, not decoded from sRGB.
uniform sampler2D uSplatTex;
uniform vec3 uDirt, uRoad, uVerge, uGrass, uSnow;  // linear
#ifdef DETAIL
uniform sampler2D uDetailTex;  // grey round 0.5
uniform float uDetail;         // 0 for ground that has no detail texture
#endif

vec3 TerrainColor(vec2 splatUv, vec2 detailUv) {
  vec4 w = texture(uSplatTex, splatUv);
  vec3 c = mix(uDirt, uRoad, w.r);
  c = mix(c, uVerge, w.g);
  c = mix(c, uGrass, w.b);
  c = mix(c, uSnow, w.a);
#ifdef DETAIL
  c *= 1.0 + (texture(uDetailTex, detailUv).r * 2.0 - 1.0) * uDetail;
#endif
  return c;
}
