// CGraphics: the display windows, the 3D pass of a graphics set through a window (opaque
// render blocks bucketed by texture, then the transparent and the no-depth objects), the plain
// pass of a set, and the two 2D trees with their effect batching and mouse hit list.
#include <cstring>
#include <deque>

#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/geometryprimitives.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/screenspace.h"
#include "engine/graphics/graphicsmatrixes.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/renderblock.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/win32/time.h"

using namespace Windows;

namespace
{
// A plain copy of 16 floats without transposing. It relies on both types storing rows in the same
// order, with the translation in row 3.
D3DXMATRIX ToD3dx(CMatrix4<float> const& m)
{
  D3DXMATRIX result;
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}

void SetTransform(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE type, CMatrix4<float> const& m)
{
  D3DXMATRIX matrix = ToD3dx(m);
  device->SetTransform(type, &matrix);
}

// Texture modulates the current colour in stage 0, alpha likewise, blending by source alpha.
void SetBaseBlending(IDirect3DDevice9* d, bool clearTexture)
{
  // The window pass clears the texture when it starts. Its second call leaves the stage alone, as
  // each bucket binds its own texture.
  if (clearTexture)
    d->SetTexture(0, nullptr);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

// The visible objects of a set split for drawing: objects without render blocks are handed to
// the caller at once, opaque blocks go into texture buckets, the rest into two queues.
struct SSortedSet
{
  CDynamicTextureBuckets buckets;
  std::deque<CGraphicalObject*> transparent;
  std::deque<CGraphicalObject*> withoutDepth;
};

// The callback runs during the walk, so objects without render blocks are drawn before any bucket
// or queue is looked at.
template <class Immediate>
void SortVisible(CGraphicsSet const& set, CArray<CRenderBlock*>&, SSortedSet& sorted, Immediate immediate)
{
  for (CGraphicalObject* object : set.GetVisible3dObjects())
  {
    if (!object->GetInFrustum())
      continue;
    // The counter is shared by the window pass and RenderSet, so an object drawn in both is
    // counted twice.
    ++CGraphics::_nRenderedObjects;
    // The order of the tests decides: an object that is both transparent and drawn without depth
    // goes into the transparent queue only. An opaque object is entered once per block, so one
    // with blocks of textures 3 and 7 appears in two buckets.
    CArray<CRenderBlock*>* blocks = object->GetRenderBlocks();
    if (blocks == nullptr)
      immediate(object);
    else if (object->IsTransparent())
      sorted.transparent.push_back(object);
    else if (object->IsRenderedWithoutZBuffer())
      sorted.withoutDepth.push_back(object);
    else
      for (int i = 0; i < blocks->GetSize(); ++i)
        sorted.buckets.Bucketing(static_cast<unsigned int>((*blocks)[i]->GetTextureNr()), object,
                                 static_cast<unsigned int>((*blocks)[i]->GetNr()));
  }
}
} // namespace

CDisplayWindow* CGraphics::CreateDisplayWindow(CRect<unsigned short> rect, CVector3<float> const& position,
                                               CVector3<float> const& lookAt, CVector3<float> const& up,
                                               bool orthogonal, float fov, float aspect, float zNear, float zFar,
                                               bool collidesWith3dObjects)
{
  CDisplayWindow* window =
    new CDisplayWindow(rect, position, lookAt, up, orthogonal, fov, aspect, zNear, zFar, collidesWith3dObjects);
  m_DisplayWindows.Append(window);
  return window;
}

// Only a window still in the list is deleted, so a pointer that CreateDisplayWindow did not hand
// out, or one already deleted, is ignored.
void CGraphics::DeleteDisplayWindow(CDisplayWindow* window)
{
  if (m_DisplayWindows.Remove(window))
  {
    // Otherwise the current window would point at freed memory.
    if (m_pCurrentDisplayWindow == window)
      m_pCurrentDisplayWindow = nullptr;
    delete window;
  }
}

// Direct3D scenes do not nest, so openScene must be false when the caller already has one open.
void CGraphics::Render(CDisplayWindow* window, CGraphicsSet const& set, bool openScene)
{
  if (openScene)
    BeginScene(false);
  RenderToDisplayWindow(window, set);
  if (openScene)
    m_pDevice->EndScene();

  static int frames = 0;
  static DWORD lastTime = 0;
  ++frames;
  DWORD now = timeGetTime();
  // The rate is renewed once more than a second has passed: 125 calls in 1,250 ms give 125,000 /
  // 1,250 = 100. The unsigned subtraction stays right when the millisecond clock wraps round to 0.
  if (now - lastTime > 1000)
  {
    m_fFramesPerSecond = static_cast<float>(frames * 1000) / static_cast<float>(now - lastTime);
    frames = 0;
    lastTime = now;
  }
}

// A negative number turned unsigned is huge and gives null like any other number past the end.
// Callers must skip a null block.
CRenderBlock* CGraphics::BlockByNumber(unsigned int number) const
{
  // A block of a record never prepared here has no entry.
  return number < static_cast<unsigned int>(m_RenderBlocks.GetSize()) ? m_RenderBlocks[static_cast<int>(number)]
                                                                       : nullptr;
}

// Expects an open scene. An empty set returns before any device state is touched. Otherwise the
// stages depend on their order: lights and effect matrices first, then the objects that draw
// themselves, the texture buckets, the transparent queue and last the queue without depth.
// Lighting is left off, the depth test on and texture stage 0 empty.
void CGraphics::RenderToDisplayWindow(CDisplayWindow* window, CGraphicsSet const& set)
{
  if (set.GetVisible3dObjects().empty())
    return;
  IDirect3DDevice9* d = m_pDevice;
  // Set only while this method runs, so that code called during the drawing can ask which window
  // it is in.
  m_pCurrentDisplayWindow = window;
  d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  CCamera& camera = window->GetCamera();
  D3DVIEWPORT9 viewport = window->GetViewport();
  d->SetViewport(&viewport);
  SetTransform(d, D3DTS_VIEW, camera.GetViewMatrix());
  SetTransform(d, D3DTS_PROJECTION, camera.GetProjectionMatrix());
  SetBaseBlending(d, true);
  SetTransform(d, D3DTS_WORLD, CMatrix4<float>());

  CGraphicsSet& lights = const_cast<CGraphicsSet&>(set);
  int enabled = lights.RenderLights(d);
  // With lighting on and no light enabled, the fixed pipeline would draw nearly black. Turning it
  // off lets the vertex colours through.
  d->SetRenderState(D3DRS_LIGHTING, enabled > 0 ? 1 : 0);
  d->SetRenderState(D3DRS_SPECULARENABLE, enabled > 0 ? 1 : 0);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);

