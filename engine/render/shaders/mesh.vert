#version 300 es
// Lit and unlit meshes. The model matrix and tint come per instance (attributes 4..8), so one
// draw can place many copies of a mesh; a single draw sets them as constant attributes.
// A part group's draw (uPartCount > 0) places and tints each vertex by its part instead.
precision highp float;

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
layout(location = 9) in float aPart;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform int uPartCount;
uniform mat4 uParts[24];
uniform vec4 uPartTints[24];

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 tint = aTint;
    if (uPartCount > 0) {
        int part = clamp(int(aPart + 0.5), 0, uPartCount - 1);
        model = uParts[part];
        tint = uPartTints[part];
    }
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    vColor = aColor * tint;
    vShadowPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
