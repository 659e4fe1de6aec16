#pragma once
// A render block is one drawable subset of a mesh: the subset's material, up to four texture
// numbers of the graphics owner's texture handler (stages 0 to 3) and the effect with the
// handles of the parameters it feeds each draw (matrices, the first light, fog, camera, the
// material's colours, the object's tint and highlight colour, the textures).
//
// Blocks are numbered 0, 1, 2, ... in order of creation across the program; the graphics
// owner keeps every block of its prepared types in one array indexed by that number, and the
// renderer's texture buckets refer to blocks by it.
//
// A block gives back, when it is destroyed, the texture holds it took itself (the material's
// texture and normal map); numbers a type record sets from outside stay the record's.

#include "engine/foundation/color.h"
#include "engine/foundation/string.h"
#include "platform/d3d9/d3d9types.h"

namespace Windows {
struct IDirect3DDevice9;
struct ID3DXBuffer;
struct ID3DXEffect;
struct ID3DXEffectPool;
struct ID3DXMesh;
struct D3DXMATERIAL;
using D3DXHANDLE = const char*;
}  // namespace Windows

class CGraphics;
class CTextureHandler;
struct CGraphicsMatrixes;

class CRenderBlock
{
public:
  static constexpr int TEXTURE_SLOTS = 4;

  // An empty block without mesh, effect or number (stands in for one in tests).
  CRenderBlock();
  // A subset drawn with a shared effect of the effect handler (shader is its index there);
  // the effect may be null for the fixed pipeline.
  CRenderBlock(Windows::IDirect3DDevice9* device, Windows::ID3DXMesh* mesh, int subset,
               Windows::D3DXMATERIAL const& material, CTextureHandler* textures, Windows::ID3DXEffect* effect,
               int shader, CString folder);
  // A subset whose model file names its own effect instances (may be null); no shader index.
  CRenderBlock(Windows::IDirect3DDevice9* device, Windows::ID3DXMesh* mesh, int subset,
               Windows::D3DXMATERIAL const& material, CTextureHandler* textures, Windows::ID3DXBuffer* instances,
               Windows::ID3DXEffectPool* pool, CString folder);
  CRenderBlock(CRenderBlock const&) = delete;
  CRenderBlock& operator=(CRenderBlock const&) = delete;
  ~CRenderBlock();

  // Looks every parameter handle up again (all empty without an effect).
  void InitShaderHandles();
  // The block's own technique (the effect's first valid one), when there is one.
  void SetUpShader(Windows::IDirect3DDevice9* device, CTextureHandler* textures, CGraphicsMatrixes const& matrixes);
  // The named technique, or the first valid one when the effect lacks it.
  void SetUpShader(Windows::IDirect3DDevice9* device, CTextureHandler* textures, CGraphicsMatrixes const& matrixes,
                   CString const& technique);
  // Feeds the effect and draws the subset once per pass; without an effect draws it once. A
  // tint that is not white goes through the texture factor and is reset afterwards.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CTextureHandler* textures,
              CGraphicsMatrixes const& matrixes, CColor const& modulate, bool isModulate);
  // The technique SetUpShader would set (named, else the first valid; the block's own without a
  // name); null without an effect.
  Windows::D3DXHANDLE ChooseTechnique(CString const* technique) const;
  // Within a pass of the block's effect that the caller opened (and keeps open over blocks of
  // one effect and technique): feeds the effect as Render does, commits and draws the subset.
  // Only for an untinted draw.
  void RenderInOpenPass(CGraphics* graphics, CGraphicsMatrixes const& matrixes, CColor const& modulate);
  // The fixed pipeline: the textures of the four slots on stages 0 to 3, then the subset.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CTextureHandler* textures);
  // The subset alone, no texture or effect (the shadow pass).
  void RenderPlain(Windows::IDirect3DDevice9* device);

  int GetShader() const { return m_nShader; }
  int GetNr() const { return m_nNumber; }
  int GetTextureNr() const { return m_Textures[0]; }
  int GetTexture(int slot) const { return slot >= 0 && slot < TEXTURE_SLOTS ? m_Textures[slot] : -1; }
  Windows::ID3DXMesh* GetMeshPointer() const { return m_pMesh; }
  Windows::ID3DXEffect* GetEffect() const { return m_pEffect; }
  Windows::D3DMATERIAL9 const& GetMaterial() const { return m_Material; }
  void SetHighLightColor(int colour) { m_nHighLightColor = colour; }
  int GetHighLightColor() const { return m_nHighLightColor; }
  // Slots 0 to 3; others are ignored. The number is not held by the block.
  void SetTexture(int slot, int number);

  // The name with its last 9 characters replaced by "normal" and the last 4 characters
  // (unit_color.dds: unit_normal.dds); a name under 9 characters stays whole in front.
  static CString NormalMapName(CString const& name);
  // The number the next block takes is this plus one.
  static int _nNumberTotal;

private:
  // Every parameter a draw feeds: matrices, light, fog, camera, colours, textures.
  void FeedEffect(CGraphics* graphics, CGraphicsMatrixes const& matrixes, CColor const& modulate);
  enum EHandle
  {
    H_TECHNIQUE = 4,
    H_CAMERA_POSITION,
    H_LIGHT_DIRECTION,
    H_LIGHT_COLOR,
    H_LIGHT_AMBIENT,
    H_FOG_START,
    H_FOG_END,
    H_HIGH_AMBIENT,
    H_AMBIENT,
    H_SPECULAR,
    H_DIFFUSE,
    H_EMISSIVE,
    H_POWER,
    H_WORLD,
    H_VIEW,
    H_PROJECTION,
    H_WORLD_VIEW_PROJECTION,
    H_WORLD_VIEW,
    H_TEX0,
    H_TEX1,
    H_TEX2,
    H_TEX3,
    H_BLEND_COLOR,
    H_COUNT
  };

  void TakeNumber() { m_nNumber = ++_nNumberTotal; }
  // Adds the file to the handler into the slot; the block holds it.
  void LoadTexture(int slot, CString const& file, bool reportMissing);
  void SetTextureParameter(char const* name, int slot);
  void SetMaterialColours();
  void DrawSubset();

  int m_nNumber = -1;
  Windows::ID3DXMesh* m_pMesh = nullptr;  // not owned
  int m_nSubset = 0;
  Windows::D3DMATERIAL9 m_Material{};
  CTextureHandler* m_pTextureHandler = nullptr;
  Windows::ID3DXEffect* m_pEffect = nullptr;  // shared ones are not owned
  bool m_bOwnsEffect = false;                 // created from the model's own effect instance
  char const* m_ParameterBlock = nullptr;
  int m_nHighLightColor = 0;
  int m_nShader = -1;
  int m_Textures[TEXTURE_SLOTS] = {-1, -1, -1, -1};
  bool m_HeldTextures[TEXTURE_SLOTS] = {false, false, false, false};
  char const* m_Handles[H_COUNT] = {};  // entries 4 and up: effect handles, null when absent
};
