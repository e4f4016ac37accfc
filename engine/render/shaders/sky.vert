#version 300 es
// One triangle covering the viewport, at the far plane, with the view ray through each corner:
// the ray from the near plane to the far plane is linear in the screen position, so the
// interpolated ray is the pixel's own.
precision highp float;

uniform mat4 uInvViewProj;

out vec3 vRay;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
