// CAnimatedMeshType: loading the frame tree, the frame walks (combined matrices, drawing), the
// ray test and the controller's animation sets.
#include "engine/graphics/animatedmeshtype.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/allocatehierarchy.h"
#include "engine/graphics/animatedobject.h"
#include "engine/graphics/animationsets.h"
#include "engine/graphics/effecthandler.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/hierarchymesh.h"
#include "engine/graphics/texturehandler.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxfile/framehierarchy.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"
#include "platform/d3dxmesh/skininfo.h"

using namespace Windows;

namespace
{
constexpr DWORD kMeshManaged = 0x220;
constexpr D3DRENDERSTATETYPE kVertexBlend = 151;

CMatrix4<float> FromD3dx(D3DXMATRIX const& m)
{
  CMatrix4<float> result;
  // A plain copy is enough because both types hold their floats in the same row and column order;
  // ToD3dx relies on the same match.
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}

D3DXMATRIX ToD3dx(CMatrix4<float> const& m)
{
  D3DXMATRIX result;
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}

// Visits the tree as the walks do: a frame's own work, then its sibling's subtree with the same
// parent, then its first child with the frame as parent. Sibling lists are walked in a loop
// (their length is not bounded by the file), the children in reverse, as the recursion would.
template <class Work>
void Walk(D3DXFRAME* frame, Work& work, D3DXMATRIX const& parent)
{
  // For siblings A and B with one child each, a and b, the work runs in the order A, B, b, a. A
  // frame's work is therefore done before its children are entered, which UpdateFrameMatrices
  // depends on. A null frame is an empty tree and does nothing. The cast to the derived record
  // holds only for frames made by CAllocateHierarchy.
  std::vector<D3DXFRAME_DERIVED*> chain;
  for (D3DXFRAME* f = frame; f != nullptr; f = f->pFrameSibling)
  {
    auto* derived = static_cast<D3DXFRAME_DERIVED*>(f);
    work(derived, parent);
    chain.push_back(derived);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if ((*it)->pFrameFirstChild != nullptr)
      Walk((*it)->pFrameFirstChild, work, (*it)->CombinedTransformationMatrix);
}
} // namespace

// Scratch space for the bone matrices of the container being drawn. Both skinned paths overwrite
// it, so nothing in it may be kept from one container to the next.
struct alignas(16) CAnimatedMeshType::SBonePalette
{
  D3DXMATRIX matrices[kPaletteSize];
};

CAnimatedMeshType::CAnimatedMeshType(CGraphics* graphics, CEffectHandler* effects, CTextureHandler* textures,
                                     CAnimationHandler* animations)
    : m_pEffectHandler(effects), m_pAnimationHandler(animations), m_pGraphics(graphics),
      m_pBonePalette(std::make_unique<SBonePalette>())
{
  m_pTextureHandler = textures;
}

CAnimatedMeshType::~CAnimatedMeshType()
{
  FreeTree();
}

// Returns the type to its unloaded state, and may be called when nothing is loaded. The controller
// goes with the tree, because the matrices it animates belong to the tree's frames.
void CAnimatedMeshType::FreeTree()
{
  if (m_pRoot != nullptr)
  {
    CAllocateHierarchy allocator(nullptr, nullptr, nullptr);
    D3DXFrameDestroy(m_pRoot, &allocator);
    // The layer's destroy frees nothing: the tree goes back through the allocator that made it.
    DestroyFrameTree(m_pRoot, allocator);
    m_pRoot = nullptr;
  }
  SetController(nullptr);
}

// Takes over the caller's reference without adding one and releases the controller held before.
// Passing the controller already held changes nothing, so its reference is not dropped by mistake.
void CAnimatedMeshType::SetController(ID3DXAnimationController* controller)
{
  if (m_pController != nullptr && m_pController != controller)
    m_pController->Release();
  m_pController = controller;
}

// Only stores the names; the model, effect and animation are looked up in InitForDevice, once
// there is a device.
void CAnimatedMeshType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_xFile:
    reader.Read(m_XFile);
    break;
  case KW_effect:
    reader.Read(m_EffectName);
    break;
  case KW_effectFile:
    reader.Read(m_EffectFile);
    break;
  case KW_xAnimationFile:
    reader.Read(m_AnimationFile);
    break;
  default:
    CObjectType::ReadMember(reader, token);
  }
}

