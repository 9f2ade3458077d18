// The scaled 3D view reaches the screen as a screen-sized rectangle of two triangles with a
// plain copy of the texture: on the software renderer a little quicker than one oversized
// triangle, and a scaling blit is no quicker than either.
out vec2 vUv;
void main() {
  int i = gl_VertexID;
  vec2 p = vec2(i == 1 || i == 2 || i == 4 ? 1.0 : 0.0, i == 2 || i == 4 || i == 5 ? 1.0 : 0.0);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
