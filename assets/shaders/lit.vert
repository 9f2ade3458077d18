// The lit shader in four builds (TEXTURED or not, SHADOWS or not), so no pixel pays for a
// branch or a texture it does not use. Faces are flat, so light and ambient are worked out per
// vertex; a pixel only fetches its texture and its shadow, and fogs by its distance.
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
#ifdef SHADOWS
out vec4 vLight;  // xyz: the point in the shadow map; w: how square the sun meets the face
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  float ndl = SunFacing(n);
  vec3 ambient = uUnlit == 1 ? vec3(1.0) : Ambient(n);
  if (uUnlit == 1) ndl = 0.0;
  // Fog per vertex: it only grows past the start distance, where faces are small on screen.
  float fog = FogAmount(distance(w.xyz, uCamPos));
#ifdef SHADOWS
  vLit = vec4(ambient, fog);
  // Orthographic light: no divide, and the slope bias is settled per vertex.
  vec3 l = (uLightViewProj * w).xyz * 0.5 + 0.5;
  vLight = vec4(l.xy, l.z - max(0.0015 * (1.0 - ndl), 0.0006), ndl);
#else
  vLit = vec4(ambient + uLightColor * ndl, fog);
#endif
  vUv = aUv * uTexScale;
  gl_Position = uViewProj * w;
}
