#pragma once
// Type records: what all instances of one kind of drawable share (textures, effect and
// technique, meshes, render blocks, bounding volumes), read once from a block of an interface
// definition file (.gfx) and kept in the graphics owner's registries by name. Instances are
// graphical objects made by the record's Instantiate and drawn through its Render.
//
// Every record carries a load type: 0 is needed everywhere, 1 only by the front end
// ("FRONTEND"), 2 only by a running game ("INGAME"). The graphics owner prepares and releases
// the records' device resources per load type; the prepared flag makes both idempotent.

#include "engine/foundation/array.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

namespace Windows {
struct IDirect3DDevice9;
struct IDirect3DTexture9;
struct ID3DXEffect;
}  // namespace Windows

class C2dObject;
class C3dVisibleObject;
class CDisplayWindow;
class CGraphics;
class CReader;
class CRenderBlock;
class CTextureHandler;

class CObjectType : public CPersistent
{
public:
  enum LOAD_TYPE : int
  {
    LOAD_TYPE_ALWAYS = 0,
    LOAD_TYPE_FRONTEND = 1,
    LOAD_TYPE_INGAME = 2,
  };

  CObjectType() = default;
  // Frees the names and numbers; the effect is not the record's.
  ~CObjectType() override = default;

  // name, loadType ("FRONTEND" 1, "INGAME" 2, any other text 0, compared exactly) and
  // norefcount; every other key goes to CPersistent, which reports it unexpected.
  void ReadMember(CReader& reader, int token) override;

  // Creates and frees the record's device resources.
  virtual void InitForDevice(CGraphics& graphics) = 0;
  virtual void DeInitForDevice(CGraphics& graphics) = 0;
  // Draws one instance with the matrix, time, state and optional texture; the base draws nothing.
  virtual void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                      Windows::IDirect3DTexture9*)
  {
  }
  virtual void RenderShadowPass(CGraphics*, bool) {}
  virtual void UpdateTechnique(int) {}
  // Instances count themselves while active; the base only counts, never below zero.
  virtual void IncreaseReferenceCounter() { ++m_nReferenceCounter; }
  virtual void DecreaseReferenceCounter()
  {
    if (m_nReferenceCounter > 0)
      --m_nReferenceCounter;
  }
  virtual void OnLostDevice() {}
  virtual void OnResetDevice() {}

  // Prepares the record when it is not prepared yet and its load type is 0 or the one asked;
  // answers whether it did.
  bool InitForDevice(CGraphics& graphics, LOAD_TYPE loadType);
  // The mirror: releases a prepared record of load type 0 or the one asked.
  bool DeInitForDevice(CGraphics& graphics, LOAD_TYPE loadType);

  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }
  Windows::ID3DXEffect* GetEffect() const { return m_pEffect; }
  CString GetTechnique() const { return m_Technique; }
  LOAD_TYPE GetLoadType() const { return m_nLoadType; }
  bool IsInitialised() const { return m_bInitialised; }
  bool IsNoRefCount() const { return m_bNoRefCount; }
  int GetReferenceCounter() const { return m_nReferenceCounter; }
  CArray<CString> const& GetTextureFiles() const { return m_TextureFiles; }

protected:
  CString m_Name;                             // the registry name
  Windows::ID3DXEffect* m_pEffect = nullptr;  // set by derived records; not owned
  CString m_Technique;
  CArray<CString> m_TextureFiles;             // appended by derived records
  CArray<int> m_TextureNumbers;               // the texture handler's number for each file
  CTextureHandler* m_pTextureHandler = nullptr;
  int m_nReferenceCounter = 0;                // active instances
  bool m_bNoRefCount = false;                 // resources live from init to de-init
  LOAD_TYPE m_nLoadType = LOAD_TYPE_ALWAYS;
  bool m_bInitialised = false;
};

// What 3D records share: bounding box and sphere (x, y, z used; all zero until a record
// computes them), instances as C3dVisibleObject, render blocks, the picking ray.
class C3dObjectType : public CObjectType
{
public:
  // The base sets the minimum corner, or centre and radius, to zero and answers 0.
  virtual int ComputeBoundingBox();
  virtual int ComputeBoundingSphere();
  // A new plain visible object on this record, owned by the caller.
  virtual C3dVisibleObject* Instantiate();
  virtual CArray<CRenderBlock*>* GetRenderBlocks() { return nullptr; }
  // Gives each of the record's render blocks its number in the array and puts it there.
  virtual void SetUsedRenderBlocks(CArray<CRenderBlock*>*) {}
  // Distance along the ray (start, direction) to the model, -1 for none; hit is filled on a hit.
  virtual float LineIntersect(CVector3<float>, CVector3<float>, CVector3<float>&, bool) { return -1.0f; }
  virtual float GetClosest(CVector2<float>) { return -1.0f; }
  virtual void SetTime(float) {}
  virtual CVector4<float> GetBoundingMaxBox() { return m_MaxBox; }
  virtual CVector4<float> GetBoundingMinBox() { return m_MinBox; }
  virtual bool SetAnimation(CString const&) { return false; }
  virtual bool IsInFrustum(CMatrix4<float> const&, CDisplayWindow*) { return true; }
  virtual bool IsAnimated() const { return false; }

  CVector4<float> const& GetBoundingSphereCentre() const { return m_SphereCentre; }
  float GetBoundingSphereRadius() const { return m_fSphereRadius; }

protected:
  CVector4<float> m_MinBox;
  CVector4<float> m_MaxBox;
  CVector4<float> m_SphereCentre;
  float m_fSphereRadius = 0.0f;
};

// What 2D records share: picking by point and pixel, the texture size, instances.
class C2dObjectType : public CObjectType
{
public:
  // Whether the point lies on an instance drawn at that position and scale.
  virtual bool IntersectAt(CVector2<unsigned short> const&, CVector2<short> const&, float) const { return false; }
  virtual CVector2<int> GetTextureSize() { return CVector2<int>(0, 0); }
  // Whether the pixel at a point relative to the instance's top-left corner is transparent.
  virtual bool TransparenteAt(CVector2<short> const&, unsigned short) const { return false; }
  virtual int GetEffectNumber() { return -1; }
  virtual void TransparanceCheck(bool) {}
  // A new object of the record for the screen size, owned by the caller; the base makes none.
  virtual C2dObject* Instantiate(CVector2<unsigned short>) { return nullptr; }
  virtual void SetAllwaysTransparent() {}
};
