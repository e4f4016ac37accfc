#version 300 es
// Sky gradient by view direction: ground below the horizon, horizon to zenith above, and a
// soft glow around the sun.
precision highp float;

in vec3 vRay;

uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;     // unit vector toward the sun (zero: no sun)
uniform vec3 uSunColor;

out vec4 fragColor;

void main() {
    vec3 dir = normalize(vRay);
    // One power for the gradient above or below the horizon, one logarithm for both sun terms:
    // the same values as each written out, for less of a software renderer's work.
    bool up = dir.y >= 0.0;
    vec3 c = mix(uHorizon, up ? uZenith : uGround, pow(up ? dir.y : min(-dir.y * 4.0, 1.0), up ? 0.6 : 0.7));
    float l = log2(max(dot(dir, uToSun), 0.0));
    c += uSunColor * (exp2(800.0 * l) * 2.0 + exp2(12.0 * l) * 0.15);
    fragColor = vec4(c, 1.0);
}
