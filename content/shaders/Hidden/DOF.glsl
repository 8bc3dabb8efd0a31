// 0 copies at a quarter; 1 works out how blurred each pixel is from the camera's depth; 2 blurs along _BlurDir;
// 3, 4 and 5 put the blur of each mode over the picture; 6 shows the blur amount; 7 does 0 and 1 at once; 8 blurs
// _MainTex along _BlurDir and _BlurTexture along _BlurDir2, into two targets.
#pragma passes 9 depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
#if PASS == 7 || PASS == 8
layout(location = 1) out vec4 oColor2;
#endif
uniform sampler2D _MainTex, _BlurTexture, _BlurTexture2, _CocTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform vec4 uSourceTexel, _BlurDir, _BlurDir2, _DepthRange; // the camera's near and far planes
uniform float _FocusDistance, _FocusSize, _FocusFade, _BlurRange, _BlurSamples;

float Blur(vec2 uv) {
    float depth = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    float near = _DepthRange.x, far = _DepthRange.y;
    float distance = 2.0 * near * far / (far + near - depth * (far - near));
    return clamp((abs(distance - _FocusDistance) - _FocusSize * 0.5) / max(_FocusFade, 1e-3), 0.0, 1.0);
}

vec4 Along(sampler2D picture, vec2 uv, vec2 direction) {
    vec2 step = direction * uSourceTexel.xy * _BlurRange * 4.0 / max(_BlurSamples, 1.0);
    vec4 sum = texture(picture, uv);
    for (int index = 1; index < 10; ++index) {
        if (float(index) >= _BlurSamples) break;
        sum += texture(picture, uv + step * float(index)) + texture(picture, uv - step * float(index));
    }
    return sum / (2.0 * max(min(_BlurSamples, 10.0), 1.0) - 1.0);
}

void main() {
#if PASS == 0
    oColor = texture(_MainTex, vUv);
#elif PASS == 1
    oColor = vec4(Blur(vUv));
#elif PASS == 2
    oColor = Along(_MainTex, vUv, _BlurDir.xy);
#elif PASS == 3
    oColor = mix(texture(_MainTex, vUv), texture(_BlurTexture, vUv), texture(_CocTexture, vUv).r);
#elif PASS == 4
    vec4 blurred = min(texture(_BlurTexture, vUv), texture(_BlurTexture2, vUv));
    oColor = mix(texture(_MainTex, vUv), blurred, texture(_CocTexture, vUv).r);
#elif PASS == 5
    vec4 blurred = 0.5 * (texture(_BlurTexture, vUv) + texture(_BlurTexture2, vUv));
    oColor = mix(texture(_MainTex, vUv), blurred, texture(_CocTexture, vUv).r);
#elif PASS == 6
    oColor = vec4(vec3(texture(_CocTexture, vUv).r), 1.0);
#elif PASS == 7
    oColor = texture(_MainTex, vUv);
    oColor2 = vec4(Blur(vUv));
#else
    oColor = Along(_MainTex, vUv, _BlurDir.xy);
    oColor2 = Along(_BlurTexture, vUv, _BlurDir2.xy);
#endif
}
#endif
