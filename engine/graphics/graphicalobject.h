#pragma once
// CGraphicalObject is the root of everything the engine draws: 3D objects (models, cameras,
// lights), screen-space objects (sprites, widgets, lines, texts) and the map's objects. It
// carries what every drawable shares: the links of a tree (previous, first child, next
// sibling), a relative ("world") matrix and the absolute matrix composed from it, the set it
// belongs to, the render mask, the activity and in-frustum flags, the tint and highlight
// colours, the super state and an effect and technique that override its type's.
//
// Tree links are plain pointers and own nothing: the previous link of a first child is its
// parent, of a later child its left sibling; the last sibling's link is null. Sets and the
// graphics owner delete objects explicitly. Matrices are row-vector: absolute = relative ×
// parent's absolute.
//
// The long virtual interface is the one contract through which the graphics owner, the sets,
// the collision objects and the game talk to any drawable; the base gives every operation a
// neutral answer so a subclass overrides only what it needs.

#include <cstdint>

#include "engine/foundation/color.h"
#include "engine/foundation/list.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/graphics/fontformatting.h"

namespace Windows {
struct IDirect3DDevice9;
struct IDirect3DTexture9;
struct ID3DXEffect;
}  // namespace Windows

class CDisplayWindow;
class CFont;
class CGraphics;
class CGraphicsSet;
class CObjectType;
class CRenderBlock;
class CTextBlock;
template <class T>
class CArray;

// The number of graphical objects alive; every constructor adds one, every destructor takes
// one away.
extern int gfx_obj_count;

class CGraphicalObject
{
public:
  CGraphicalObject();
  CGraphicalObject(CGraphicalObject const&) = delete;
  CGraphicalObject& operator=(CGraphicalObject const&) = delete;

  virtual CString GetDefaultClickSound() const { return CString(); }
  virtual void SetAlpha(float) {}
  virtual void TransparanceCheck(bool) {}
  virtual CPoint<int> GetRelativeScreenPostion() { return CPoint<int>(0, 0); }
  virtual void SetScreenPosition(CPoint<int> const&) {}
  virtual void ConfigureShader() {}
  virtual CString GetTec() { return CString(); }
  virtual bool HasTec() { return false; }
  virtual void UpdateTechnique() {}
  // Detaches the object and clears its first child's previous link; nothing linked is deleted.
  virtual ~CGraphicalObject();

