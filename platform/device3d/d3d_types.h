#pragma once
// The Direct3D 7 value types the engine hands to its 3D device unchanged: vectors, matrices, the two
// vertex formats and the viewport, laid out byte for byte as Direct3D laid them out. Matrices use
// row vectors (a point is p × M, translation in the fourth row), left-handed coordinates, Y up.

#include <cstdint>

namespace platform {

// 0xAARRGGBB.
using D3DCOLOR = uint32_t;

struct D3DVECTOR {
    float x = 0, y = 0, z = 0;
};

// Row-major: _11 … _14 is the first row.
struct D3DMATRIX {
    float _11 = 0, _12 = 0, _13 = 0, _14 = 0;
    float _21 = 0, _22 = 0, _23 = 0, _24 = 0;
    float _31 = 0, _32 = 0, _33 = 0, _34 = 0;
    float _41 = 0, _42 = 0, _43 = 0, _44 = 0;
};

// D3DFVF_LVERTEX: an untransformed, pre-lit vertex (the device transforms it, lighting stays off).
struct D3DLVERTEX {
    float x = 0, y = 0, z = 0;
    uint32_t reserved = 0;
    D3DCOLOR color = 0;
    D3DCOLOR specular = 0;
    float tu = 0, tv = 0;
};

// D3DFVF_TLVERTEX: a vertex already in screen pixels; rhw is 1 / w for perspective-correct texturing.
struct D3DTLVERTEX {
    float x = 0, y = 0, z = 0, rhw = 0;
    D3DCOLOR color = 0;
    D3DCOLOR specular = 0;
    float tu = 0, tv = 0;
};

struct D3DVIEWPORT7 {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

static_assert(sizeof(D3DVECTOR) == 12);
static_assert(sizeof(D3DMATRIX) == 64);
static_assert(sizeof(D3DLVERTEX) == 32);
static_assert(sizeof(D3DTLVERTEX) == 32);
static_assert(sizeof(D3DVIEWPORT7) == 24);

}  // namespace platform
