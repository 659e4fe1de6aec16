#pragma once
// The vertex of textured screen quads: position plus one texture-coordinate pair (vertex
// format 258, D3DFVF_XYZ | D3DFVF_TEX1), 20 bytes.

struct CSpriteVertex
{
  float x, y, z, u, v;
};
