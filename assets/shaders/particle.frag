// A round soft-edged puff, tinted by its vertex colour, which comes premultiplied by its
// alpha so flames (added) and dust (laid over) share one pass.
in vec2 vUv;
in vec4 vColor;
out vec4 frag;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = smoothstep(1.0, 0.2, r);
  frag = vColor * a;
}
