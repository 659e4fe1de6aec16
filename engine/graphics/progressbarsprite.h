#pragma once
// The flat progress bar: a rectangle of screen pixels showing a value from 0 to 100 as two
// colours, split by the bar's effect at the fill fraction along the width, or along the height
// when "horizontal" is no. The quad lies from (0, 0) to (w, h) with y up, so the object's
// lower-left placement puts it where its top-left position says. No texture, no time.

#include "engine/foundation/color.h"
#include "engine/graphics/object2d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/progressbareffect.h"

class CProgressbarSpriteType : public C2dObjectType
{
public:
  explicit CProgressbarSpriteType(CGraphics& graphics) : m_pGraphics(&graphics) {}

  void Write(CWriter&) override {}
  // effectFile, color, colortwo, size, horizontal; the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  // Loads the effect and builds the quad.
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics&) override {}
  // Strictly inside the bar: position < point < position + size on both axes.
  bool IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position, float) const override;
  bool TransparenteAt(CVector2<short> const&, unsigned short) const override { return false; }
  C2dObject* Instantiate(CVector2<unsigned short>) override;
  // One bar at the world matrix, filled to state percent; nothing when the effect is not ready.
  void Render(CGraphics* graphics, CMatrix4<float> const& world, int state);

  CPoint<int> GetSize() const { return m_Size; }
  CColor const& GetFirstColor() const { return m_FirstColor; }
  CColor const& GetSecondColor() const { return m_SecondColor; }
  bool IsHorizontal() const { return m_bHorizontal; }
  CSpriteVertex const* GetVertices() const { return m_Vertices; }
  CProgressbarEffect& GetBarEffect() { return m_Effect; }

private:
  CGraphics* m_pGraphics;
  CString m_EffectFile;
  CColor m_FirstColor;   // vFirstColor, the filled part
  CColor m_SecondColor;  // vSecondColor, the rest
  CPoint<int> m_Size;    // pixels
  CProgressbarEffect m_Effect;
  bool m_bHorizontal = true;
  CSpriteVertex m_Vertices[4] = {};  // strip order
};

class CProgressbarSprite : public C2dVisibleObject
{
public:
  CProgressbarSprite(CVector2<unsigned short> screen, CProgressbarSpriteType* type, CGraphics& graphics);

  // Clamped to 100.
  void SetState(unsigned short state) override { m_nState = state > 100 ? 100 : state; }
  unsigned short GetState() const override { return m_nState; }
  // Through SetState, so -1 becomes 65535 and then 100.
  void SetSuperState(short state) override { SetState(static_cast<unsigned short>(state)); }
  short GetSuperState() override { return static_cast<short>(GetState()); }
  C2dObjectType* GetType() override { return m_pType; }
  CVector2<short> GetSize() override;
  void Update() override {}
  // The world matrix turned by the rotation; the type draws with the bar's own state.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& world, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;

private:
  unsigned short m_nState = 0;  // percent
  CProgressbarSpriteType* m_pType;  // not owned
  CGraphics& m_Graphics;
};