  virtual void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                      Windows::IDirect3DTexture9*)
  {
  }
  virtual void RenderShadowPass(CGraphics*, bool) {}
  virtual CArray<CRenderBlock*>* GetRenderBlocks() { return nullptr; }

  virtual void Activate() { m_bActive = true; }
  virtual void Deactivate() { m_bActive = false; }
  virtual bool IsActive() const { return m_bActive; }
  virtual void SetGraphicsSet(CGraphicsSet* set) { m_pGraphicsSet = set; }
  virtual CGraphicsSet* GetGraphicsSet() { return m_pGraphicsSet; }
  virtual void SetRenderMask(unsigned int mask) { m_nRenderMask = mask; }
  virtual unsigned int GetRenderMask() const { return m_nRenderMask; }

  // The distance of a hit of the point or ray, -1 for none (the 2D forms answer 1 or 0).
  virtual float IntersectDistance(CVector2<float>, CMatrix4<float> const&, CVector3<float>, CVector3<float>&, bool)
  {
    return -1.0f;
  }

  virtual void SetTime(float) {}
  virtual float GetTime() const { return 0.0f; }
  virtual void SetState(unsigned short) {}
  virtual void SetSuperState(short state) { m_nSuperState = state; }
  virtual short GetSuperState() { return m_nSuperState; }
  virtual unsigned short GetState() const { return 0; }
  virtual void ConfigureType() {}
  virtual void SetProperties(CPropertyMap const&) {}

  // Appends the object at the end of the parent's children. The object's own next-sibling
  // link is not touched: the caller attaches an object that hangs nowhere.
  virtual void AttachTo(CGraphicalObject* parent);
  // Unlinks the object from its parent or left sibling and from its right sibling; its own
  // children stay with it. Answers true.
  virtual bool Detach();
  virtual void SetPrevious(CGraphicalObject* previous) { m_pPrevious = previous; }
  virtual void SetChild(CGraphicalObject* child) { m_pChild = child; }
  virtual void SetSiblings(CGraphicalObject* siblings) { m_pSiblings = siblings; }
  virtual void SetNullSiblings() { m_pSiblings = nullptr; }

  virtual void Move(CVector3<float> const&) {}
  virtual void Rotate(float, float, float) {}
  virtual void SetXRotate(float) {}
  virtual void SetYRotate(float) {}
  virtual void SetZRotate(float) {}
  virtual void SetScale(float) {}
  virtual float GetScale() const { return 1.0f; }
  virtual void SetWorldMatrix(float, float, float, CVector3<float> const&) {}
  virtual void SetWorldMatrix(CMatrix4<float> const&) {}
  virtual void MultiplyWorldMatrix(CMatrix4<float> const&) {}
  // The absolute matrices of the object and its subtree from the real parent's absolute
  // matrix; a root changes nothing. Later siblings are not touched.
  virtual void UpdateAbsoluteMatrix();

  virtual void SetP(float) {}
  virtual float GetP() const { return 0.0f; }
  virtual void AdvanceTime(float) {}
  virtual int GetHighLightColor() { return 0; }

  virtual bool SetTexture(CString const&) { return false; }
  virtual CString const& GetTexture() const;
  virtual void MoveTo(CPoint<int> const&) {}
  virtual void MoveRelative(CPoint<int> const&) {}
  virtual CVector2<float> GetScreenPosition() { return CVector2<float>(0.0f, 0.0f); }
  virtual void Rotate(float) {}
  virtual CVector2<short> GetSize() { return CVector2<short>(0, 0); }
  virtual void SetLowerRightCorner(unsigned short, unsigned short) {}
  virtual void SetUpperLeftCorner(unsigned short, unsigned short) {}
  virtual void SetText(CGraphics*, CString const&, CString const&, CString const&, unsigned short, unsigned short,
                       CVector2<unsigned int>, FontFormatting, bool)
  {
  }
  virtual void SetTextData(CString const&, CString const&, CString const&, unsigned int, unsigned int,
                           CVector2<unsigned int>, FontFormatting, bool)
  {
  }
  virtual void SetText(CGraphics&, CString const&, CFont*, FontFormatting) {}
  virtual void SetText(CGraphics&, CList<CTextBlock*>) {}
  virtual void UpdateTextSprite() {}
  virtual void Update() {}
  virtual void SetSize(CVector2<short>) {}
  virtual void PlayOnce(unsigned int) {}
  virtual bool PlayOnce(CString const&) { return false; }
  virtual void SetHighLightColor(int colour) { m_nHighLightColor = colour; }
  // Stores the tint, then SetTransparent(alpha below 1): a subclass with a transparency flag
  // follows the alpha of its tint.
  virtual void SetModulateColor(CColor const& colour, bool modulate);
  virtual CColor GetModulateColor() const { return m_ModulateColor; }
  virtual bool IsModulate() const { return m_bModulate; }
  virtual CVector4<float> GetBoundingMaxBox() { return CVector4<float>(); }
  virtual CVector4<float> GetBoundingMinBox() { return CVector4<float>(); }
  virtual bool SetAnimation(CString const&, bool) { return false; }
  virtual bool IsTransparent() const { return false; }
  virtual void SetTransparent(bool) {}
  virtual void SetAllwaysTransparent() {}
  virtual bool IsRenderedWithoutZBuffer() const { return false; }
  virtual void IsRenderedWithoutZBuffer(bool) {}
  virtual bool GetInFrustum() const { return m_bActive && m_bInFrustum; }
  // The in-frustum flag; the window is not consulted.
  virtual bool IsInFrustum(CDisplayWindow*) { return m_bInFrustum; }
  virtual void SetInFrustum(bool inFrustum) { m_bInFrustum = inFrustum; }
  virtual CMatrix4<float> ApplyRotation(CMatrix4<float> const&) { return CMatrix4<float>(); }
  virtual void SetCustomValue(int) {}
  virtual int GetCustomValue() { return -1; }

  // The own effect, else the type's, else null.
  Windows::ID3DXEffect* GetEffect() const;
  // The own technique when not empty, else the type's, else empty.
  CString GetTechnique() const;
  void SetEffect(Windows::ID3DXEffect* effect) { m_pEffect = effect; }
  void SetTechnique(CString const& technique) { m_Technique = technique; }
  CObjectType* GetObjectType() const { return m_pType; }
  // The same unlinking as Detach (the graphics owner uses it for 2D objects).
  void DetachFromAll();
  // For the node and each following sibling: absolute = relative × parentAbsolute, then the
  // node's children with its new absolute matrix; depth first.
  static void WalkTree_UpdateBranchSiblingsAndChildren(CGraphicalObject* node, CMatrix4<float> const& parentAbsolute);

  CGraphicalObject* GetPreviousLink() const { return m_pPrevious; }
  CGraphicalObject* GetChildLink() const { return m_pChild; }
  CGraphicalObject* GetSiblingsLink() const { return m_pSiblings; }
  CMatrix4<float> const& GetRelativeMatrix() const { return m_RelativeMatrix; }
  CMatrix4<float> const& GetAbsoluteMatrix() const { return m_AbsoluteMatrix; }
  void SetAbsoluteMatrix(CMatrix4<float> const& matrix) { m_AbsoluteMatrix = matrix; }
  bool IsForcedHit() const { return m_bForcedHit; }
  void SetForcedHit(bool forced) { m_bForcedHit = forced; }
  // Set by a run-once animation at its last frame; the graphics owner then deletes the object.
  bool IsFinished() const { return m_bFinished; }
  void SetFinished(bool finished) { m_bFinished = finished; }

protected:
  Windows::ID3DXEffect* m_pEffect = nullptr;  // own effect; null: the type's
  CString m_Technique;                        // own technique; empty: the type's
  CObjectType* m_pType = nullptr;             // not owned
  bool m_bForcedHit = false;                  // listed under the mouse even at distance 0
  bool m_bActive = false;                     // takes part in rendering and picking
  int m_nHighLightColor = 0;
  CColor m_ModulateColor;                     // the tint, opaque white
  bool m_bModulate = true;                    // whether the tint applies
  bool m_bInFrustum = true;                   // the last visibility test, set from outside
  short m_nSuperState = -1;
  bool m_bFinished = false;
  CMatrix4<float> m_RelativeMatrix;           // relative to the parent
  CMatrix4<float> m_AbsoluteMatrix;           // relative × ancestors'
  CGraphicalObject* m_pPrevious = nullptr;    // parent of a first child, else left sibling
  CGraphicalObject* m_pChild = nullptr;       // first child
  CGraphicalObject* m_pSiblings = nullptr;    // next sibling
  CGraphicsSet* m_pGraphicsSet = nullptr;     // not owned
  unsigned int m_nRenderMask = 0xFFFFFFFFu;   // bits of the passes that draw the object
};
