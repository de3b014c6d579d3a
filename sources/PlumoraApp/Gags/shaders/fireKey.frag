#version 440
// The fire on black, keyed by its brightness: black vanishes and the flames lighten what lies
// below, since the video path hands the picture over without its alpha.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    float key = max(c.r, max(c.g, c.b));
    fragColor = vec4(c.rgb, key) * qt_Opacity;
}
