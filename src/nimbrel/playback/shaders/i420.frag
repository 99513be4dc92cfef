#version 440

layout(location = 0) in vec2 sampleAt;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    mat4 colours; // (Y, Cb, Cr, 1) to (R, G, B, 1)
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D lumaPlane;
layout(binding = 2) uniform sampler2D cbPlane;
layout(binding = 3) uniform sampler2D crPlane;

void main() {
    vec4 yuv = vec4(texture(lumaPlane, sampleAt).r, texture(cbPlane, sampleAt).r,
                    texture(crPlane, sampleAt).r, 1.0);
    fragColor = vec4(clamp((colours * yuv).rgb, 0.0, 1.0), 1.0) * qt_Opacity;
}
