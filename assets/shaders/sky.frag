// Gradient, clouds from a tiling noise texture, and the sun's disc and glow. The gradient is
// blended in the authored colours, as the sky was designed; the result is shown through the
// same tone map as the lit world, so a fog of the horizon's colour meets it exactly.
#include "color.glsl"
in vec3 vDir;
uniform sampler2D uNoise;
uniform vec3 uTop, uHorizon, uGround, uSunDir, uSunColor;
uniform vec2 uRot;  // cos and sin of the sky's rotation
uniform float uCloudiness;
out vec4 frag;
void main() {
  vec3 d = normalize(vDir);
  // The sky turns about the vertical axis; the sun turns with it.
  vec3 rd = vec3(uRot.x * d.x - uRot.y * d.z, d.y, uRot.y * d.x + uRot.x * d.z);
  float up = max(d.y, 0.0);
  vec3 c = mix(uHorizon, uTop, sqrt(up));
  vec2 cp = rd.xz / (max(rd.y, 0.0) + 0.12) * 0.2;
  float cl = texture(uNoise, cp).r * 0.6 + texture(uNoise, cp * 2.3).r * 0.4;
  cl = clamp((cl - 1.0 + uCloudiness) / uCloudiness, 0.0, 1.0) * clamp(up * 4.0, 0.0, 1.0);
  c = mix(c, vec3(1.0), cl * 0.8);
  c = mix(c, uGround, clamp(-d.y * 4.0, 0.0, 1.0));
  float s = max(dot(rd, uSunDir), 0.0), s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  c += uSunColor * (smoothstep(0.9986, 0.9994, s) * 3.0 + s8 * s4 * 0.25);
  frag = vec4(ToDisplay(ToLinear(c)), 1.0);
}
