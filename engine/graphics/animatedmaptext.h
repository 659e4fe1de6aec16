#pragma once
// Texts that rise from a province and fade away (tax income, messages, sieges). The type (an
// `animatedmaptext` block) holds the rising speed and a template text block; the map copies
// the block, fills in the text and makes one CAnimatedMapText, which moves up as its time
// advances, fades over the last quarter of its rise and reports finished at its end. Texts
// draw through the font "AnimatedMapText", always facing the camera.

#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/object3d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/textblock.h"

class CDisplayWindow;
class CFont;
class CGraphicsSet;

class CAnimatedMapTextType : public C3dObjectType
{
public:
  explicit CAnimatedMapTextType(CGraphics& graphics) : m_pGraphics(&graphics) {}

  void Write(CWriter&) override {}
  // speed, textblock; the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  void InitForDevice(CGraphics&) override {}
  void DeInitForDevice(CGraphics&) override {}
  // Texts are made with their own constructor.
  C3dVisibleObject* Instantiate() override { return nullptr; }

  float GetSpeed() const { return m_fSpeed; }
  CTextBlock const& GetTextBlock() const { return m_TextBlock; }

private:
  CGraphics* m_pGraphics;
  float m_fSpeed = 0.01f;
  CTextBlock m_TextBlock;
};

class CAnimatedMapText : public C3dVisibleObject, public CLostDeviceInterface
{
public:
  // Starts at position start of end; the window is not used. A speed or end of 0 starts at
  // time 0.
  CAnimatedMapText(CGraphics& graphics, CGraphicsSet& set, CTextBlock const& block, CAnimatedMapTextType* type,
                   CDisplayWindow* window, float start, float end);
  ~CAnimatedMapText() override;

  // The text at its height, facing the current display window's camera, faded and grown in
  // the last quarter of the rise.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  // position = speed x end x time, clamped to end, where the text is finished.
  void SetTime(float time) override;
  float GetTime() const override { return m_fTime; }
  void ConfigureType() override {}
  void AdvanceTime(float dt) override { SetTime(m_fTime + dt); }
  void OnLostDevice() override {}
  void OnResetDevice() override {}

  float GetCurrentPos() const { return m_fPosition; }
  bool IsTextFinished() const { return m_bTextFinished; }
  // 1 until the last quarter of the rise, then down to 0 at the end.
  float GetFade() const;
  CTextBlock const& GetTextBlock() const { return m_TextBlock; }

private:
  CGraphics& m_Graphics;
  CGraphicsSet& m_Set;
  CFont* m_pFont;
  CTextBlock m_TextBlock;
  float m_fTime = 0.0f;
  float m_fPosition = 0.0f;
  float m_fSpeed = 0.0f;
  float m_fEnd = 0.0f;
  bool m_bTextFinished = false;
  CAnimatedMapTextType* m_pTextType;
};
