// A plain copy of a picture (the sky picture, the scaled 3D view).
in vec2 vUv;
uniform sampler2D uImage;
out vec4 frag;
void main() { frag = vec4(texture(uImage, vUv).rgb, 1.0); }
