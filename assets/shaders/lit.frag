#include "lighting.glsl"
#include "fog.glsl"
#ifdef SHADOWS
#include "shadow.glsl"
in vec4 vLight;
#endif
in vec2 vUv;
in vec4 vLit;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 frag;
void main() {
#ifdef TEXTURED
  vec4 base = texture(uTex, vUv) * uColor;
#else
  vec4 base = uColor;
#endif
#ifdef SHADOWS
  vec3 light = vLit.rgb + uLightColor * (vLight.w * SunVisible(vLight.xyz));
#else
  vec3 light = vLit.rgb;
#endif
  frag = vec4(ApplyFog(base.rgb * light, vLit.a), base.a);
}
