// The sun's shadow, shared by every shader that receives it. Two maps side by side in one
// texture: the near one (x 0 to 0.5) sharp round the first metres of the view, the far one
// (x 0.5 to 1) coarser round the road ahead.
uniform sampler2DShadow uShadow;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;   // one texel of the atlas
uniform vec4 uShadowSpread;  // the filter's step in the near (xy) and the far (zw) map

// Four compares on a rotated grid; with the sampler's own bilinear compare (soft shadows) they
// weigh sixteen texels, so an edge fades over a few texels instead of stepping. The step is a
// few centimetres of ground or a texel, whichever is more, so an edge is as soft in a sharp
// map as in a coarse one.
#ifdef PAIRED_TAPS
// The grid's taps come in opposite pairs, so the left pixel of each pair of columns takes two
// and the right one the other two, and each adds half its neighbour's difference (dFdx):
// both see all four, for half the fetches. The shadow then changes every other pixel across
// the row, a step far finer than the filter's fade. side is 1 on the left pixel and -1 on the
// right, worked out from how the pair's columns fall, so it holds on any target.
float ShadowPcf(vec3 l, vec2 t) {
  float p = fract(gl_FragCoord.x * 0.5);
  float side = (0.5 - p) * dFdx(p) * 8.0;
  vec2 a = vec2(-0.5, -1.5) * side, b = vec2(1.5, -0.5) * side;
  float own = 0.5 * (texture(uShadow, vec3(l.xy + a * t, l.z)) +
                     texture(uShadow, vec3(l.xy + b * t, l.z)));
  return own + 0.5 * side * dFdx(own);
}
#else
float ShadowPcf(vec3 l, vec2 t) {
  return 0.25 * (texture(uShadow, vec3(l.xy + vec2(-0.5, -1.5) * t, l.z)) +
                 texture(uShadow, vec3(l.xy + vec2(1.5, -0.5) * t, l.z)) +
                 texture(uShadow, vec3(l.xy + vec2(0.5, 1.5) * t, l.z)) +
                 texture(uShadow, vec3(l.xy + vec2(-1.5, 0.5) * t, l.z)));
}
#endif

// How much sun reaches a point, given its place in both maps; 1 is none of it blocked.
float SunVisible(vec3 near, vec3 far) {
  // The near map wins wherever its taps stay inside its own half.
  vec2 m = uShadowTexel * 3.0;
  bool inNear = near.x > m.x && near.x < 0.5 - m.x && near.y > m.y && near.y < 1.0 - m.y &&
                near.z < 1.0;
  vec3 l = inNear ? near : far;
  vec2 spread = inNear ? uShadowSpread.xy : uShadowSpread.zw;
  // A little constant bias; the normal offset and the casters' slope-scaled bias do the rest.
  l.z -= 0.0002;
  // Without a border colour the far map's edge would smear its last texels outwards: shadows
  // fade out over the last tenth instead, so no line shows where the map ends.
  vec2 e = min(far.xy - vec2(0.5, 0.0), vec2(1.0) - far.xy) * vec2(2.0, 1.0);
  float fade = inNear ? 1.0 : clamp(min(e.x, e.y) * 10.0, 0.0, 1.0) * step(far.z, 1.0);
  return 1.0 - uShadowStrength * fade * (1.0 - ShadowPcf(l, spread));
}
