// The lit shader in builds by #define, so no pixel pays for a branch or a texture it does not
// use: TEXTURED, SHADOWS, and PIXEL_LIGHT, which works light out per pixel from the
// interpolated normal. Without it light is worked out per vertex, the cheap form: the same on
// flat faces, coarser on smooth ones. A pixel always fetches its texture and its shadow, and
// fogs by its distance.
#include "lighting.glsl"
#include "fog.glsl"
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel, uViewProj, uLightViewProj;
uniform mat3 uNormalMat;
uniform float uTexScale;
uniform int uUnlit;
uniform vec3 uCamPos;
out vec2 vUv;
out vec4 vLit;  // rgb: the light that reaches the face (ambient only when shadowed); a: fog
#ifdef PIXEL_LIGHT
out vec3 vNormal;
#endif
#ifdef SHADOWS
out vec4 vLight;  // xyz: the point in the shadow map; w: how square the sun meets the face
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  float ndl = uUnlit == 1 ? 0.0 : SunFacing(n);
  vec3 ambient = uUnlit == 1 ? vec3(1.0) : Ambient(n);
  // Fog per vertex: it only grows past the start distance, where faces are small on screen.
  float fog = FogAmount(distance(w.xyz, uCamPos));
#ifdef PIXEL_LIGHT
  vNormal = n;
  vLit = vec4(0.0, 0.0, 0.0, fog);
#elif defined(SHADOWS)
  vLit = vec4(ambient, fog);
#else
  vLit = vec4(ambient + uLightColor * ndl, fog);
#endif
#ifdef SHADOWS
  // Orthographic light: no divide, and the slope bias is settled per vertex.
  vec3 l = (uLightViewProj * w).xyz * 0.5 + 0.5;
  vLight = vec4(l.xy, l.z - max(0.0015 * (1.0 - ndl), 0.0006), ndl);
#endif
  vUv = aUv * uTexScale;
  gl_Position = uViewProj * w;
}
