#version 300 es
// Depth of shadow casters as the sun sees them.
precision highp float;

layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 9) in float aPart;

uniform mat4 uLightViewProj;
uniform int uPartCount;  // > 0: a part group's draw, placed by part
uniform mat4 uParts[24];

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    if (uPartCount > 0) model = uParts[clamp(int(aPart + 0.5), 0, uPartCount - 1)];
    gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
