#pragma once
// The type record of a model made of a frame tree read from a DirectX .x file (the
// "animatedMeshType" definition). It owns the tree and an animation controller; its objects
// (C3DAnimatedObject) share the tree and pose it for themselves before each draw: they clone
// the controller, compute the frames' combined matrices from their world matrix and hand over
// the texture shown on the model's text material ("text.tga").
//
// The tree is drawn frame by frame, each mesh container material by material: a text material
// or a model without effect through the fixed pipeline, every other material through the
// effect's first valid technique. A skinned container is drawn through the bone palette (each
// bone's offset times its frame's combined matrix): blended by the device combination by
// combination, or skinned in software into its copy of the mesh. One whose bones cannot all
// be placed (a bone names no frame, more bones than the palette holds, a combination naming a
// bone past the skin's) is drawn as a plain mesh at its frame, logged once.

#include <cstdint>
#include <memory>

#include "engine/foundation/string.h"
#include "engine/graphics/objecttype.h"

namespace Windows {
struct D3DXATTRIBUTERANGE;
struct D3DXFRAME;
struct D3DXMATRIX;
struct ID3DXMesh;
struct ID3DXAnimationController;
struct ID3DXEffect;
struct IDirect3DDevice9;
struct IDirect3DTexture9;
}  // namespace Windows

struct D3DXFRAME_DERIVED;
struct D3DXMESHCONTAINER_DERIVED;
class CAllocateHierarchy;
class CAnimationHandler;
class CEffectHandler;
class CTextureHandler;

class CAnimatedMeshType : public C3dObjectType
{
public:
  CAnimatedMeshType(CGraphics* graphics, CEffectHandler* effects, CTextureHandler* textures,
                    CAnimationHandler* animations);
  ~CAnimatedMeshType() override;

  // xFile, effect, effectFile, xAnimationFile; the rest to the base.
  void ReadMember(CReader& reader, int token) override;
  void Write(CWriter&) override {}
  // Loads the tree and the controller (a tree loaded before is freed first).
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics&) override {}
  using CObjectType::DeInitForDevice;
  using CObjectType::InitForDevice;
  // Draws the tree as the last UpdateFrameMatrices posed it; the arguments are not used.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& world, float alpha,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  int ComputeBoundingSphere() override;
  // A new animated object on this type, owned by the caller.
  C3dVisibleObject* Instantiate() override;
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}
  float LineIntersect(CVector3<float>, CVector3<float>, CVector3<float>&, bool) override { return 0.0f; }
  bool IsAnimated() const override { return true; }
  // The distance to the first mesh hit by the ray, given in view space by the camera's view
  // matrix and a direction; -1 for none. An orthogonal view casts straight along +z from
  // z = -10 under the point.
  virtual float LineIntersect(CMatrix4<float> const& view, CVector3<float> const& direction, bool orthogonal);
  bool SetAnimation(CString const& name) override;

  // Loads the tree through the allocator: the step of InitForDevice after the effect is made.
  // False when the loader fails; the type then has neither tree nor controller.
  bool LoadHierarchy(Windows::IDirect3DDevice9* device, CAllocateHierarchy& allocator);
  // Points every skinned container's bones at their frames' combined matrices; every
  // container is visited, one that cannot be placed is marked to be drawn unskinned.
  void SetupBoneMatrixPointers();
  static constexpr unsigned int kPaletteSize = 256;
  // Every frame's combined matrix: its own transformation times its parent's combined matrix,
  // the root's parent being the given matrix.
  void UpdateFrameMatrices(CMatrix4<float> const& parent);
  void SetTextTexture(Windows::IDirect3DTexture9* texture) { m_pTextTexture = texture; }
  void DecRefCounter()
  {
    if (m_nInstances > 0)
      --m_nInstances;
  }
  // A clone of the controller for a new object; null without one or when cloning fails.
  Windows::ID3DXAnimationController* Clone();
  bool AddAnimationSet(Windows::ID3DXAnimationController* source);
  void SetAnimationSet(unsigned int index);

  CString const& GetXFile() const { return m_XFile; }
  CString const& GetEffectName() const { return m_EffectName; }
  CString const& GetEffectFile() const { return m_EffectFile; }
  CString const& GetAnimationFile() const { return m_AnimationFile; }
  D3DXFRAME_DERIVED* GetRoot() const { return m_pRoot; }
  Windows::ID3DXAnimationController* GetController() const { return m_pController; }
  // Takes over the controller (tests and tools bring their own); the one held before goes.
  void SetController(Windows::ID3DXAnimationController* controller);
  Windows::IDirect3DTexture9* GetTextTexture() const { return m_pTextTexture; }
  unsigned short GetTextWidth() const { return m_nTextWidth; }
  unsigned short GetTextHeight() const { return m_nTextHeight; }
  CAnimationHandler* GetAnimationHandler() const { return m_pAnimationHandler; }
  int GetInstanceCount() const { return m_nInstances; }
  unsigned int GetCurrentTrack() const { return m_nCurrentTrack; }

