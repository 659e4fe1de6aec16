#pragma once
// The engine's frame and mesh-container records and the allocator through which the .x frame
// loader makes them. Every frame carries its combined matrix (its own transformation times
// its parent's combined matrix), which the skinned type's walks write, so every frame of a
// tree must come from CreateFrame. A mesh container copies the loader's materials and
// adjacency, finds each material's texture beside the model file and loads it through the
// texture handler, hands a matching normal map to the effect and remembers the size of the
// text texture ("text.tga").
//
// A container whose mesh comes with skin information is prepared for skinning: it holds the
// skin, the mesh as loaded (the source), the bones' offsets and the most bones a face needs,
// and draws a mesh made from the source: converted for the device's vertex blending, its
// faces in bone combinations, or where a combination needs more matrices than the device
// blends, a copy of the source for software skinning with the source's attribute table.

#include <string>

#include "engine/foundation/string.h"
#include "platform/d3dxfile/d3dxframe.h"
#include "platform/d3dxmesh/d3dxmesh.h"

namespace Windows {
struct ID3DXEffect;
}  // namespace Windows

class CGraphicsSettings;
class CTextureHandler;

struct D3DXFRAME_DERIVED : Windows::D3DXFRAME
{
  Windows::D3DXMATRIX CombinedTransformationMatrix;
};

struct D3DXMESHCONTAINER_DERIVED : Windows::D3DXMESHCONTAINER
{
  Windows::IDirect3DTexture9** ppTextures;  // one per material, null where none; owned array
  // Skinned containers only (pSkinInfo set, held); every pointer null and count 0 otherwise.
  Windows::ID3DXMesh* pOrigMesh;                 // the mesh as loaded, held
  Windows::D3DXATTRIBUTERANGE* pAttributeTable;  // the software groups, owned array
  Windows::DWORD NumAttributeGroups;
  Windows::DWORD NumInfl;                        // the most bones one face needs
  Windows::ID3DXBuffer* pBoneCombinationBuf;     // the blended path's combinations, held
  Windows::D3DXMATRIX** ppBoneMatrixPtrs;        // each bone's frame's combined matrix; owned array
  Windows::D3DXMATRIX* pBoneOffsetMatrices;      // one per bone, owned
  Windows::DWORD NumPaletteEntries;
  bool UseSoftwareVP;
  Windows::DWORD iAttributeSW;                   // the first combination drawn in software
  // Drawn as a plain mesh at its frame: a bone names no frame, or the skin has more bones
  // than the palette holds.
  bool bUnskinned;
};

class CAllocateHierarchy : public Windows::ID3DXAllocateHierarchy
{
public:
  // The effect is not held; any of the three may be null.
  CAllocateHierarchy(CGraphicsSettings* settings, Windows::ID3DXEffect* effect, CTextureHandler* textures);
  virtual ~CAllocateHierarchy() = default;

  // A new derived frame named like the given name, its matrices the identity; 0.
  Windows::HRESULT CreateFrame(char const* name, Windows::D3DXFRAME** out) override;
  // A new container over the mesh (one reference added); out is null on a failure.
  Windows::HRESULT CreateMeshContainer(char const* name, Windows::D3DXMESHDATA const* meshData,
                                       Windows::D3DXMATERIAL const* materials,
                                       Windows::D3DXEFFECTINSTANCE const* effects, Windows::DWORD materialCount,
                                       Windows::DWORD const* adjacency, Windows::ID3DXSkinInfo* skinInfo,
                                       Windows::D3DXMESHCONTAINER** out) override;
  Windows::HRESULT DestroyFrame(Windows::D3DXFRAME* frame) override;
  Windows::HRESULT DestroyMeshContainer(Windows::D3DXMESHCONTAINER* container) override;

  // The part of a path after the last "\", else after the last "/", else the whole path.
  static std::string GetFileName(std::string const& path);
  // The folder of a path up to and including the last "\", else the last "/"; empty when it
  // has neither.
  static CString FolderOf(CString const& path);

  void SetTextureFolder(CString const& folder) { m_TextureFolder = folder; }
  // The device whose blending limit the skinned containers are prepared for; not held.
  void SetDevice(Windows::IDirect3DDevice9* device) { m_pDevice = device; }
  // At most this many blend matrices are used whatever the device offers (tools compare the
  // two paths with 0).
  void SetBlendMatrixLimit(Windows::DWORD limit) { m_nBlendMatrixLimit = limit; }
  // The skinning fields of a container whose skin is set: the blended mesh and its bone
  // combinations, or software skinning where the device blends fewer matrices than a
  // combination needs (logged once a process).
  void GenerateSkinnedMesh(D3DXMESHCONTAINER_DERIVED* container);
  unsigned short GetTextWidth() const { return m_nTextWidth; }
  unsigned short GetTextHeight() const { return m_nTextHeight; }
  int GetLastTextureId() const { return m_nLastTextureId; }
  int GetLastNormalMapId() const { return m_nLastNormalMapId; }

private:
  unsigned short m_nTextWidth = 0;
  unsigned short m_nTextHeight = 0;
  Windows::ID3DXEffect* m_pEffect;  // not held
  CTextureHandler* m_pTextureHandler;
  int m_nLastTextureId = -1;
  int m_nLastNormalMapId = -1;
  CGraphicsSettings* m_pSettings;
  CString m_TextureFolder;
  Windows::IDirect3DDevice9* m_pDevice = nullptr;
  Windows::DWORD m_nBlendMatrixLimit = 4;
};

// Frees a whole tree through the allocator: every frame's containers, then its siblings and
// children, then the frame itself.
void DestroyFrameTree(Windows::D3DXFRAME* frame, Windows::ID3DXAllocateHierarchy& allocator);