// The order matters: the effect is added before it is looked up, and the allocator gets the effect
// and the texture folder before the load, during which it creates the mesh containers. A failed
// load is not reported to the caller; it leaves a null root, which Render and the walks treat as
// nothing to do.
void CAnimatedMeshType::InitForDevice(CGraphics& graphics)
{
  m_pTextTexture = nullptr;
  m_pTextureHandler = &graphics.GetTextureHandler();
  if (!m_EffectFile.IsEmpty() && m_pEffectHandler != nullptr)
    m_pEffectHandler->AddEffect(m_EffectFile, m_EffectName, graphics.GetDevice());
  ID3DXEffect* effect = m_pEffectHandler != nullptr ? m_pEffectHandler->GetEffect(m_EffectName) : nullptr;
  CAllocateHierarchy allocator(graphics.GetSettings(), effect, m_pTextureHandler);
  allocator.SetTextureFolder(CAllocateHierarchy::FolderOf(m_XFile));
  LoadHierarchy(graphics.GetDevice(), allocator);
}

bool CAnimatedMeshType::LoadHierarchy(IDirect3DDevice9* device, CAllocateHierarchy& allocator)
{
  // Drops any earlier tree and controller first, so a repeated load replaces them and a failed one
  // leaves both null.
  FreeTree();
  UseHierarchyMeshes();
  // Must come before the load, as the allocator prepares skinned containers for this device's
  // blending limit.
  allocator.SetDevice(device);
  D3DXFRAME* root = nullptr;
  ID3DXAnimationController* controller = nullptr;
  HRESULT result =
    D3DXLoadMeshHierarchyFromXA(m_XFile.GetCharPtr(), kMeshManaged, device, &allocator, nullptr, &root, &controller);
  if (result < 0)
    return false;
  // The root is stored before the steps below because the bone lookup searches the tree from
  // m_pRoot. The controller's reference is taken over as it is; FreeTree has already cleared the
  // old one.
  m_pRoot = static_cast<D3DXFRAME_DERIVED*>(root);
  m_pController = controller;
  SetupBoneMatrixPointers();
  ComputeBoundingSphere();
  m_nTextWidth = allocator.GetTextWidth();
  m_nTextHeight = allocator.GetTextHeight();
  // Comes last because it adds to the controller stored above. An animation that is not found does
  // not make the load fail.
  if (!m_AnimationFile.IsEmpty())
    SetAnimation(m_AnimationFile);
  return true;
}

namespace
{
// Checks the indices DrawBlended later uses without a check of its own to reach the offset and
// matrix arrays. UINT32_MAX marks an unused slot and is accepted. With 3 bones, slots 0, 2 and
// unused pass, while a slot naming bone 3 fails. A container without a combination buffer fails
// too.
bool CombinationsNameKnownBones(D3DXMESHCONTAINER_DERIVED const* container)
{
  if (container->pBoneCombinationBuf == nullptr)
    return false;
  auto const* combinations =
    static_cast<D3DXBONECOMBINATION const*>(container->pBoneCombinationBuf->GetBufferPointer());
  DWORD const bones = container->pSkinInfo->GetNumBones();
  for (DWORD i = 0; i < container->NumAttributeGroups; ++i)
    for (DWORD k = 0; k < container->NumInfl; ++k)
      if (combinations[i].BoneId[k] != UINT32_MAX && combinations[i].BoneId[k] >= bones)
        return false;
  return true;
}
} // namespace

