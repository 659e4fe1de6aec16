/*
 * Turns the mesh record of a frame into a mesh, adds skin information when the record has weights,
 * and passes both to the caller's allocator, which makes the container. The mesh has to be filled
 * first, because the skin is numbered by its final vertices. Whatever is made on the way is
 * released here on every path, so only the container leaves.
 */
#include "engine/graphics/hierarchymesh.h"

#include <exception>
#include <vector>

#include "platform/d3d9/primitives.h"
#include "platform/d3dxfile/framehierarchy.h"
#include "platform/d3dxfile/intermediatemesh.h"
#include "platform/d3dxmesh/meshimp.h"
#include "platform/d3dxmesh/skininfo.h"

using namespace Windows;

namespace
{
// The mesh writes three vertices of its own for every triangle: the file's vertex v moves every
// corner made from it, so each influence goes to each of those corners.
ID3DXSkinInfo* MakeSkin(Halvik::IntermediateMeshData const& record, DWORD vertices, DWORD fvf)
{
  // For the faces 0 1 2 and 2 1 3, file vertex 2 is used by corners 2 and 3. Its list is {2, 3},
  // and a bone weight on it is written twice, once for each corner.
  std::vector<std::vector<DWORD>> cornersOf(record.positions.size());
  // Widened before the multiplication, so a large face count cannot wrap around at 32 bits.
  uint64_t const corners = uint64_t(record.faceCount) * 3;
  for (uint64_t c = 0; c < corners && c < record.faces.size() && c < vertices; ++c)
    cornersOf[record.faces[c]].push_back(DWORD(c));
  ID3DXSkinInfo* skin = nullptr;
  if (D3DXCreateSkinInfoFVF(vertices, fvf, DWORD(record.skinWeights.size()), &skin) < 0 || skin == nullptr)
    return nullptr;
  for (size_t b = 0; b < record.skinWeights.size(); ++b)
  {
    Halvik::SkinWeightsRecord const& bone = record.skinWeights[b];
    std::vector<DWORD> influenced;
    std::vector<FLOAT> weights;
    for (size_t i = 0; i < bone.vertices.size(); ++i)
      for (DWORD corner : cornersOf[bone.vertices[i]])
      {
        influenced.push_back(corner);
        weights.push_back(bone.weights[i]);
      }
    skin->SetBoneName(DWORD(b), bone.bone.c_str());
    skin->SetBoneOffsetMatrix(DWORD(b), &bone.offset);
    // The influence arrays are temporaries of this loop; the skin takes its own copy in the call.
    if (skin->SetBoneInfluence(DWORD(b), DWORD(influenced.size()), influenced.data(), weights.data()) < 0)
    {
      skin->Release();
      return nullptr;
    }
  }
  return skin;
}
} // namespace

// Has to be called before a tree is loaded, as the setting does not reach trees already built.
void UseHierarchyMeshes()
{
  Halvik::SetHierarchyMeshBuilder(&BuildHierarchyMesh);
}

HRESULT BuildHierarchyMesh(char const* name, Halvik::IntermediateMeshData& record, IDirect3DDevice9* device,
                           ID3DXAllocateHierarchy* allocator, D3DXMESHCONTAINER** out)
{
  *out = nullptr;
  // Out is null by now, so each early return below leaves the caller with a null container.
  if (device == nullptr || allocator == nullptr)
    return D3DERR_INVALIDCALL;
  auto* mesh = new Halvik::ID3DXMeshImp();
  try
  {
    // A first empty block gives the mesh its device; the record's buffers replace it.
    mesh->CreateFVF(1, 3, 0, D3DFVF_XYZ, device);
    mesh->CreateFromIntermediateMesh(record);
  }
  catch (std::exception const&)
  {
    // The loader's exceptions end here and become a failure code, so that none passes through the
    // caller's COM-style interface.
    mesh->Release();
    return -2020;
  }
  ID3DXSkinInfo* skin = nullptr;
  if (!record.skinWeights.empty())
  {
    skin = MakeSkin(record, mesh->GetNumVertices(), mesh->GetFVF());
    if (skin == nullptr)
    {
      mesh->Release();
      return -2020;
    }
  }
  D3DXMESHDATA data{D3DXMESHTYPE_MESH, mesh};
  ID3DXBuffer* materials = mesh->MaterialsBuffer();
  ID3DXBuffer* adjacency = mesh->AdjacencyBuffer();
  HRESULT result = allocator->CreateMeshContainer(
    name, &data, materials != nullptr ? static_cast<D3DXMATERIAL const*>(materials->GetBufferPointer()) : nullptr,
    nullptr, mesh->MaterialCount(),
    adjacency != nullptr ? static_cast<DWORD const*>(adjacency->GetBufferPointer()) : nullptr, skin, out);
  // Dropped whether or not the allocator succeeded. Under COM rules a container that keeps the
  // mesh or the skin has added its own reference, so they live on in it.
  if (skin != nullptr)
    skin->Release();
  mesh->Release();
  return result;
}