  D3DXMATRIX view = ToD3dx(camera.GetViewMatrix());
  D3DXMATRIX projection = ToD3dx(camera.GetProjectionMatrix());
  CArray<ID3DXEffect*> effects = m_EffectHandler.GetEffects();
  // View and projection are the same for the whole window, so each effect gets them once here,
  // before any pass is open. An effect without the parameter returns a null handle and is passed
  // over.
  for (int i = 0; i < effects.GetSize(); ++i)
  {
    ID3DXEffect* effect = effects[i];
    if (effect == nullptr)
      continue;
    if (D3DXHANDLE h = effect->GetParameterByName(nullptr, "ViewMatrix"))
      effect->SetMatrix(h, &view);
    if (D3DXHANDLE h = effect->GetParameterByName(nullptr, "ProjectionMatrix"))
      effect->SetMatrix(h, &projection);
  }

  SSortedSet sorted;
  // These objects draw through their own Render, so the depth and blend states are put back after
  // each one and do not leak into the next.
  SortVisible(set, m_RenderBlocks, sorted, [this, d](CGraphicalObject* object) {
    SetTransform(d, D3DTS_WORLD, object->GetAbsoluteMatrix());
    DWORD depth = 1, blend = 0;
    bool withoutDepth = object->IsRenderedWithoutZBuffer();
    if (withoutDepth)
    {
      d->GetRenderState(D3DRS_ZENABLE, &depth);
      d->SetRenderState(D3DRS_ZENABLE, 0);
    }
    d->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    object->ConfigureShader();
    object->Render(this, d, object->GetAbsoluteMatrix(), object->GetTime(), 0, nullptr);
    if (withoutDepth)
      d->SetRenderState(D3DRS_ZENABLE, depth);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
  });
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);

  CGraphicsMatrixes matrixes;
  matrixes.view = camera.GetViewMatrix();
  matrixes.projection = camera.GetProjectionMatrix();
  // The objects drawn above had the device in their hands, so the lights are set again before the
  // blocks are drawn.
  lights.RenderLights(d);
  CArray<CLight*> lightList = set.GetLightList();
  // The shaders get the first light of the list only. With an empty list the light fields keep
  // what CGraphicsMatrixes was constructed with.
  if (lightList.GetSize() > 0)
  {
    D3DLIGHT9 light = lightList[0]->GetLight();
    D3DXVECTOR3 direction(light.Direction.x, light.Direction.y, light.Direction.z);
    // Shaders receive a direction of length 1: (3, 0, 4) becomes (0.6, 0, 0.8).
    D3DXVec3Normalize(&direction, &direction);
    float const values[3][3] = {{direction.x, direction.y, direction.z},
                                {light.Diffuse.r, light.Diffuse.g, light.Diffuse.b},
                                {light.Ambient.r, light.Ambient.g, light.Ambient.b}};
    std::memcpy(matrixes.lightDirection, values[0], sizeof matrixes.lightDirection);
    std::memcpy(matrixes.lightDiffuse, values[1], sizeof matrixes.lightDiffuse);
    std::memcpy(matrixes.lightAmbient, values[2], sizeof matrixes.lightAmbient);
  }
  matrixes.fogStart = m_fFogStart;
  matrixes.fogEnd = m_fFogEnd;
  // Besides the texture stages this turns alpha blending back on, so the bucketed blocks are drawn
  // with blending enabled.
  SetBaseBlending(d, false);

  // Consecutive untinted blocks of one effect and one-pass technique share the pass, each
  // committing its own parameters: binding the programs and states once instead of per draw.
  ID3DXEffect* open = nullptr;
  D3DXHANDLE openTechnique = nullptr;
  // Does nothing when no pass is open, so it can be called freely. The old openTechnique may stay
  // behind: with open at null the comparison below fails on the effect alone.
  auto closePass = [&open]() {
    if (open != nullptr)
    {
      open->EndPass();
      open->End();
    }
    open = nullptr;
  };
  for (auto const& [texture, bucket] : sorted.buckets.GetBuckets())
  {
    // A pass must not run on across a change of texture. Two buckets with the same effect
    // therefore open it twice.
    closePass();
    d->SetTexture(0, m_TextureHandler.GetTexture(static_cast<int>(texture)));
    for (CDynamicTextureBuckets::SBucketObject const& entry : bucket.Objects)
    {
      CRenderBlock* block = BlockByNumber(entry.nRenderBlock);
      if (block == nullptr)
        continue;
      CGraphicalObject* object = entry.pObject;
      SetTransform(d, D3DTS_WORLD, object->GetAbsoluteMatrix());
      // Blocks without a shader take their place from the device's world transform just set. For
      // them matrixes.world still holds the matrix of an earlier object.
      if (block->GetShader() >= 0)
      {
        matrixes.world = object->GetAbsoluteMatrix();
        object->ConfigureShader();
      }
      CString tec = object->HasTec() ? object->GetTec() : CString();
      ID3DXEffect* effect = block->GetEffect();
      // A technique named by the object is offered to the block; with null the block decides by
      // itself.
      D3DXHANDLE technique = block->ChooseTechnique(object->HasTec() ? &tec : nullptr);
      // Only blocks with an effect, a technique and a white modulate colour may share a pass.
      // Three such blocks with the same effect and technique cost one Begin and three draws; a
      // tinted block after them closes the pass and sets itself up.
      if (effect != nullptr && technique != nullptr && object->GetModulateColor().IsWhite())
      {
        if (open != effect || openTechnique != technique)
        {
          closePass();
          effect->SetTechnique(technique);
          UINT passes = 0;
          effect->Begin(&passes, 0);
          // A technique with several passes can't be held open, as every block has to go through
          // all of them. It is ended at once and open stays null, so the block falls through to
          // the separate drawing below.
          if (passes == 1)
          {
            effect->BeginPass(0);
            open = effect;
            openTechnique = technique;
          }
          else
            effect->End();
        }
        if (open == effect)
        {
          block->RenderInOpenPass(this, matrixes, object->GetModulateColor());
          continue;
        }
      }
      // An effect can't be begun again while its pass is running, and the block's own set-up would
      // mix with the open pass.
      closePass();
      if (object->HasTec())
        block->SetUpShader(d, &m_TextureHandler, matrixes, tec);
      else
        block->SetUpShader(d, &m_TextureHandler, matrixes);
      block->Render(this, d, &m_TextureHandler, matrixes, object->GetModulateColor(), object->IsModulate());
    }
  }
  closePass();

  d->SetRenderState(D3DRS_LIGHTING, 0);
  d->SetRenderState(D3DRS_SPECULARENABLE, 0);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  // Draws in the order in which the set lists its visible objects. Nothing is sorted by distance
  // here, so the look of overlapping transparent objects depends on that order.
  auto drawQueue = [this, d, &matrixes](std::deque<CGraphicalObject*> const& queue) {
    for (CGraphicalObject* object : queue)
    {
      // May be dereferenced without a test, because SortVisible queues only objects whose block
      // list is not null.
      CArray<CRenderBlock*>& blocks = *object->GetRenderBlocks();
      for (int i = 0; i < blocks.GetSize(); ++i)
      {
        SetTransform(d, D3DTS_WORLD, object->GetAbsoluteMatrix());
        matrixes.world = object->GetAbsoluteMatrix();
        blocks[i]->SetUpShader(d, &m_TextureHandler, matrixes);
        blocks[i]->Render(this, d, &m_TextureHandler, matrixes, object->GetModulateColor(), object->IsModulate());
      }
    }
  };
  drawQueue(sorted.transparent);
  // The last queue is drawn opaque and with the depth test off, so it covers everything drawn
  // before it, near or far.
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  d->SetRenderState(D3DRS_ZENABLE, 0);
  drawQueue(sorted.withoutDepth);
  d->SetRenderState(D3DRS_ZENABLE, 1);
  d->SetTexture(0, nullptr);
  m_pCurrentDisplayWindow = nullptr;
}

