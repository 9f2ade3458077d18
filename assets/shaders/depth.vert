// Depth only, into the sun's shadow map.
layout(location = 0) in vec3 aPos;
uniform mat4 uModel, uLightViewProj;
// The position goes through one matrix, then the other: two products a vertex, not a
// matrix-by-matrix one first.
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0)); }
