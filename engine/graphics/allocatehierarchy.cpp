/*
 * Creates and destroys the frames and mesh containers of a D3DX mesh hierarchy. For each mesh
 * CreateMeshContainer copies the materials, loads their textures through the texture handler and,
 * when there is skin information, has GenerateSkinnedMesh choose between blending on the device
 * and skinning in software. Names and arrays belong to the frame or container, while meshes, skin
 * information and buffers are held by reference counts; the two Destroy methods undo exactly that.
 * DestroyFrameTree applies them to a whole tree. The texture folder, device and matrix limit are
 * members that must be set before loading for them to take effect.
 */
#include "engine/graphics/allocatehierarchy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "engine/graphics/texturehandler.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"
#include "platform/d3dxmesh/skininfo.h"

using namespace Windows;

namespace
{
// The copy is made with new[] and belongs to the frame or container that stores it, whose Destroy
// method frees it with delete[]. Null stays null.
char* CopyOf(char const* text)
{
  if (text == nullptr)
    return nullptr;
  size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

// The normal map beside a colour map: "foo_color.dds" gives "foo_normal.dds" (the last nine
// characters make way for "normal", the extension stays); a shorter name stays whole.
std::string NormalMapOf(std::string const& path)
{
  std::string stem = path.size() >= 9 ? path.substr(0, path.size() - 9) : path;
  std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : path;
  return stem + "normal" + extension;
}
} // namespace

CAllocateHierarchy::CAllocateHierarchy(CGraphicsSettings* settings, ID3DXEffect* effect, CTextureHandler* textures)
    : m_pEffect(effect), m_pTextureHandler(textures), m_pSettings(settings)
{
}

std::string CAllocateHierarchy::GetFileName(std::string const& path)
{
  // A backslash takes precedence: "/" is looked for only when there is none, so "a\b/c.tga" gives
  // "b/c.tga".
  size_t cut = path.rfind('\\');
  if (cut == std::string::npos)
    cut = path.rfind('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

CString CAllocateHierarchy::FolderOf(CString const& path)
{
  std::string const& text = path.GetStdString();
  size_t cut = text.rfind('\\');
  if (cut == std::string::npos)
    cut = text.rfind('/');
  return cut == std::string::npos ? CString() : CString(text.substr(0, cut + 1));
}

// The braces zero the whole frame, so its sibling, child and mesh links start as null. The derived
// type allocated here is the one DestroyFrame casts back to.
HRESULT CAllocateHierarchy::CreateFrame(char const* name, D3DXFRAME** out)
{
  auto* frame = new D3DXFRAME_DERIVED{};
  frame->Name = CopyOf(name);
  D3DXMatrixIdentity(&frame->TransformationMatrix);
  D3DXMatrixIdentity(&frame->CombinedTransformationMatrix);
  *out = frame;
  return 0;
}

// Fails with out set to null when no mesh is given. Otherwise the container takes its own
// references to the mesh and the skin information, and copies of the names and materials, so the
// caller's arrays need not outlive the call.
HRESULT CAllocateHierarchy::CreateMeshContainer(char const* name, D3DXMESHDATA const* meshData,
                                                D3DXMATERIAL const* materials, D3DXEFFECTINSTANCE const*,
                                                DWORD materialCount, DWORD const* adjacency, ID3DXSkinInfo* skinInfo,
                                                D3DXMESHCONTAINER** out)
{
  *out = nullptr;
  if (meshData == nullptr || meshData->pMesh == nullptr)
    return D3DERR_INVALIDCALL;
  ID3DXMesh* mesh = meshData->pMesh;
  auto* container = new D3DXMESHCONTAINER_DERIVED{};
  container->Name = CopyOf(name);
  IDirect3DDevice9* device = nullptr;
  // GetDevice adds a reference, which is given back after the materials are done.
  mesh->GetDevice(&device);
  DWORD faces = mesh->GetNumFaces();
  container->MeshData.Type = D3DXMESHTYPE_MESH;
  container->MeshData.pMesh = mesh;
  mesh->AddRef();

  // A mesh without materials gets one zeroed entry, so there is always a material and a texture
  // slot 0.
  container->NumMaterials = materialCount > 0 ? materialCount : 1;
  container->pMaterials = new D3DXMATERIAL[container->NumMaterials]{};
  container->ppTextures = new IDirect3DTexture9*[container->NumMaterials]{};
  // Three neighbours for each face. The count is widened before multiplying, and the table stays
  // zero when no adjacency is given.
  container->pAdjacency = new DWORD[size_t(faces) * 3]{};
  if (adjacency != nullptr)
    std::memcpy(container->pAdjacency, adjacency, sizeof(DWORD) * size_t(faces) * 3);
  // Only the colours are copied here. The file name stays null until a texture is found, since the
  // caller's pointer must not end up in DestroyMeshContainer's delete[].
  if (materials != nullptr)
    for (DWORD i = 0; i < materialCount; ++i)
      container->pMaterials[i].MatD3D = materials[i].MatD3D;

  CSystem* system = CSystem::AccessInstance();
  for (DWORD i = 0; materials != nullptr && i < materialCount; ++i)
  {
    // A material without a texture name has no texture: its path would be the folder itself.
    // The path is as long as the folder and the name make it.
    if (materials[i].pTextureFilename == nullptr || materials[i].pTextureFilename[0] == '\0')
      continue;
    std::string path = m_TextureFolder.GetStdString() + materials[i].pTextureFilename;
    // A texture whose file is missing leaves its slot null and loading continues.
    if (m_pTextureHandler == nullptr || system == nullptr || !system->FileExists(CString(path)))
      continue;
    m_nLastTextureId = m_pTextureHandler->AddTexture(CString(path), true);
    container->ppTextures[i] = m_pTextureHandler->GetTexture(CString(path));
    container->pMaterials[i].pTextureFilename = CopyOf(path.c_str());
    // The name has to match exactly. For this texture the size of the top level is remembered and
    // the effect is left as it is.
    if (GetFileName(path) == "text.tga")
    {
      D3DSURFACE_DESC desc{};
      if (container->ppTextures[i] != nullptr && SUCCEEDED(container->ppTextures[i]->GetLevelDesc(0, &desc)))
      {
        m_nTextWidth = static_cast<unsigned short>(desc.Width);
        m_nTextHeight = static_cast<unsigned short>(desc.Height);
      }
    }
    else if (m_pEffect != nullptr)
    {
      // The normal map is loaded only when the effect has a "tex1" parameter. Both parameters
      // belong to the one effect, so with several materials the last one's textures remain set.
      if (m_pEffect->GetParameterByName(nullptr, "tex1") != nullptr)
      {
        m_nLastNormalMapId = m_pTextureHandler->AddTexture(CString(NormalMapOf(path)), true);
        m_pEffect->SetTexture("tex1", m_pTextureHandler->GetTexture(m_nLastNormalMapId));
      }
      if (m_pEffect->GetParameterByName(nullptr, "tex0") != nullptr)
        m_pEffect->SetTexture("tex0", m_pTextureHandler->GetTexture(m_nLastTextureId));
    }
  }
  if (device != nullptr)
    device->Release();
  if (skinInfo != nullptr)
  {
    container->pSkinInfo = skinInfo;
    skinInfo->AddRef();
    // Needs the mesh and the skin information already in the container, as it takes both from
    // there.
    GenerateSkinnedMesh(container);
  }
  *out = container;
  return 0;
}

namespace
{
// The most blend matrices one of the combinations needs.
DWORD MatricesNeeded(D3DXMESHCONTAINER_DERIVED const* container)
{
  // UINT32_MAX marks an unused slot. The highest used slot counts, not the number of used ones:
  // with slots 0 and 2 filled and 1 empty the answer is 3.
  auto const* combinations =
    static_cast<D3DXBONECOMBINATION const*>(container->pBoneCombinationBuf->GetBufferPointer());
  DWORD most = 0;
  for (DWORD i = 0; i < container->NumAttributeGroups; ++i)
    for (DWORD k = 0; k < container->NumInfl; ++k)
      if (combinations[i].BoneId[k] != UINT32_MAX)
        most = std::max(most, k + 1);
  return most;
}

// The flag is static, so the message appears once in the process however many meshes fall back.
void LogInfluencesOnce()
{
  static bool s_bLogged = false;
  if (s_bLogged)
    return;
  s_bLogged = true;
  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "To many influences!! Using software skinning instead!";
}
} // namespace

// First tries a mesh the device can blend itself; if the conversion fails or needs too many
// matrices, it prepares a software-skinned copy, and failing that the loaded mesh is drawn
// unskinned. The bone offsets and the source mesh are kept in every case.
void CAllocateHierarchy::GenerateSkinnedMesh(D3DXMESHCONTAINER_DERIVED* container)
{
  ID3DXSkinInfo* skin = container->pSkinInfo;
  // The loaded mesh becomes the source; the container draws a mesh made from it.
  container->pOrigMesh = container->MeshData.pMesh;
  // The reference moves to pOrigMesh without a new AddRef; clearing this pointer keeps the mesh
  // from being released twice.
  container->MeshData.pMesh = nullptr;
  ID3DXMesh* source = container->pOrigMesh;
  DWORD const bones = skin->GetNumBones();
  // At least one element is allocated, also for a skin without bones. The matrices are copied by
  // value.
  container->pBoneOffsetMatrices = new D3DXMATRIX[bones > 0 ? bones : 1];
  for (DWORD i = 0; i < bones; ++i)
    container->pBoneOffsetMatrices[i] = *skin->GetBoneOffsetMatrix(i);
  container->NumPaletteEntries = bones;

  // Without a device the capabilities stay zero, so a mesh that needs even one matrix is skinned
  // in software.
  D3DCAPS9 caps{};
  if (m_pDevice != nullptr)
    m_pDevice->GetDeviceCaps(&caps);
  // The limit can only lower what the device offers: with a device value of 4 and a limit of 2, a
  // mesh that needs 3 goes to software.
  caps.MaxVertexBlendMatrices = std::min(caps.MaxVertexBlendMatrices, m_nBlendMatrixLimit);
  // No adjacency goes in: the loader's meshes come without one (the container's table is zeros).
  HRESULT converted = skin->ConvertToBlendedMesh(source, D3DXMESH_MANAGED, nullptr, nullptr, nullptr, nullptr,
                                                 &container->NumInfl, &container->NumAttributeGroups,
                                                 &container->pBoneCombinationBuf, &container->MeshData.pMesh);
  // The order matters: MatricesNeeded reads the combination buffer, so the null check has to come
  // before it.
  if (SUCCEEDED(converted) && container->MeshData.pMesh != nullptr && container->pBoneCombinationBuf != nullptr &&
      MatricesNeeded(container) <= caps.MaxVertexBlendMatrices)
  {
    container->UseSoftwareVP = false;
    return;
  }
  // Faces the device cannot blend (more bones than it takes): the whole container is skinned
  // in software, over a copy of the source whose vertices each draw rewrites.
  if (converted == D3DXERR_TOOMANYINFLUENCES || SUCCEEDED(converted))
    LogInfluencesOnce();
  // The conversion may have succeeded and merely need too many matrices, so its mesh and buffer
  // are released before the fields are reused.
  if (container->MeshData.pMesh != nullptr)
    container->MeshData.pMesh->Release();
  container->MeshData.pMesh = nullptr;
  if (container->pBoneCombinationBuf != nullptr)
    container->pBoneCombinationBuf->Release();
  container->pBoneCombinationBuf = nullptr;
  container->UseSoftwareVP = true;
  container->iAttributeSW = 0;
  IDirect3DIndexBuffer9* indices = nullptr;
  DWORD influences = 0;
  // The layer's mesh lends its index buffer: no reference comes with it.
  if (SUCCEEDED(source->GetIndexBuffer(&indices)) && indices != nullptr)
    skin->GetMaxFaceInfluences(indices, source->GetNumFaces(), &influences);
  // Replaces the count left by the conversion; it is 0 when the index buffer could not be had.
  container->NumInfl = influences;
  if (FAILED(source->CloneMeshFVF(D3DXMESH_MANAGED, source->GetFVF(), nullptr, &container->MeshData.pMesh)) ||
      container->MeshData.pMesh == nullptr)
  {
    // No copy: drawn as loaded.
    container->MeshData.pMesh = source;
    // The same mesh is now held in both pOrigMesh and MeshData, and DestroyMeshContainer releases
    // each, hence the second reference.
    source->AddRef();
    container->bUnskinned = true;
    return;
  }
  DWORD groups = 0;
  // The first call, with a null table, only asks for the number of ranges; the second fills the
  // array allocated for them.
  container->MeshData.pMesh->GetAttributeTable(nullptr, &groups);
  container->NumAttributeGroups = groups;
  container->pAttributeTable = new D3DXATTRIBUTERANGE[groups > 0 ? groups : 1]{};
  container->MeshData.pMesh->GetAttributeTable(container->pAttributeTable, &groups);
}

// Frees the frame and its name only. Children, siblings and mesh containers must be destroyed
// separately, as DestroyFrameTree does.
HRESULT CAllocateHierarchy::DestroyFrame(D3DXFRAME* frame)
{
  if (frame == nullptr)
    return 0;
  delete[] frame->Name;
  delete static_cast<D3DXFRAME_DERIVED*>(frame);
  return 0;
}

// Accepts containers from either skinning path, because arrays and references that were not set
// are null.
HRESULT CAllocateHierarchy::DestroyMeshContainer(D3DXMESHCONTAINER* base)
{
  if (base == nullptr)
    return 0;
  auto* container = static_cast<D3DXMESHCONTAINER_DERIVED*>(base);
  delete[] container->Name;
  // The file names go before the array that holds the pointers to them.
  if (container->pMaterials != nullptr)
    for (DWORD i = 0; i < container->NumMaterials; ++i)
      delete[] container->pMaterials[i].pTextureFilename;
  delete[] container->pMaterials;
  delete[] container->pAdjacency;
  // Frees only the array of pointers; the textures came from the texture handler and are not
  // released here.
  delete[] container->ppTextures;
  delete[] container->pAttributeTable;
  delete[] container->ppBoneMatrixPtrs;
  delete[] container->pBoneOffsetMatrices;
  if (container->pBoneCombinationBuf != nullptr)
    container->pBoneCombinationBuf->Release();
  if (container->pOrigMesh != nullptr)
    container->pOrigMesh->Release();
  if (container->pSkinInfo != nullptr)
    container->pSkinInfo->Release();
  if (container->MeshData.pMesh != nullptr)
    container->MeshData.pMesh->Release();
  // Deleted as the derived type it was created as.
  delete container;
  return 0;
}

void DestroyFrameTree(D3DXFRAME* frame, ID3DXAllocateHierarchy& allocator)
{
  // Siblings one after another, children by recursion: the loader bounds the nesting, not the
  // length of a sibling list.
  while (frame != nullptr)
  {
    // The links are read before anything is destroyed, because DestroyFrame deletes the memory
    // that holds them.
    D3DXFRAME* next = frame->pFrameSibling;
    for (D3DXMESHCONTAINER* container = frame->pMeshContainer; container != nullptr;)
    {
      D3DXMESHCONTAINER* following = container->pNextMeshContainer;
      allocator.DestroyMeshContainer(container);
      container = following;
    }
    // The children go before their parent, whose first-child pointer is still needed here. A frame
    // without children passes null, which ends the call at once.
    DestroyFrameTree(frame->pFrameFirstChild, allocator);
    allocator.DestroyFrame(frame);
    frame = next;
  }
}