// Draws the set for a caller that brings its own view, projection and effect. Textures, lights,
// blending and depth are not set here, so the caller's states apply to every object. Without an
// effect only the world transform is set, and the device's own view and projection are used.
void CGraphics::RenderSet(CGraphicsSet const& set, D3DXMATRIX const& view, D3DXMATRIX const& projection,
                          ID3DXEffect* effect, bool shadowPass)
{
  if (set.GetVisible3dObjects().empty())
    return;
  IDirect3DDevice9* d = m_pDevice;
  if (effect != nullptr)
    effect->SetMatrix("ProjectionMatrix", &projection);
  auto place = [d, effect, &view](CGraphicalObject* object) {
    SetTransform(d, D3DTS_WORLD, object->GetAbsoluteMatrix());
    if (effect != nullptr)
    {
      D3DXMATRIX world = ToD3dx(object->GetAbsoluteMatrix()), worldView;
      // Vectors are rows, so world comes before view. A world shift of (5, 0, 0) and a view shift
      // of (0, 0, 10) combine to (5, 0, 10).
      D3DXMatrixMultiply(&worldView, &world, &view);
      effect->SetMatrix("WorldViewMatrix", &worldView);
      // Parameters changed inside a running pass reach the device only through this call. Without
      // it an object would be drawn with the matrix of the one before.
      effect->CommitChanges();
    }
  };
  SSortedSet sorted;
  SortVisible(set, m_RenderBlocks, sorted, [this, &place, shadowPass](CGraphicalObject* object) {
    place(object);
    object->RenderShadowPass(this, shadowPass);
  });
  for (auto const& [texture, bucket] : sorted.buckets.GetBuckets())
    for (CDynamicTextureBuckets::SBucketObject const& entry : bucket.Objects)
      if (CRenderBlock* block = BlockByNumber(entry.nRenderBlock))
      {
        place(entry.pObject);
        block->RenderPlain(d);
      }
  // Both queues are drawn alike in this pass; their split matters only to the window pass.
  for (std::deque<CGraphicalObject*> const* queue : {&sorted.transparent, &sorted.withoutDepth})
    for (CGraphicalObject* object : *queue)
    {
      CArray<CRenderBlock*>& blocks = *object->GetRenderBlocks();
      for (int i = 0; i < blocks.GetSize(); ++i)
      {
        place(object);
        blocks[i]->RenderPlain(d);
      }
    }
}

