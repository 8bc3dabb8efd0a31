uniform vec3 uFogColor;
uniform vec3 uFogRange; // depth times x plus y is the amount, which stops at z

// Linear in depth, so that it can be worked out at the corners of a large face and clamped at each pixel.
float RawFog(float depth) { return depth * uFogRange.x + uFogRange.y; }
float FogAmount(float rawFog) { return clamp(rawFog, 0.0, uFogRange.z); }

#ifdef HEIGHT_FOG_GLOBAL_ON
uniform vec3 _dualColorFogColorUp, _dualColorFogColorDown;
uniform float _a, _b, _heightFogDensity, _depthFogStart, _colorStart, _iColorEndStart, _fogClamp, _fogAbsorption;
// A scene's FogConfig may bound the mist, in depth and in height; unset, they leave it alone.
uniform float _FogStart, _FogEnd, _FogMaxHeight, _FogMinHeight;

// Mist that thickens below its height, and changes colour with distance.
vec3 AddHeightFog(vec3 color, vec3 position) {
    float range = distance(position, uEye);
    float thickness = _heightFogDensity * exp2(min(_a * position.y + _b, 8.0));
    float amount = min(1.0 - exp2(-thickness * max(range - _depthFogStart, 0.0)), _fogClamp);
    if (_FogEnd > _FogStart) amount *= smoothstep(_FogStart, _FogEnd, range);
    if (_FogMaxHeight > _FogMinHeight) amount *= 1.0 - smoothstep(_FogMinHeight, _FogMaxHeight, position.y);
    float farness = clamp((range - _colorStart) * min(_iColorEndStart, 1e4), 0.0, 1.0);
    return color * (1.0 - amount * _fogAbsorption) + mix(_dualColorFogColorUp, _dualColorFogColorDown, farness) * amount;
}
#endif
