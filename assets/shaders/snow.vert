// Flakes in a box that wraps round the camera: each flake's place is its seed, carried down
// by time and folded back into the box, so the snow never runs out or thins.
layout(location = 0) in vec3 aPos;  // the flake's seed, each in [0, 1)
layout(location = 2) in vec2 aUv;   // its corner
uniform mat4 uViewProj;
uniform vec3 uCamPos, uRight, uUp;
uniform float uTime, uArea, uFall, uSize;
out vec2 vUv;
out float vFade;
void main() {
  vec3 drift = vec3(sin(uTime * 0.7 + aPos.y * 40.0) * 0.3, -uTime * uFall, 0.0);
  vec3 p = fract((aPos * uArea + drift - uCamPos) / uArea) - 0.5;
  vec3 w = uCamPos + p * uArea;
  // Thinner towards the box's faces, so flakes do not pop in and out at its edge.
  vFade = clamp((0.5 - max(max(abs(p.x), abs(p.y)), abs(p.z))) * 8.0, 0.0, 1.0);
  vUv = aUv;
  w += (uRight * (aUv.x - 0.5) + uUp * (aUv.y - 0.5)) * uSize;
  gl_Position = uViewProj * vec4(w, 1.0);
}