// Gives each skinned container direct pointers to the combined matrices of its bones' frames, so
// drawing sees what UpdateFrameMatrices last wrote without searching by name. The pointers are
// valid only as long as the tree is. A container that cannot be linked is marked bUnskinned and
// drawn as a plain mesh, while the others keep their skinning.
void CAnimatedMeshType::SetupBoneMatrixPointers()
{
  auto setup = [this](D3DXFRAME_DERIVED* frame, D3DXMATRIX const&) {
    for (D3DXMESHCONTAINER* c = frame->pMeshContainer; c != nullptr; c = c->pNextMeshContainer)
    {
      auto* container = static_cast<D3DXMESHCONTAINER_DERIVED*>(c);
      ID3DXSkinInfo* skin = container->pSkinInfo;
      if (skin == nullptr || container->bUnskinned)
        continue;
      DWORD const bones = skin->GetNumBones();
      // The software path fills one palette entry per bone, so a larger skin would not fit in the
      // shared palette.
      if (bones > kPaletteSize)
      {
        container->bUnskinned = true;
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Model " << m_XFile << ": a mesh of " << static_cast<int>(bones) << " bones, more than "
          << static_cast<int>(kPaletteSize) << ", is drawn unskinned";
        continue;
      }
      // Frees the array of an earlier run, so setting up the same tree again does not leak it.
      delete[] container->ppBoneMatrixPtrs;
      // At least one entry is allocated, so a skin without bones still has a non-null array, which
      // DrawMeshContainer requires for skinned drawing. The braces start every entry as null.
      container->ppBoneMatrixPtrs = new D3DXMATRIX*[bones > 0 ? bones : 1]{};
      for (DWORD i = 0; i < bones; ++i)
      {
        char const* name = skin->GetBoneName(i);
        auto* bone = static_cast<D3DXFRAME_DERIVED*>(D3DXFrameFind(m_pRoot, name));
        if (bone == nullptr)
        {
          container->bUnskinned = true;
          Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
            << "Model " << m_XFile << ": bone '" << (name != nullptr ? name : "")
            << "' names no frame, its mesh is drawn unskinned";
          // Leaves only the loop over the bones; the partly filled array is freed at the end of
          // this container's turn.
          break;
        }
        container->ppBoneMatrixPtrs[i] = &bone->CombinedTransformationMatrix;
      }
      // The software path does not read the bone combinations, so only containers for the blended
      // path are checked.
      if (!container->bUnskinned && !container->UseSoftwareVP && !CombinationsNameKnownBones(container))
      {
        container->bUnskinned = true;
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Model " << m_XFile << ": a bone combination names a bone past the skin's, its mesh is drawn unskinned";
      }
      if (container->bUnskinned)
      {
        delete[] container->ppBoneMatrixPtrs;
        container->ppBoneMatrixPtrs = nullptr;
      }
    }
  };
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  Walk(m_pRoot, setup, identity);
}

int CAnimatedMeshType::ComputeBoundingSphere()
{
  // The layer computes no sphere; the centre and radius stay as they were then.
  D3DXVECTOR3 centre(m_SphereCentre.x, m_SphereCentre.y, m_SphereCentre.z);
  float radius = m_fSphereRadius;
  HRESULT result = D3DXFrameCalculateBoundingSphere(m_pRoot, &centre, &radius);
  m_SphereCentre = CVector4<float>(centre.x, centre.y, centre.z, 1.0f);
  m_fSphereRadius = radius;
  return result;
}

// Advancing by zero applies the current animation pose to the frames without moving the time on.
// The caller receives a newly allocated object that points back to this type and uses its texture
// handler.
C3dVisibleObject* CAnimatedMeshType::Instantiate()
{
  ++m_nInstances;
  if (m_pController != nullptr)
    m_pController->AdvanceTime(0.0, nullptr);
  return new C3DAnimatedObject(this, m_pTextureHandler);
}

// Must run after the frames' own transformations change and before Render or LineIntersect, which
// read only the combined matrices. The root and its siblings are combined with the given matrix.
void CAnimatedMeshType::UpdateFrameMatrices(CMatrix4<float> const& parent)
{
  auto combine = [](D3DXFRAME_DERIVED* frame, D3DXMATRIX const& parentMatrix) {
    // Own matrix first, then the parent's, as row vectors need: a frame moved by 1 in x under a
    // parent moved by 5 ends at 6.
    D3DXMatrixMultiply(&frame->CombinedTransformationMatrix, &frame->TransformationMatrix, &parentMatrix);
  };
  Walk(m_pRoot, combine, ToD3dx(parent));
}

// The matrix passed in is not used: the model is drawn where the last UpdateFrameMatrices placed
// it.
void CAnimatedMeshType::Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const&, float, unsigned short,
                               IDirect3DTexture9*)
{
  if (m_pRoot == nullptr || device == nullptr)
    return;
  if (ID3DXEffect* effect = m_pEffectHandler != nullptr ? m_pEffectHandler->GetEffect(m_EffectName) : nullptr)
  {
    D3DXHANDLE unused = nullptr;
    effect->FindNextValidTechnique(nullptr, &unused);
  }
  DrawFrame(device, m_pRoot);
}

void CAnimatedMeshType::DrawFrame(IDirect3DDevice9* device, D3DXFRAME_DERIVED* root)
{
  auto draw = [this, device](D3DXFRAME_DERIVED* frame, D3DXMATRIX const&) {
    for (D3DXMESHCONTAINER* c = frame->pMeshContainer; c != nullptr; c = c->pNextMeshContainer)
      DrawMeshContainer(device, static_cast<D3DXMESHCONTAINER_DERIVED*>(c), frame);
  };
  // Only fills the walk's parent parameter; the drawing work ignores it and uses each frame's
  // combined matrix.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  Walk(root, draw, identity);
}

