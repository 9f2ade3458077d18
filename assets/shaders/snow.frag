in vec2 vUv;
in float vFade;
out vec4 frag;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  frag = vec4(1.0, 1.0, 1.0, (1.0 - smoothstep(0.4, 1.0, r)) * 0.85 * vFade);
}
