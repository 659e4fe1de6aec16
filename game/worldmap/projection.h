#pragma once
// Images laid onto the ground of one province, such as the ring under a selected army: the
// image is projected straight down onto the province's terrain, so it follows the relief. A
// projection can grow from a point to its full size, pulse in brightness once grown, spin,
// last a while and fade out; once ended it hands itself to the graphics owner, which deletes
// it at the end of the frame.
//
// CProjectionType is the "projectionType" record of the interface files (image and animation
// settings) and does the drawing; CProjectionObject is one running effect on a province object.

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/object3d.h"
#include "engine/graphics/objecttype.h"

class CCamera;
class CGraphics;
class CGraphicalObject;

// One frame of a projection: whether it is drawn, the width of its square, its brightness
// as a texture factor (0..255) and its turn in radians.
struct SProjectionFrame
{
  bool drawn = false;
  float size = 0.0f;
  int factor = 0;
  float angle = 0.0f;
};

class CProjectionType : public C3dObjectType
{
public:
  explicit CProjectionType(CGraphics& graphics);
  ~CProjectionType() override;
  CProjectionType(CProjectionType const&) = delete;
  CProjectionType& operator=(CProjectionType const&) = delete;

  // textureFile, additative, pulsating, expanding, size, pulseLowest, pulseSpeed, spin,
  // duration, fadeout; the rest go to the base record. A size below 0.1 and a lowest pulse
  // outside 0..1 are held within range and logged.
  void ReadMember(CReader& reader, int token) override;
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}
  using C3dObjectType::Render;

  // The look at clock time now of an effect started at start: grows while now is before
  // start + expanding (the pulse restarting each frame of the growth), pulses once grown when
  // pulsating, fades over fadeout seconds after duration, and sets ended when it is over.
  SProjectionFrame Frame(float now, float start, float& pulseStart, bool& ended) const;
  // One frame drawn onto the province object's terrain, from the system clock.
  void Render(CGraphicalObject* object, CCamera* camera, CVector3<float> const& offset, float start, float& pulseStart,
              bool& ended);

  CString const& GetTextureFile() const { return m_TextureFile; }
  int GetTextureIndex() const { return m_nTexture; }
  float GetSize() const { return m_fSize; }
  float GetPulseLowest() const { return m_fPulseLowest; }
  // Terrain draws of the last Render: 1 for a land province, 2 for a sea province, 0 none.
  int GetLastReceiver() const { return m_nLastReceiver; }

private:
  CGraphics* m_pGraphics;  // not owned
  int m_nTexture = -1;
  CString m_TextureFile;
  bool m_bAdditative = false;
  bool m_bPulsating = false;
  float m_fExpanding = 0.0f;
  float m_fSize = 5.0f;
  float m_fPulseLowest = 0.4f;
  float m_fPulseSpeed = 3.0f;
  float m_fSpin = 0.0f;
  float m_fDuration = 0.0f;
  float m_fFadeout = 0.0f;
  int m_nLastReceiver = 0;
};

class CProjectionObject : public C3dVisibleObject
{
public:
  // Starts at the system clock's time now, projected onto the collision object (a province
  // object; not owned).
  CProjectionObject(CProjectionType* type, CGraphicalObject* collisionObject);
  ~CProjectionObject() override = default;

  void SetCollisionObject(CGraphicalObject* object) { m_pCollisionObject = object; }
  CGraphicalObject* GetCollisionObject() const { return m_pCollisionObject; }
  bool HasEnded() const { return m_bEnded; }
  float GetStartTime() const { return m_fStartTime; }
  // Moves the start back, as if the effect had begun that many seconds earlier.
  void SetStartTime(float start) { m_fStartTime = m_fPulseStart = start; }

  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void RenderShadowPass(CGraphics* graphics, bool flag) override;

private:
  void RenderFrame(CGraphics* graphics);

  CGraphicalObject* m_pCollisionObject;
  float m_fStartTime = 0.0f;
  float m_fPulseStart = 0.0f;
  bool m_bEnded = false;
  bool m_bHandedOver = false;
};