// Picks one of three ways to draw: plain at the frame, skinned on the processor, or blended by the
// device. A skinned container takes its place from its bones, so its own frame's matrix is used
// only in the plain case.
void CAnimatedMeshType::DrawMeshContainer(IDirect3DDevice9* device, D3DXMESHCONTAINER_DERIVED* container,
                                          D3DXFRAME_DERIVED* frame)
{
  if (container->MeshData.pMesh == nullptr)
    return;
  bool const skinned =
    container->pSkinInfo != nullptr && !container->bUnskinned && container->ppBoneMatrixPtrs != nullptr;
  if (!skinned)
  {
    // A plain mesh, or a skinned one whose bones could not be placed: the mesh as loaded.
    ID3DXMesh* mesh = container->pOrigMesh != nullptr ? container->pOrigMesh : container->MeshData.pMesh;
    DrawSubsets(device, container, mesh, frame->CombinedTransformationMatrix, nullptr, container->NumMaterials);
  }
  else if (container->UseSoftwareVP)
    DrawSkinnedInSoftware(device, container);
  else
    DrawBlended(device, container);
  // DrawBlended leaves the blend state of its last combination on the device; without this reset,
  // meshes drawn later would be blended as well.
  device->SetRenderState(kVertexBlend, 0);
}

void CAnimatedMeshType::DrawSkinnedInSoftware(IDirect3DDevice9* device, D3DXMESHCONTAINER_DERIVED* container)
{
  ID3DXSkinInfo* skin = container->pSkinInfo;
  DWORD const bones = skin->GetNumBones();
  D3DXMATRIX* palette = m_pBonePalette->matrices;
  // The offset matrix takes a vertex from the mesh's rest pose into the bone's space, and the
  // combined matrix takes it on to where the bone is now.
  for (DWORD i = 0; i < bones && i < kPaletteSize; ++i)
    D3DXMatrixMultiply(&palette[i], &container->pBoneOffsetMatrices[i], container->ppBoneMatrixPtrs[i]);
  ID3DXMesh* mesh = container->MeshData.pMesh;
  void* source = nullptr;
  void* vertices = nullptr;
  // Without the source vertices there is nothing to skin from, so the container is not drawn this
  // time.
  if (FAILED(container->pOrigMesh->LockVertexBuffer(D3DLOCK_READONLY, &source)) || source == nullptr)
    return;
  // If the target cannot be locked, the source is still unlocked below and the mesh is drawn with
  // the vertices it last received.
  if (SUCCEEDED(mesh->LockVertexBuffer(0, &vertices)) && vertices != nullptr)
  {
    skin->UpdateSkinnedMesh(palette, nullptr, source, vertices);
    mesh->UnlockVertexBuffer();
  }
  container->pOrigMesh->UnlockVertexBuffer();
  // The skinned vertices already include the bones' placement, so a frame matrix here would move
  // them twice.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  DrawSubsets(device, container, mesh, identity, container->pAttributeTable, container->NumAttributeGroups);
}

// Draws one subset per bone combination through the device's vertex blending, loading that
// combination's matrices first. Bone indices are used unchecked here, which relies on the check
// made in SetupBoneMatrixPointers. The effect is not used on this path.
void CAnimatedMeshType::DrawBlended(IDirect3DDevice9* device, D3DXMESHCONTAINER_DERIVED* container)
{
  auto const* combinations =
    static_cast<D3DXBONECOMBINATION const*>(container->pBoneCombinationBuf->GetBufferPointer());
  D3DCAPS9 caps{};
  device->GetDeviceCaps(&caps);
  D3DXMATRIX* palette = m_pBonePalette->matrices;
  DWORD lastAttribute = UINT32_MAX;
  for (DWORD i = 0; i < container->NumAttributeGroups; ++i)
  {
    D3DXBONECOMBINATION const& combination = combinations[i];
    // Ends as the highest used slot, which is one less than the matrices needed, because the last
    // weight is implied. Slots 4, 7, unused, unused give blend 1, so two matrices; a single bone
    // gives 0, which is blending turned off.
    DWORD blend = 0;
    for (DWORD k = 0; k < container->NumInfl; ++k)
      if (combination.BoneId[k] != UINT32_MAX)
        blend = k;
    // A device that blends 2 matrices draws combinations with blend 0 or 1 and skips one with
    // blend 2, which needs 3.
    if (caps.MaxVertexBlendMatrices < blend + 1)
      continue;
    for (DWORD k = 0; k < container->NumInfl && k < kPaletteSize; ++k)
    {
      DWORD const bone = combination.BoneId[k];
      if (bone == UINT32_MAX)
        continue;
      D3DXMatrixMultiply(&palette[k], &container->pBoneOffsetMatrices[bone], container->ppBoneMatrixPtrs[bone]);
      // Slot k of the combination goes to world matrix k, the position by which the vertices'
      // weights refer to it.
      device->SetTransform(D3DTS_WORLDMATRIX(k), &palette[k]);
    }
    device->SetRenderState(kVertexBlend, blend);
    // Material and texture are set only when they change between combinations. The starting value
    // UINT32_MAX matches no material, so the first valid one is set.
    if (combination.AttribId != lastAttribute && combination.AttribId < container->NumMaterials)
    {
      device->SetMaterial(&container->pMaterials[combination.AttribId].MatD3D);
      device->SetTexture(0, TextureOf(container, combination.AttribId));
      lastAttribute = combination.AttribId;
    }
    // In the blended mesh a subset's number is the index of its combination, not of its material.
    container->MeshData.pMesh->DrawSubset(i);
  }
}

