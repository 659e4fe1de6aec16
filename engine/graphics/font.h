#pragma once
// CFont is the engine's abstract font: interface texts, tooltips, text sprites and map texts
// measure and draw through it. Two kinds exist: the device font (CD3dFont, the system's faces
// through the D3DX font) and the bitmap font (a glyph page read from a .fnt file).

#include "engine/foundation/color.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/graphics/fontformatting.h"
#include "engine/graphics/guiorientation.h"

namespace Windows {
struct IDirect3DTexture9;
}

class CFont : public CPersistent
{
public:
  CFont() = default;
  ~CFont() override = default;

  // name; every other key goes to CPersistent.
  void ReadMember(CReader& reader, int token) override;

  // Renders the text into a render-target texture, optionally over a stretched or nine-part
  // background, and returns the texture to show (the one passed when it can be reused; the
  // caller keeps it). textureSize receives the texture's size, size the text's.
  virtual Windows::IDirect3DTexture9* RenderToTexture(Windows::IDirect3DTexture9* texture,
                                                      CVector2<int>& textureSize, CVector2<int>& size,
                                                      CString const& text, Windows::IDirect3DTexture9* background,
                                                      unsigned int maxWidth, unsigned int maxHeight,
                                                      CVector2<unsigned int> const& border, FontFormatting format,
                                                      bool fixedSize, unsigned int count, bool tiled) = 0;
  // A text placed in the world (map texts); the base draws nothing.
  virtual void Render3d(CString const&, FontFormatting, int, CVector3<float> const&, CVector3<float> const&,
                        CVector3<float> const&, float, float)
  {
  }
  // Draws the text at once into the rectangle anchored by the orientation in the parent; a
  // parent size of 0 x 0 becomes the screen's.
  virtual CVector2<int> RenderToScreen(CString const& text, FontFormatting format, EGuiOrientation orientation,
                                       CRect<int> rect, CVector2<int> offset, CVector2<int>& parentSize) = 0;
  virtual int GetHeightOfString(CString const& text) const = 0;
  virtual int GetWidthOfString(CString const& text) = 0;
  virtual int GetHeight() const = 0;
  // The text cut to fit the box, ending "..."; shortened is left alone when the text fits or
  // nothing fits. The base does nothing.
  virtual void GetRequiredSize(CString const&, CString&, int, int, CVector2<unsigned int>&) {}
  // The size the text takes wrapped in the box; the base does nothing.
  virtual void GetActualRequiredSize(CString const&, int, int, CVector2<unsigned int>&, CVector2<short>&) {}
  virtual void SetColor(CColor const& colour) = 0;
  virtual CColor GetColor() const = 0;
  // Back to the colour before the last SetColor (one level).
  virtual void ResetColor() = 0;
  // Room a text box leaves around its text.
  virtual int GetPaddingWidth() = 0;

  CString GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }

protected:
  CString m_Name;
};
