#pragma once
// The progress bar in the 3D scene: a quad centred on its world matrix's origin showing a value
// from 0 to 100 in two colours, with a black frame three size units wider on every side just
// behind it. 50 size units make one scene unit.

#include "engine/foundation/color.h"
#include "engine/graphics/object3d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/progressbareffect.h"

class CProgressbar3DType : public C3dObjectType
{
public:
  // Size units per scene unit.
  static constexpr float UNITS_PER_SCENE_UNIT = 50.0f;

  explicit CProgressbar3DType(CGraphics& graphics) : m_pGraphics(&graphics) {}

  void Write(CWriter&) override {}
  // color, colortwo, size, effectFile; the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  // Loads the effect and builds the bar and frame quads.
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics&) override {}
  C3dVisibleObject* Instantiate() override;
  // The bar and its frame with the device's view and projection; nothing when the effect is
  // not ready.
  void Render(CGraphics* graphics, CMatrix4<float> const& world, int state);

  CPoint<float> GetSize() const { return m_Size; }
  CSpriteVertex const* GetBarVertices() const { return m_Bar; }
  CSpriteVertex const* GetFrameVertices() const { return m_Frame; }
  CProgressbarEffect& GetBarEffect() { return m_Effect; }

private:
  CGraphics* m_pGraphics;
  CColor m_FirstColor;   // vFirstColor of the bar
  CColor m_SecondColor;  // vSecondColor of the bar
  CPoint<float> m_Size;  // size units
  CString m_EffectFile;
  CProgressbarEffect m_Effect;
  CSpriteVertex m_Bar[4] = {};    // strip order
  CSpriteVertex m_Frame[4] = {};  // strip order, at z = 0.01
};

class CProgressbar3D : public C3dVisibleObject
{
public:
  CProgressbar3D(CProgressbar3DType* type, CGraphics& graphics) : C3dVisibleObject(type), m_Graphics(graphics) {}

  // Clamped to 100.
  void SetState(unsigned short state) override { m_nState = state > 100 ? 100 : state; }
  unsigned short GetState() const override { return m_nState; }
  // Through SetState, so -1 becomes 65535 and then 100.
  void SetSuperState(short state) override { SetState(static_cast<unsigned short>(state)); }
  short GetSuperState() override { return static_cast<short>(GetState()); }
  // The type draws with the given graphics object, the world matrix and the bar's state.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& world, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;

private:
  CGraphics& m_Graphics;
  unsigned short m_nState = 0;  // percent
};
