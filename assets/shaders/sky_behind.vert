// A full-screen triangle on the far plane, drawn after the opaque world with the depth test so
// only the pixels nothing covers fetch the small sky picture.
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
