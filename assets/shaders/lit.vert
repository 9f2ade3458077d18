// The lit shader in builds by #define, so no pixel pays for a branch or a texture it does not
// use: TEXTURED, SHADOWS, PIXEL_LIGHT, which works light out per pixel from the interpolated
// normal, and GLOSSY (with PIXEL_LIGHT), for surfaces that mirror the sky. Without PIXEL_LIGHT
// light is worked out per vertex, the cheap form: the same on flat faces, coarser on smooth
// ones. A pixel always fetches its texture and its shadow. PIXEL_FOG fogs each pixel by its own
// distance, for meshes whose triangles are long beside the fog's depth; without it fog is
// worked out per vertex, which on short triangles comes within a percent of it. TERRAIN
// (instead of TEXTURED) blends the ground's layers by a splat laid over the world's xz plane,
// and DETAIL adds a fine tiling texture over it.
#include "lighting.glsl"
#include "fog.glsl"
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in float aOcclusion;  // of the sky: it dims the ambient only
layout(location = 5) in vec4 aColor;       // linear; it tints the material's colour
uniform mat4 uModel, uViewProj;
uniform mat3 uNormalMat;
uniform float uTexScale;
uniform int uUnlit;
uniform vec3 uCamPos;
out vec2 vUv;
#ifdef TERRAIN
uniform vec4 uSplat;  // the splat's corner in world xz, 1 / the metres it covers
out vec2 vSplatUv;
#endif
out vec4 vColor;
out vec4 vLit;  // rgb: the light that reaches the face (ambient only when shadowed); a: fog
#if defined(PIXEL_FOG) || defined(GLOSSY)
out vec3 vWorld;
#endif
#ifdef PIXEL_LIGHT
out vec3 vNormal;
out float vOcclusion;
#endif
#ifdef SHADOWS
uniform mat4 uShadowMat[2];  // world to the near and the far map
uniform vec2 uShadowOffset;  // metres along the normal, near and far
out vec3 vShadowNear;
out vec4 vShadowFar;  // w: how square the sun meets the face
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  float ndl = uUnlit == 1 ? 0.0 : SunFacing(n);
  vec3 ambient = uUnlit == 1 ? vec3(1.0) : Ambient(n) * aOcclusion;
  // Fog per vertex on the cheap levels (it only grows past the start distance, where faces
  // are small on screen) and on short triangles; the finer levels fog long ones per pixel.
#if defined(PIXEL_FOG) || defined(GLOSSY)
  vWorld = w.xyz;
#endif
#ifdef PIXEL_FOG
  float fog = 0.0;
#else
  float fog = FogAmount(distance(w.xyz, uCamPos), w.y);
#endif
#ifdef PIXEL_LIGHT
  vNormal = n;
  vOcclusion = uUnlit == 1 ? 1.0 : aOcclusion;
  vLit = vec4(0.0, 0.0, 0.0, fog);
#elif defined(SHADOWS)
  vLit = vec4(ambient, fog);
#else
  vLit = vec4(ambient + uLightColor * ndl, fog);
#endif
#ifdef SHADOWS
  // Orthographic light: no divide. Looked up off the surface along its normal, by a texel and
  // a half of each map, so a face never shadows itself.
  vShadowNear = (uShadowMat[0] * vec4(w.xyz + n * uShadowOffset.x, 1.0)).xyz;
  vShadowFar = vec4((uShadowMat[1] * vec4(w.xyz + n * uShadowOffset.y, 1.0)).xyz, ndl);
#endif
#ifdef TERRAIN
  vSplatUv = (w.xz - uSplat.xy) * uSplat.zw;
  // The detail follows the world, not the mesh, so the ground, however it was cut, shows one
  // grain at one size.
  vUv = w.xz * uTexScale;
#else
  vUv = aUv * uTexScale;
#endif
  vColor = aColor;
  gl_Position = uViewProj * w;
}
