#version 440

layout(location = 0) in vec4 vertexCoord;
layout(location = 1) in vec2 textureCoord;
layout(location = 0) out vec2 sampleAt;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    mat4 colours;
    float qt_Opacity;
};

void main() {
    sampleAt = textureCoord;
    gl_Position = qt_Matrix * vertexCoord;
}
