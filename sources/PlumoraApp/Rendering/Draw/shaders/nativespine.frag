#version 440

layout(location = 0) in vec4 vColor;
layout(location = 1) in vec2 vUv;

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float premultiplyVertexColor;
};

layout(binding = 1) uniform sampler2D atlasPage;

void main()
{
    // Premultiplied page sample times premultiplied vertex colour.
    fragColor = texture(atlasPage, vUv) * vColor;
}
