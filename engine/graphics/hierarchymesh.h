#pragma once
// The meshes of frame trees: the .x frame loader hands each Mesh record of a frame to the
// builder named here, which makes the layer's mesh as the plain mesh loader makes it, with
// skin information when the record has skin weights (numbered by the mesh's own vertices),
// and the frame's container through the caller's allocator.

#include "platform/d3dxfile/d3dxframe.h"

namespace Halvik {
class IntermediateMeshData;
}  // namespace Halvik

// Names the builder to the frame loader; every load of a tree after it builds containers.
void UseHierarchyMeshes();
// 0 with the container made; a failure code (out null) when no mesh or container could be made.
Windows::HRESULT BuildHierarchyMesh(char const* name, Halvik::IntermediateMeshData& record,
                                    Windows::IDirect3DDevice9* device,
                                    Windows::ID3DXAllocateHierarchy* allocator, Windows::D3DXMESHCONTAINER** out);
