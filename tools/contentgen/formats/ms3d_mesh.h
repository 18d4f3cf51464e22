// A built mesh (vertices with a position and a joint, triangles with three
// corners, texture coordinates and a group, named groups with a material)
// as the records of an MS3D file. The part and arena builders keep their
// own vertex and triangle types; these templates read the fields they share.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/ms3d_writer.h"
#include "math/vec3.h"

// Area-weighted face normals summed at every vertex index (not yet unit).
template <typename Vertex, typename Triangle>
std::vector<Vec3> SummedFaceNormals(const std::vector<Vertex>& vertices, const std::vector<Triangle>& triangles) {
    std::vector<Vec3> normals(vertices.size());
    for (const Triangle& t : triangles) {
        Vec3 n = Cross(vertices[t.v[1]].position - vertices[t.v[0]].position,
                       vertices[t.v[2]].position - vertices[t.v[0]].position);
        for (int c = 0; c < 3; ++c) normals[t.v[c]] = normals[t.v[c]] + n;
    }
    return normals;
}

// Appends the mesh: positions scaled by toModel, one unit normal per corner
// from `normals` (by vertex), and every triangle listed in its group.
template <typename Vertex, typename Triangle, typename Group>
void AppendMeshRecords(Ms3dFile& f, const std::vector<Vertex>& vertices, const std::vector<Triangle>& triangles,
                       const std::vector<Group>& groups, const std::vector<Vec3>& normals, float toModel) {
    const size_t firstTriangle = f.triangles.size(), firstGroup = f.groups.size();
    const uint16_t firstVertex = uint16_t(f.vertices.size());
    for (const Vertex& v : vertices) {
        Ms3dFileVertex fv;
        fv.position[0] = v.position.x * toModel;
        fv.position[1] = v.position.y * toModel;
        fv.position[2] = v.position.z * toModel;
        fv.joint = int8_t(v.joint);
        f.vertices.push_back(fv);
    }
    for (const Triangle& t : triangles) {
        Ms3dFileTriangle ft;
        for (int c = 0; c < 3; ++c) {
            ft.vertices[c] = uint16_t(firstVertex + t.v[c]);
            Vec3 n = normals[t.v[c]];
            double length = Length(n);
            if (length > 0) n = n * (1.0 / length);
            ft.normals[c][0] = n.x, ft.normals[c][1] = n.y, ft.normals[c][2] = n.z;
            ft.s[c] = t.s[c], ft.t[c] = t.t[c];
        }
        f.triangles.push_back(ft);
    }
    for (const Group& g : groups) {
        Ms3dFileGroup fg;
        fg.name = g.name;
        fg.material = int8_t(g.material);
        f.groups.push_back(fg);
    }
    for (size_t i = 0; i < triangles.size(); ++i)
        f.groups[firstGroup + triangles[i].group].triangles.push_back(uint16_t(firstTriangle + i));
}
