// The vertex stage of a pass that draws surfaces into the blood atlas, with each vertex's world position in vPosition.
#include "Include/Placement"
#include "Include/BloodMap"

VARYING vec3 vPosition;
#ifdef VERTEX
// Sends the vertex to its texel of the atlas. Keeping the nearest writes the depth, so that the surface nearest the
// viewer of its cell owns the texel; otherwise every surface draws over it.
void PlaceInBloodAtlas(bool keepNearest) {
    vec3 position, normal;
    Place(position, normal);
    vPosition = position;
    vec3 place = BloodAtlasPlace(position, normal);
    gl_Position = vec4(place.xy * 2.0 - 1.0, keepNearest ? place.z * 2.0 - 1.0 : 0.0, 1.0);
}
#endif
