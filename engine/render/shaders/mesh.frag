#version 300 es
// Sun with a filtered shadow map, up to four spot lights, ambient light, distance fog.
// The renderer builds this program in variants: NO_SHADOWS leaves out the shadow map and
// NO_SPOTS the spot lights, for draws that cannot need them. A software renderer runs both
// sides of every branch for every pixel, so code a draw does not need still costs it; a
// variant gives the same result as the whole program where that code would not change it.
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uLit;
uniform int uShadows;          // 1: this draw receives the sun's shadow
uniform float uShadowBias;
uniform float uShadowStrength;
uniform vec3 uSunDir;          // direction the sunlight travels (unit)
uniform vec3 uSunColor;        // colour × intensity; black when there is no sun
uniform vec3 uAmbient;
uniform int uSpotCount;
uniform vec3 uSpotPos[4];
uniform vec3 uSpotDir[4];
uniform vec3 uSpotColor[4];
uniform vec3 uSpotParams[4];   // range, cos(outer half angle), cos(inner half angle)
uniform vec3 uCameraPos;
uniform int uFogMode;          // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;       // start, end, density

out vec4 fragColor;

float sunShadow(float ndl) {
#ifdef NO_SHADOWS
    return 1.0;
#else
    if (uShadows == 0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Steeper surfaces need more bias against acne.
    float bias = uShadowBias * (1.0 + 2.0 * (1.0 - ndl));
    // Nine filtered taps a texel apart, summed in four. Three taps at u-1, u, u+1 (u in texels)
    // weigh the four texels from floor(u) - 1 on by (1 - f, 1, 1, f) along each axis; one
    // filtered tap between the first two texels, weighing 2 - f, and one between the last two,
    // weighing 1 + f, give the same weights. Filtering is most of a software renderer's work
    // here, so this is about half the cost for the same shadow.
    vec2 size = vec2(textureSize(uShadowMap, 0));
    vec2 u = p.xy * size - 0.5;
    vec2 c = floor(u);
    vec2 f = u - c;
    vec2 w0 = 2.0 - f, w1 = 1.0 + f;
    vec2 t0 = (c - 0.5 + 1.0 / w0) / size, t1 = (c + 1.5 + f / w1) / size;
    float z = p.z - bias;
    float lit = w0.y * (w0.x * texture(uShadowMap, vec3(t0.x, t0.y, z)) + w1.x * texture(uShadowMap, vec3(t1.x, t0.y, z))) +
                w1.y * (w0.x * texture(uShadowMap, vec3(t0.x, t1.y, z)) + w1.x * texture(uShadowMap, vec3(t1.x, t1.y, z)));
    lit /= 9.0;
    return mix(1.0, lit, uShadowStrength);
#endif
}

float fogFactor(float dist) {
    if (uFogMode == 1) return clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    if (uFogMode == 2) return 1.0 - exp(-uFogParams.z * dist);
    if (uFogMode == 3) { float d = uFogParams.z * dist; return 1.0 - exp(-d * d); }
    return 0.0;
}

void main() {
    vec4 base = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, -uSunDir), 0.0);
        // A little sky light from above keeps faces away from the sun readable.
        vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uSunColor * ndl * sunShadow(ndl);
#ifndef NO_SPOTS
        for (int i = 0; i < 4; ++i) {
            if (i >= uSpotCount) break;
            vec3 toLight = uSpotPos[i] - vWorldPos;
            float d = length(toLight);
            vec3 l = toLight / max(d, 0.0001);
            float cone = smoothstep(uSpotParams[i].y, uSpotParams[i].z, dot(-l, uSpotDir[i]));
            float fall = clamp(1.0 - d / uSpotParams[i].x, 0.0, 1.0);
            light += uSpotColor[i] * max(dot(n, l), 0.0) * cone * fall * fall;
        }
#endif
        rgb *= light;
    }
    float f = fogFactor(distance(vWorldPos, uCameraPos));
    fragColor = vec4(mix(rgb, uFogColor, f), base.a);
}
