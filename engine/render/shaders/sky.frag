#version 300 es
// Sky gradient by view direction: ground below the horizon, horizon to zenith above, and a
// soft glow around the sun.
precision highp float;

in vec2 vNdc;

uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;     // unit vector toward the sun (zero: no sun)
uniform vec3 uSunColor;

out vec4 fragColor;

void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c;
    if (dir.y >= 0.0) c = mix(uHorizon, uZenith, pow(dir.y, 0.6));
    else c = mix(uHorizon, uGround, pow(min(-dir.y * 4.0, 1.0), 0.7));
    float s = max(dot(dir, uToSun), 0.0);
    c += uSunColor * (pow(s, 800.0) * 2.0 + pow(s, 12.0) * 0.15);
    fragColor = vec4(c, 1.0);
}
