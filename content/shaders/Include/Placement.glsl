// Where a vertex is in the world, following its bones when the renderer has any.
#ifdef VERTEX
#ifdef SKINNED
uniform mat4 uBones[64];

mat4 ToWorld() {
    mat4 first = uBones[int(aBones.x)];
#ifdef BLENDED_BONES
    return first * aWeights.x + uBones[int(aBones.y)] * aWeights.y + uBones[int(aBones.z)] * aWeights.z +
           uBones[int(aBones.w)] * aWeights.w;
#else
    return first;
#endif
}
#else
mat4 ToWorld() { return uModel; }
#endif

// Sets gl_Position. Normals go through the cofactors, so that they survive a stretched object.
void Place(out vec3 position, out vec3 normal) {
    mat4 toWorld = ToWorld();
    vec3 x = toWorld[0].xyz, y = toWorld[1].xyz, z = toWorld[2].xyz;
    position = (toWorld * vec4(aPosition, 1.0)).xyz;
    normal = normalize(mat3(cross(y, z), cross(z, x), cross(x, y)) * aNormal) * sign(dot(cross(x, y), z));
    gl_Position = uViewProjection * vec4(position, 1.0);
}
#endif
