// Darkest under the body, fading out beside the wheels and past the bumpers: a rounded
// rectangle, flat over the middle three fifths, whose edge falls off like shade does.
in vec2 vUv;
in float vStrength;
out vec4 frag;
void main() {
  vec2 p = abs(vUv * 2.0 - 1.0);
  float d = clamp(length(max(p - 0.6, 0.0)) / 0.4, 0.0, 1.0);
  float a = vStrength * (1.0 - d) * (1.0 - d);
  frag = vec4(0.0, 0.0, 0.0, a);
}
