#include "lighting.glsl"
#include "fog.glsl"
#include "color.glsl"
#ifdef SHADOWS
#include "shadow.glsl"
in vec3 vShadowNear;
in vec4 vShadowFar;
#endif
#if defined(PIXEL_FOG) || defined(GLOSSY)
in vec3 vWorld;
#endif
#ifdef PIXEL_LIGHT
in vec3 vNormal;
in float vOcclusion;
#endif
#ifdef GLOSSY
#include "gloss.glsl"
#endif
#if defined(PIXEL_FOG) || defined(GLOSSY)
uniform vec3 uCamPos;
#endif
in vec2 vUv;
#ifdef TERRAIN
#include "terrain.glsl"
in vec2 vSplatUv;
#endif
in vec4 vColor;
in vec4 vLit;
uniform sampler2D uTex;
uniform vec4 uColor;  // linear
uniform int uUnlit;
out vec4 frag;
void main() {
#ifdef TERRAIN
  vec4 base = vec4(TerrainColor(vSplatUv, vUv), 1.0) * uColor;
#elif defined(TEXTURED)
  vec4 base = texture(uTex, vUv) * uColor;  // an srgb texture: the fetch is linear already
#else
  vec4 base = uColor;
#endif
  base *= vColor;
#ifdef PIXEL_LIGHT
  vec3 n = normalize(vNormal);
  float sun = uUnlit == 1 ? 0.0 : SunFacing(n);
#ifdef SHADOWS
  sun *= SunVisible(vShadowNear, vShadowFar.xyz);
#endif
  vec3 light = (uUnlit == 1 ? vec3(1.0) : Ambient(n) * vOcclusion) + uLightColor * sun;
#ifdef GLOSSY
  vec3 lit = Glossy(base.rgb, light, sun, n, normalize(uCamPos - vWorld));
#endif
#elif defined(SHADOWS)
  vec3 light = vLit.rgb + uLightColor * (vShadowFar.w * SunVisible(vShadowNear, vShadowFar.xyz));
#else
  vec3 light = vLit.rgb;
#endif
#ifdef PIXEL_FOG
  float fog = FogAmount(distance(vWorld, uCamPos), vWorld.y);
#else
  float fog = vLit.a;
#endif
#ifdef GLOSSY
  vec3 c = ApplyFog(lit, fog);
#else
  vec3 c = ApplyFog(base.rgb * light, fog);
#endif
  // Unlit colours (markers) show exactly as authored. One Encode for both: a software renderer
  // may work out both sides of a choice.
  frag = vec4(Encode(uUnlit == 1 ? min(c, vec3(1.0)) : ToneMap(c)), base.a);
}
