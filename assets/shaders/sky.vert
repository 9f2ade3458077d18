// The sky is worked out on a picture a few times smaller than the screen: its gradient, clouds
// and sun glow are soft, so one bilinear fetch a pixel shows the same sky for a fraction of the
// cost.
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  // Both ends of the ray are affine in the screen position, so the ray interpolates exactly.
  vec4 n = uInvViewProj * vec4(p, -1.0, 1.0), f = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = f.xyz / f.w - n.xyz / n.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