private:
  void DrawFrame(Windows::IDirect3DDevice9* device, D3DXFRAME_DERIVED* frame);
  void DrawMeshContainer(Windows::IDirect3DDevice9* device, D3DXMESHCONTAINER_DERIVED* container,
                         D3DXFRAME_DERIVED* frame);
  // The software branch: the bones' matrices into the palette, the source's vertices skinned
  // into the copy, then its groups at the identity (the bones' matrices hold the world).
  void DrawSkinnedInSoftware(Windows::IDirect3DDevice9* device, D3DXMESHCONTAINER_DERIVED* container);
  // The blended branch: per bone combination the blend state and the world matrices 256 + i
  // (the bone's offset times its frame's combined matrix), the material and texture when the
  // attribute changes, then the combination's subset.
  void DrawBlended(Windows::IDirect3DDevice9* device, D3DXMESHCONTAINER_DERIVED* container);
  // Subset j of the mesh for each of count groups (the material of group j: its attribute id,
  // or j without groups) at the given world matrix.
  void DrawSubsets(Windows::IDirect3DDevice9* device, D3DXMESHCONTAINER_DERIVED* container, Windows::ID3DXMesh* mesh,
                   Windows::D3DXMATRIX const& world, Windows::D3DXATTRIBUTERANGE const* groups, uint32_t count);
  // The text texture for the text material, else the first material's texture.
  Windows::IDirect3DTexture9* TextureOf(D3DXMESHCONTAINER_DERIVED* container, uint32_t material);
  // The subset through the effect's first valid technique, every pass.
  void DrawWithEffect(Windows::IDirect3DDevice9* device, Windows::ID3DXEffect* effect, Windows::D3DXMATRIX const& world,
                      Windows::ID3DXMesh* mesh, unsigned int subset);
  void FreeTree();

  CString m_XFile;
  D3DXFRAME_DERIVED* m_pRoot = nullptr;                         // owned
  Windows::ID3DXAnimationController* m_pController = nullptr;  // owned
  Windows::IDirect3DTexture9* m_pTextTexture = nullptr;         // not held
  unsigned short m_nTextWidth = 0;
  unsigned short m_nTextHeight = 0;
  CEffectHandler* m_pEffectHandler;
  CString m_EffectFile;
  CString m_EffectName;
  CString m_AnimationFile;
  CAnimationHandler* m_pAnimationHandler;
  int m_nAddedSets = 0;
  unsigned int m_nCurrentTrack = 0;
  Windows::ID3DXAnimationController* m_pLastAdded = nullptr;  // not held
  CGraphics* m_pGraphics;
  int m_nInstances = 0;
  struct SBonePalette;
  std::unique_ptr<SBonePalette> m_pBonePalette;  // 16-byte aligned for the blending
};
