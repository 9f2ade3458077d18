// Light that reaches a surface: the sun and the scene's ambient, shared by every lit shader.
uniform vec3 uLightDir, uLightColor, uAmbient;

// How square the sun meets a surface of normal n (0 when it faces away).
float SunFacing(vec3 n) { return max(dot(n, -uLightDir), 0.0); }

// The ambient a surface of normal n gets: a little more from above than from below.
vec3 Ambient(vec3 n) { return uAmbient * (0.75 + 0.25 * n.y); }
