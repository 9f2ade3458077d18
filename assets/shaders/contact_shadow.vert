// A patch of shade under a car, flat in world space.
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aStrength;
uniform mat4 uViewProj;
out vec2 vUv;
out float vStrength;
void main() {
  vUv = aUv;
  vStrength = aStrength;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