void CGraphics::Setup2dGraphics()
{
  Set2dStates(true);
}

void CGraphics::Set2dStates(bool blendAndDepthWrite)
{
  IDirect3DDevice9* d = m_pDevice;
  D3DVIEWPORT9 viewport = m_pDefaultDisplayWindow->GetViewport();
  d->SetViewport(&viewport);
  SetTransform(d, D3DTS_VIEW, m_pDefaultDisplayWindow->GetCamera().GetViewMatrix());
  SetTransform(d, D3DTS_PROJECTION, m_pDefaultDisplayWindow->GetCamera().GetProjectionMatrix());
  d->SetTexture(0, nullptr);
  // The pass for objects in front sends false, having set blending itself and wanting the depth
  // writes untouched.
  if (blendAndDepthWrite)
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  d->SetRenderState(D3DRS_LIGHTING, 0);
  d->SetRenderState(D3DRS_ZENABLE, 0);
  if (blendAndDepthWrite)
    d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  // Point filtering keeps images drawn at their own size sharp.
  d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  // Replaces the camera's view and projection set above; of the default window only the viewport
  // remains in effect. The projection now depends on the current resolution.
  SetTransform(d, D3DTS_VIEW, CMatrix4<float>());
  D3DXMATRIX const ortho = C2dScreenSpace::Projection(CVector2<int>(m_Resolution.x, m_Resolution.y));
  d->SetTransform(D3DTS_PROJECTION, &ortho);
}

