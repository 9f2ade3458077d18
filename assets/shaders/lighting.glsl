// Light that reaches a surface, shared by every lit shader. Every colour here is linear light.
uniform vec3 uLightDir, uLightColor;
// Ambient from all around, plus a hemisphere: the sky's colour on faces that look up, the
// ground's bounce on faces that look down.
uniform vec3 uAmbient, uAmbientSky, uAmbientGround;

// How square the sun meets a surface of normal n (0 when it faces away).
float SunFacing(vec3 n) { return max(dot(n, -uLightDir), 0.0); }

vec3 Ambient(vec3 n) { return uAmbient + mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5); }