IDirect3DTexture9* CAnimatedMeshType::TextureOf(D3DXMESHCONTAINER_DERIVED* container, DWORD material)
{
  char const* name = container->pMaterials[material].pTextureFilename;
  // The folder is ignored and the case counts, so "models\text.tga" matches and "Text.tga" does
  // not. The name is tested for null first because GetFileName builds a string from it.
  if (name != nullptr && CAllocateHierarchy::GetFileName(name) == "text.tga" && m_pTextTexture != nullptr)
    return m_pTextTexture;
  char const* firstName = container->pMaterials[0].pTextureFilename;
  if (firstName != nullptr && m_pTextureHandler != nullptr)
    return m_pTextureHandler->GetTexture(CString(firstName));
  return nullptr;
}

// Draws the given number of subsets at one world matrix. With a table of groups the material comes
// from the group; with null the subset's number is also its material's index. An index past the
// container's materials is skipped.
void CAnimatedMeshType::DrawSubsets(IDirect3DDevice9* device, D3DXMESHCONTAINER_DERIVED* container, ID3DXMesh* mesh,
                                    D3DXMATRIX const& world, D3DXATTRIBUTERANGE const* groups, DWORD count)
{
  device->SetTransform(D3DTS_WORLD, &world);
  ID3DXEffect* effect = m_pEffectHandler != nullptr ? m_pEffectHandler->GetEffect(m_EffectName) : nullptr;
  for (DWORD j = 0; j < count; ++j)
  {
    DWORD const materialIndex = groups != nullptr ? groups[j].AttribId : j;
    if (materialIndex >= container->NumMaterials)
      continue;
    D3DXMATERIAL const& material = container->pMaterials[materialIndex];
    bool text = material.pTextureFilename != nullptr &&
                CAllocateHierarchy::GetFileName(material.pTextureFilename) == "text.tga";
    device->SetMaterial(&material.MatD3D);
    // A text subset goes without the effect even when there is one, so that the texture set on
    // stage 0 here is the one shown.
    if (effect == nullptr || text)
    {
      device->SetTexture(0, TextureOf(container, materialIndex));
      mesh->DrawSubset(j);
    }
    else
      DrawWithEffect(device, effect, world, mesh, j);
  }
}