// Has to run before RenderAlwaysInFrontObjectsToScreen in a frame, because the list of objects
// under the mouse is emptied here and only added to there. The tree walk fills the render list and
// Render2dList then draws it, with the line primitives on top.
void CGraphics::Render2dObjectsToScreen(bool openScene)
{
  if (openScene)
    BeginScene(false);
  Setup2dGraphics();
  m_ObjectsUnderMouse.RemoveAll();
  ++m_nCollisionVersion;
  m_2dRenderList.RemoveAll();
  Render2dTree(CMatrix4<float>(), &m_Origo);
  Render2dList();
  for (int i = 0; i < m_LinePrimitives.GetSize(); ++i)
    m_LinePrimitives[i]->Render();
  m_pDevice->SetRenderState(D3DRS_ZENABLE, 1);
  m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  if (openScene)
    m_pDevice->EndScene();
}

void CGraphics::RenderAlwaysInFrontObjectsToScreen(bool openScene)
{
  IDirect3DDevice9* d = m_pDevice;
  if (openScene)
    BeginScene(false);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  // Blending is already off; the depth writes are left as they are.
  Set2dStates(false);
  // The objects under the mouse from the ordinary tree stay; the front tree's follow them.
  m_2dRenderList.RemoveAll();
  Render2dTree(CMatrix4<float>(), &m_AlwaysInFront);
  Render2dList();
  d->SetRenderState(D3DRS_ZENABLE, 1);
  if (openScene)
    d->EndScene();
}

// Walks a chain of siblings and goes down into the children of each, setting absolute matrices,
// filling the render list and testing the mouse. Parents come before their children and earlier
// siblings before later ones, which is also the painting order.
void CGraphics::Render2dTree(CMatrix4<float> const& parentMatrix, CGraphicalObject* first)
{
  CMatrix4<float> const noMatrix(0.0f);
  // A node linked to itself counts as the end of the chain; following that link would loop for
  // ever.
  for (CGraphicalObject* node = first; node != nullptr; node = node->GetSiblingsLink() == node ? nullptr : node->GetSiblingsLink())
  {
    D3DXVECTOR4 row(parentMatrix.m[3][0], parentMatrix.m[3][1], parentMatrix.m[3][2], parentMatrix.m[3][3]);
    D3DXMATRIX relative = ToD3dx(node->GetRelativeMatrix());
    // Only the translation row is combined; the other rows come from the parent unchanged. A
    // parent at (100, 50) and a relative shift of (10, 5) put the node at (110, 55). The depth is
    // then fixed at -1 for every node.
    D3DXVec4Transform(&row, &row, &relative);
    CMatrix4<float> m = parentMatrix;
    m.m[3][0] = row.x;
    m.m[3][1] = row.y;
    m.m[3][2] = -1.0f;
    m.m[3][3] = row.w;
    node->SetAbsoluteMatrix(m);
    if (node->IsActive())
    {
      ++_nRendered2dObjects;
      node->UpdateTechnique();
      m_2dRenderList.Append(node);
      // Asked again because UpdateTechnique has run since the first test and may have switched the
      // node off.
      if (node->IsActive())
      {
        CVector3<float> hit;
        float distance = node->IntersectDistance(m_MousePosition, noMatrix, CVector3<float>(), hit, false);
        // A distance of exactly 0 means no hit. Hits are appended in painting order, so the last
        // entry is the object drawn on top.
        if (distance != 0.0f || node->IsForcedHit())
        {
          m_ObjectsUnderMouse.Append(node);
          ++m_nCollisionVersion;
        }
      }
    }
    // Also reached for an inactive node, so its children are still placed, and drawn if they are
    // active themselves.
    if (node->GetChildLink() != nullptr)
      Render2dTree(m, node->GetChildLink());
  }
}

