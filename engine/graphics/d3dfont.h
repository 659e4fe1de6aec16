#pragma once
// A device font: a `font` entry of an interface definition file, drawn by the system's text
// engine through the D3DX font object. Texts go to the screen through one sprite shared by all
// device fonts, or into render-target textures (text sprites), optionally over a background
// stretched to the text or laid out as a nine-part frame.

#include "engine/graphics/font.h"

namespace Windows {
struct IDirect3DDevice9;
struct ID3DXFont;
struct ID3DXSprite;
}  // namespace Windows

class CGraphics;

class CD3dFont : public CFont
{
public:
  explicit CD3dFont(CGraphics& graphics);
  CD3dFont(CD3dFont const&) = delete;
  CD3dFont& operator=(CD3dFont const&) = delete;
  // Releases the font object, and the shared sprite when this font made it.
  ~CD3dFont() override;

  // Fonts are only read.
  void Write(CWriter&) override {}
  // fontName, height, charSet (kept only) and color (an ARGB integer); the rest to CFont.
  void ReadMember(CReader& reader, int token) override;
  // Creates the font object, and the shared sprite when none exists yet.
  void InitPostRead() override;

  Windows::IDirect3DTexture9* RenderToTexture(Windows::IDirect3DTexture9* texture, CVector2<int>& textureSize,
                                              CVector2<int>& size, CString const& text,
                                              Windows::IDirect3DTexture9* background, unsigned int maxWidth,
                                              unsigned int maxHeight, CVector2<unsigned int> const& border,
                                              FontFormatting format, bool fixedSize, unsigned int count,
                                              bool tiled) override;
  CVector2<int> RenderToScreen(CString const& text, FontFormatting format, EGuiOrientation orientation,
                               CRect<int> rect, CVector2<int> offset, CVector2<int>& parentSize) override;
  int GetHeightOfString(CString const& text) const override;
  // Trailing blanks count: the text is measured with a "d" after it, less the width of "d".
  int GetWidthOfString(CString const& text) override;
  int GetHeight() const override { return static_cast<int>(m_nHeight); }
  void GetRequiredSize(CString const& text, CString& shortened, int maxWidth, int maxHeight,
                       CVector2<unsigned int>& border) override;
  // The same cut found by trying every length from the longest down; GetRequiredSize finds it
  // faster where the layer can bisect.
  void GetRequiredSizeBySearch(CString const& text, CString& shortened, int maxWidth, int maxHeight,
                               CVector2<unsigned int>& border);
  void GetActualRequiredSize(CString const& text, int maxWidth, int maxHeight, CVector2<unsigned int>& border,
                             CVector2<short>& size) override;
  // Each of alpha, red, green and blue as component x 255 truncated, negative as 0.
  void SetColor(CColor const& colour) override;
  CColor GetColor() const override;
  void ResetColor() override;
  int GetPaddingWidth() override { return GetWidthOfString("O"); }

  void OnLostDevice();
  void OnResetDevice();

  uint32_t GetD3dColor() const { return m_nColor; }
  CString const& GetFaceName() const { return m_FaceName; }
  CString const& GetCharSet() const { return m_CharSet; }
  Windows::ID3DXFont* GetFontObject() const { return m_pFont; }
  // The draw flags RenderToScreen uses for the formatting and orientation.
  static unsigned int ScreenFlags(FontFormatting format, EGuiOrientation orientation);

  // The sprite all device fonts draw to the screen through.
  static Windows::ID3DXSprite* _pGlobalSprite;

private:
  void RenderBackground(Windows::IDirect3DTexture9* background, CVector2<unsigned int> const& border,
                        CVector2<int> const& textureSize, CVector2<int> const& size, CVector2<int> const& frameSize,
                        bool tiled);

  Windows::IDirect3DDevice9* m_pDevice;
  CGraphics* m_pGraphics;
  Windows::ID3DXFont* m_pFont = nullptr;
  CString m_FaceName;
  static constexpr int MAX_HEIGHT = 1024;  // pixels
  unsigned int m_nHeight = 0;
  CString m_CharSet;
  uint32_t m_nColor = 0xFFFFFFFFu;
  CColor m_ColorValue;
  uint32_t m_nSavedColor = 0xFFFFFFFFu;
  CColor m_SavedColorValue;
  int m_nPaddingWidth = -1;  // the width of "d", measured once
  Windows::ID3DXSprite* m_pOwnSprite = nullptr;
};

// The geometry of a text texture's background, in the texture's centred, y-up frame: six
// vertices (x, y, z, u, v) a cell. The quad stretches over the whole texture; the nine-part
// frame keeps its corners at the border's size from the top-left corner over `size`.
struct SBackgroundVertex
{
  float x, y, z, u, v;
};
void BuildBackgroundQuad(CVector2<int> const& textureSize, SBackgroundVertex out[6]);
// The frames of an image of several frames side by side, unscaled from the top-left corner over
// `size` (the frames together); `image` is the image's size before its texture's padding.
void BuildBackgroundStrip(CVector2<int> const& textureSize, CVector2<int> const& size, CVector2<int> const& image,
                          SBackgroundVertex out[6]);
void BuildBackgroundTiles(CVector2<unsigned int> const& border, CVector2<int> const& textureSize,
                          CVector2<int> const& size, CVector2<int> const& frameSize, SBackgroundVertex out[54]);