void CAnimatedMeshType::DrawWithEffect(IDirect3DDevice9* device, ID3DXEffect* effect, D3DXMATRIX const& world,
                                       ID3DXMesh* mesh, unsigned int subset)
{
  // Parameters are set only if the effect declares them, so effects that lack some of these names
  // can still be used.
  if (effect->GetParameterByName(nullptr, "LightDirection") != nullptr)
  {
    D3DXVECTOR4 direction(0.0f, 0.0f, 1.0f, 1.0f);
    effect->SetVector("LightDirection", &direction);
  }
  D3DXHANDLE technique = nullptr;
  // With no technique that this device can run, the subset is not drawn.
  if (FAILED(effect->FindNextValidTechnique(nullptr, &technique)) || technique == nullptr)
    return;
  effect->SetTechnique(technique);
  D3DMATRIX view{}, projection{};
  // The camera is read back from the device, so its view and projection must have been set before
  // the model is drawn.
  device->GetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_PROJECTION, &projection);
  D3DXMATRIX viewMatrix, projectionMatrix, worldView, worldViewProjection;
  std::memcpy(viewMatrix.m, view.m, sizeof view.m);
  std::memcpy(projectionMatrix.m, projection.m, sizeof projection.m);
  // World, then view, then projection: the order in which a row vector passes through them.
  D3DXMatrixMultiply(&worldView, &world, &viewMatrix);
  D3DXMatrixMultiply(&worldViewProjection, &worldView, &projectionMatrix);
  if (effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix") != nullptr)
    effect->SetMatrix("WorldViewProjectionMatrix", &worldViewProjection);
  if (effect->GetParameterByName(nullptr, "WorldMatrix") != nullptr)
    effect->SetMatrix("WorldMatrix", &world);
  UINT passes = 0;
  // Flags of 0 make the effect save the device state here and restore it at End, so its passes do
  // not affect later drawing.
  effect->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass)
  {
    effect->BeginPass(pass);
    effect->CommitChanges();
    mesh->DrawSubset(subset);
    effect->EndPass();
  }
  effect->End();
}

// Carries the ray into each frame's model space instead of moving the mesh, and returns -1 when
// nothing is hit. The combined matrices must be up to date, so UpdateFrameMatrices has to run
// first.
float CAnimatedMeshType::LineIntersect(CMatrix4<float> const& view, CVector3<float> const& direction, bool orthogonal)
{
  float distance = -1.0f;
  // The first frame with a mesh that the ray hits, in the walks' order.
  auto test = [&](D3DXFRAME_DERIVED* frame, D3DXMATRIX const&) {
    // After a hit the walk still visits the remaining frames but tests none of them.
    if (distance >= 0.0f || frame->pMeshContainer == nullptr || frame->pMeshContainer->MeshData.pMesh == nullptr)
      return;
    CMatrix4<float> toModel = FromD3dx(frame->CombinedTransformationMatrix) * view;
    toModel.Invert();
    D3DXVECTOR3 origin, ray;
    if (orthogonal)
    {
      // Here direction is a point, of which only x and y count once it is in model space: (2, 3,
      // 5) gives a ray from (2, 3, -10) along positive z.
      CVector3<float> point = direction;
      point *= toModel;
      origin = D3DXVECTOR3(point.x, point.y, -10.0f);
      ray = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    }
    else
    {
      // The eye is the origin of view space, so the translation of the inverted matrix is the
      // eye's position in model space.
      CVector3<float> start = toModel.GetTranslation();
      // With w at 0 the direction is turned and scaled but not moved.
      CVector4<float> turned = CVector4<float>(direction.x, direction.y, direction.z, 0.0f) * toModel;
      origin = D3DXVECTOR3(start.x, start.y, start.z);
      ray = D3DXVECTOR3(turned.x, turned.y, turned.z);
    }
    BOOL hit = 0;
    float found = 0.0f;
    // A skinned container is tested in its source mesh's rest pose at the frame.
    auto* container = static_cast<D3DXMESHCONTAINER_DERIVED*>(frame->pMeshContainer);
    ID3DXMesh* mesh = container->pOrigMesh != nullptr ? container->pOrigMesh : container->MeshData.pMesh;
    D3DXIntersect(mesh, &origin, &ray, &hit, nullptr, nullptr, nullptr, &found, nullptr, nullptr);
    if (hit)
      distance = found;
  };
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  Walk(m_pRoot, test, identity);
  return distance;
}

ID3DXAnimationController* CAnimatedMeshType::Clone()
{
  return CloneController(m_pController);
}

bool CAnimatedMeshType::AddAnimationSet(ID3DXAnimationController* source)
{
  return AddAnimationSets(m_pController, source, m_nAddedSets, m_pLastAdded);
}

void CAnimatedMeshType::SetAnimationSet(unsigned int index)
{
  SwitchAnimationSet(m_pController, index, m_nCurrentTrack);
}

// Returns whether the name was found, not whether its sets could be added. A missing animation
// handler counts as not found.
bool CAnimatedMeshType::SetAnimation(CString const& name)
{
  ID3DXAnimationController* source = m_pAnimationHandler != nullptr ? m_pAnimationHandler->GetAnimation(name) : nullptr;
  if (source == nullptr)
    return false;
  // The index is read after the addition, so the sets have to be added before the switch.
  if (AddAnimationSet(source))
    SetAnimationSet(static_cast<unsigned int>(m_nAddedSets));
  return true;
}
