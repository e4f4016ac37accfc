#version 300 es
// Unlit, fogged; round particles fade toward the edge of their quad.
precision highp float;

in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform int uRound;
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;

out vec4 fragColor;

void main() {
    vec4 c = vColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    if (uRound == 1) {
        float r = length(vUv - vec2(0.5)) * 2.0;
        c.a *= 1.0 - smoothstep(0.6, 1.0, r);
    }
    float dist = distance(vWorldPos, uCameraPos);
    float f = 0.0;
    if (uFogMode == 1) f = clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) f = 1.0 - exp(-uFogParams.z * dist);
    else if (uFogMode == 3) { float d = uFogParams.z * dist; f = 1.0 - exp(-d * d); }
    fragColor = vec4(mix(c.rgb, uFogColor, f), c.a);
}