// Neighbours in the list with the same effect and technique name share one open pass. The list is
// never regrouped, since its order decides what covers what: effects A, A, B, A open three passes.
void CGraphics::Render2dList()
{
  ID3DXEffect* current = nullptr;
  CString technique;
  for (CList<CGraphicalObject*>::Iterator it = m_2dRenderList.GetHead(); it.IsValid(); ++it)
  {
    CGraphicalObject* object = *it;
    ID3DXEffect* effect = object->GetEffect();
    CString objectTechnique = object->GetTechnique();
    if (effect != nullptr && (effect != current || !(objectTechnique == technique)))
    {
      if (current != nullptr)
      {
        current->EndPass();
        current->End();
      }
      technique = objectTechnique;
      effect->SetTechnique(technique.GetCharPtr());
      UINT passes = 0;
      effect->Begin(&passes, 0);
      effect->BeginPass(0);
      current = effect;
    }
    else if (effect == nullptr && current != nullptr)
    {
      current->EndPass();
      current->End();
      current = nullptr;
      technique = CString();
    }
    // Inside an effect's pass the device's world transform is left alone; the object gets its
    // matrix as an argument of Render instead.
    if (current == nullptr)
      SetTransform(m_pDevice, D3DTS_WORLD, object->GetAbsoluteMatrix());
    object->Render(this, m_pDevice, object->GetAbsoluteMatrix(), object->GetTime(), object->GetState(), nullptr);
  }
  // The loop closes a pass only when the next object differs, so the last one is still open here.
  if (current != nullptr)
  {
    current->EndPass();
    current->End();
  }
}

void CGraphics::AppendToOrigo(C2dObject* object)
{
  object->AttachTo(&m_Origo);
}

void CGraphics::SetAllwaysToFront(C2dObject* object)
{
  object->Detach();
  object->AttachTo(&m_AlwaysInFront);
}

// Later siblings are painted over earlier ones, so this depends on AttachTo putting the object at
// the end of the chain.
void CGraphics::Move2dObjectToFront(CGraphicalObject* object, C2dObject* parent)
{
  object->Detach();
  object->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_Origo);
}

// Detaching comes first, so the links read afterwards no longer include the object. With children
// A, B, C, moving C to the back gives A, C, B: the first child stays behind it.
void CGraphics::Move2dObjectToBack(CGraphicalObject* object, C2dObject* parent)
{
  object->Detach();
  CGraphicalObject* p = parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_Origo;
  CGraphicalObject* first = p->GetChildLink();
  if (p->GetSiblingsLink() == nullptr && first != nullptr && first->GetSiblingsLink() != nullptr)
  {
    // Between the first child (a window's own background) and every other child.
    CGraphicalObject* second = first->GetSiblingsLink();
    // All four links around the gap are set, forwards and backwards. One left out would break the
    // chain for a walk or for a later Detach.
    first->SetSiblings(object);
    object->SetPrevious(first);
    object->SetSiblings(second);
    second->SetPrevious(object);
    return;
  }
  // Fewer than two children, or a parent with a next sibling: the object goes first rather
  // than being lost from the tree.
  object->SetPrevious(p);
  object->SetSiblings(first);
  if (first != nullptr)
    first->SetPrevious(object);
  // The first child has the parent as its previous link, and the parent's child link must name it
  // in return.
  p->SetChild(object);
}
