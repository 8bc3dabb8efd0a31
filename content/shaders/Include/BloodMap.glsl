// Where blood is kept: the scene's box seen from above, from its four sides and from below, each view one cell of a
// 3 x 2 atlas. A surface finds its texel from its position and its normal; the depth says how far it lies from the
// viewer of its cell, so that the nearest surface owns the texel.
uniform vec4 _BloodAtlasMin, _BloodAtlasSize;

vec3 BloodAtlasPlace(vec3 position, vec3 normal) {
    vec3 inBox = clamp((position - _BloodAtlasMin.xyz) / max(_BloodAtlasSize.xyz, vec3(0.01)), 0.0, 1.0);
    vec3 facing = abs(normal);
    vec3 place; // the cell's u and v, and the depth
    float cell;
    if (facing.y >= facing.x && facing.y >= facing.z) {
        cell = normal.y > 0.0 ? 0.0 : 5.0;
        place = vec3(inBox.x, inBox.z, normal.y > 0.0 ? 1.0 - inBox.y : inBox.y);
    } else if (facing.x >= facing.z) {
        cell = normal.x > 0.0 ? 1.0 : 2.0;
        place = vec3(inBox.z, inBox.y, normal.x > 0.0 ? 1.0 - inBox.x : inBox.x);
    } else {
        cell = normal.z > 0.0 ? 3.0 : 4.0;
        place = vec3(inBox.x, inBox.y, normal.z > 0.0 ? 1.0 - inBox.z : inBox.z);
    }
    // A texel's margin round each cell keeps filtering from reaching into the next.
    vec2 uv = (vec2(mod(cell, 3.0), floor(cell / 3.0)) + 0.01 + place.xy * 0.98) / vec2(3.0, 2.0);
    return vec3(uv, place.z);
}
