#pragma once
// A text that changes often (numbers, names): drawn straight with the font every frame by a
// render object of its own, so changing it costs nothing until it is drawn. The box ignores
// input; it is the collision observer of its object, which the pointer hits strictly inside
// its box (never when the box is always transparent).

#include "engine/foundation/color.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/fontformatting.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/guiorientation.h"
#include "platform/win32/types.h"

class CFont;
class CGraphics;

class CInstantTextObject : public C2dVisibleObject
{
public:
  // A max width or height of 0 becomes this.
  static constexpr int DEFAULT_EXTENT = 200;

  CInstantTextObject(CGraphics& graphics, CString const& font, CVector2<int> const& position, int maxWidth,
                     int maxHeight, CString const& text, CVector2<int> const& border, FontFormatting format,
                     EGuiOrientation orientation, CVector2<int>& parentSize, bool fixedSize, bool allwaysTransparent);

  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const& view, CVector3<float> direction,
                          CVector3<float>& hit, bool vertical) override;
  void MoveTo(CPoint<int> const& position) override;
  // The position offset by the translation of the parent it hangs under (a window's root).
  CVector2<float> GetScreenPosition() override;
  // What the font needs for the text, at least the box.
  CVector2<short> GetSize() override;
  void SetText(CGraphics& graphics, CString const& text, CFont* font, FontFormatting format) override;
  C2dObjectType* GetType() override { return nullptr; }

  // The text becomes text, cut to the box when the size is fixed. Either way it is drawn
  // clipped to the box.
  void ChangeString(CString const& text);
  void ChangeColor(CColor const& colour) { m_Color = colour; }
  void SetMaxWidth(int width) { m_nMaxWidth = width; }
  void SetMaxHeight(int height) { m_nMaxHeight = height; }
  // The object under which it is drawn; its translation offsets the text.
  void SetParentObject(C2dObject* parent) { m_pParentObject = parent; }
  CString const& GetText() const { return m_Text; }
  int GetMaxWidth() const { return m_nMaxWidth; }
  int GetMaxHeight() const { return m_nMaxHeight; }
  CFont* GetFont() const { return m_pFont; }
  int GetRenderCount() const { return m_nRendered; }

private:
  // The box on the back buffer as the device's scissor counts it; false when it is off the
  // screen or the orientation places the text apart from it.
  bool ScreenBox(Windows::RECT& box);

  CGraphics* m_pGraphics;
  CString m_Text;
  CColor m_Color;
  int m_nX, m_nY;
  int m_nBorderX, m_nBorderY;
  int m_nMaxWidth, m_nMaxHeight;
  EGuiOrientation m_eOrientation;
  FontFormatting m_eFormat;
  int m_nParentWidth, m_nParentHeight;
  bool m_bFixedSize;
  CFont* m_pFont;
  CRect<int> m_Rect;
  bool m_bAllwaysTransparent;
  C2dObject* m_pParentObject = nullptr;
  int m_nRendered = 0;
};

class CInstantTextBox : public CGuiObject
{
public:
  struct SLayout
  {
    CString font;
    CVector2<int> position;
    int maxWidth = 0, maxHeight = 0;
    CVector2<int> border;
    FontFormatting format = FONT_FORMAT_LEFT;
    EGuiOrientation orientation = UPPER_LEFT;
    CVector2<int> parentSize;
    bool fixedSize = false;
    bool allwaysTransparent = false;
  };

  // The object hangs under the parent, or the graphics owner's origo without one.
  CInstantTextBox(CGuiType* type, CGraphics& graphics, CGui& gui, C2dObject* parent, CString const& text,
                  SLayout const& layout);
  ~CInstantTextBox() override;

  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  void Update(CMouse*) override {}
  void Show() override;
  void Hide() override;
  // The object's screen position; a right-aligned box answers its right edge.
  CVector2<short> GetPositionAtScreen() override;
  void AttachTo(C2dObject* parent) override;
  void MoveToFront() const override;

  void Detach();
  void MoveTo(CVector2<int> const& position);
  CVector2<short> GetSize();
  void ChangeString(CString const& text);
  CString const& GetString() const { return m_Text; }
  void SetColor(CColor const& colour);
  void SetMaxWidth(int width);
  void SetMaxHeight(int height);
  int GetMaxWidth() const { return m_nMaxWidth; }
  int GetMaxHeight() const { return m_nMaxHeight; }
  CString const& GetFontName() const { return m_FontName; }
  CInstantTextObject* GetObject() const { return m_pObject; }

private:
  CGraphics* m_pGraphics;
  CString m_FontName;
  int m_nMaxWidth, m_nMaxHeight;
  CInstantTextObject* m_pObject;  // owned
  CColor m_Color;
  CString m_Text;
  bool m_bFixedSize;
  FontFormatting m_eFormat;
  C2dObject* m_pParent;
};
