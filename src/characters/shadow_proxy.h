// A part's stand-in for the stencil shadow volumes: one small convex hull
// per joint of the part, made once from the model's bind pose. The hulls'
// corners are vertices of the part itself, so skinning, the hair and chest
// physics and a severed head carry the stand-in along with the part. Its
// silhouette from the light is a few clean loops where the part's own is
// hundreds of jagged edges, and the volumes pay for every edge twice: once
// per quad set up, and in fill, since every edge's side reaches the ground.
#pragma once

class Ms3dModel;
struct PartMesh;

// The stand-in of `model`, which must be in its bind pose and model space,
// with its joints set up. Null when no joint moves the model's drawn
// vertices (a weapon is one rigid piece: it keeps its own faces, and its
// blade's shadow stays exact) or memory ran out; the part then casts its
// volumes from its own triangles.
PartMesh* BuildShadowProxy(const Ms3dModel& model);
// Moves every corner of the stand-in to where its vertex of `part` now is.
void FollowPart(PartMesh& proxy, const PartMesh& part);
