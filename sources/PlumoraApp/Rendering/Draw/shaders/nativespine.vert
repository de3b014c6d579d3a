#version 440

layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;

layout(location = 0) out vec4 vColor;
layout(location = 1) out vec2 vUv;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // 1 for a straight atlas, whose vertex colours are premultiplied here; 0 when the runtime
    // premultiplied them already.
    float premultiplyVertexColor;
};

void main()
{
    float scale = mix(1.0, color.a, premultiplyVertexColor);
    vColor = vec4(color.rgb * scale, color.a) * qt_Opacity;
    vUv = uv;
    gl_Position = qt_Matrix * vec4(position, 0.0, 1.0);
}
