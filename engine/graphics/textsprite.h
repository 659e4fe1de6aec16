#pragma once
// Text sprites: a text rendered once by a font into a render-target texture (optionally over
// a nine-slice background) and then drawn like an image, one four-vertex strip a frame, with
// cuts from its four sides for scroll areas. A sprite renders only while it is active: text
// set while inactive is kept and rendered at activation, and deactivation gives back the text
// and background textures. The type (`textSpriteType`) supplies the default background, the
// frame count, the effect and the click sound.

#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/object2d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/primitivescontainer.h"
#include "platform/d3dxmath/d3dxmath.h"

class CTextSprite;

struct CTextSpriteVertex
{
  float x, y, z, u, v;
};

class CTextSpriteType : public C2dObjectType
{
public:
  static constexpr unsigned int FVF = 0x102;

  // A definition's type.
  explicit CTextSpriteType(CGraphics& graphics);
  // A type made at run time: only the owner and the size are kept.
  CTextSpriteType(CGraphics& graphics, Windows::IDirect3DTexture9*, unsigned int, CVector2<unsigned int> size);
  // A type for texts over an image sprite type's image: its texture file, frames and click
  // sound, the button effect.
  CTextSpriteType(CGraphics& graphics, CString const& textureFile, unsigned int frames, CString const& clickSound);
  ~CTextSpriteType() override;

  void Write(CWriter&) override {}
  // noOfFrames, textureFile, defaultAnimationTime, effectFile, clicksound; the rest to the
  // object type.
  void ReadMember(CReader& reader, int token) override;
  // Registers the effect; a norefcount type also holds its texture file.
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  // The sprite draws itself.
  void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
              Windows::IDirect3DTexture9*) override
  {
  }
  int GetEffectNumber() override { return m_nEffectNumber; }
  C2dObject* Instantiate(CVector2<unsigned short> screenSize) override;

  unsigned int GetNoOfFrames() const { return m_nFrames; }
  CGraphics& GetGraphics() const { return *m_pGraphics; }
  CString GetDefaultClickSound() const { return m_ClickSound; }
  CString const& GetTextureFile() const { return m_TextureFile; }
  CVector2<unsigned int> GetSize() const { return m_Size; }

private:
  CString m_TextureFile;
  int m_nTextureIndex = -1;
  unsigned int m_nFrames = 1;
  CGraphics* m_pGraphics;
  float m_fDefaultAnimationTime = 1.0f;
  CVector2<unsigned int> m_Size;
  CString m_EffectFile;
  int m_nEffectNumber = 0;
  CString m_ClickSound;
};

class CTextSprite : public C2dVisibleObject, public CLostDeviceInterface
{
public:
  CTextSprite(CVector2<unsigned short> screenSize, CTextSpriteType* type);
  ~CTextSprite() override;

  CString GetDefaultClickSound() const override { return m_pType->GetDefaultClickSound(); }
  // "over" for state 3, "disable" for 4, "down" for 2, else "up".
  void UpdateTechnique() override;
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void Activate() override;
  void Deactivate() override;
  // 1 when IntersectAt holds at the sprite's screen position, else 0.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const& view, CVector3<float> direction,
                          CVector3<float>& hit, bool vertical) override;
  void SetTime(float time) override { m_fTime = time; }
  float GetTime() const override { return m_fTime; }
  void SetState(unsigned short state) override { m_nState = state; }
  unsigned short GetState() const override { return m_nState; }
  void ConfigureType() override {}
  // (visible width / frames, visible height).
  CVector2<short> GetSize() override;
  void SetLowerRightCorner(unsigned short x, unsigned short y) override;
  void SetUpperLeftCorner(unsigned short x, unsigned short y) override;
  void SetText(CGraphics* graphics, CString const& text, CString const& font, CString const& background,
               unsigned short maxWidth, unsigned short maxHeight, CVector2<unsigned int> border,
               FontFormatting format, bool fixed) override;
  void SetTextData(CString const& text, CString const& font, CString const& background, unsigned int maxWidth,
                   unsigned int maxHeight, CVector2<unsigned int> border, FontFormatting format, bool fixed) override;
  void SetText(CGraphics& graphics, CString const& text, CFont* font, FontFormatting format) override;
  void SetSize(CVector2<short> size) override;
  C2dObjectType* GetType() override { return m_pType; }
  void OnLostDevice() override;
  void OnResetDevice() override;

  // Strict on every edge; the scale is not used.
  bool IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position, float) const;
  void RecalculateVertices();

  // For tests and tools.
  Windows::IDirect3DTexture9* GetTextTexture() const { return m_pTextTexture; }
  CVector2<int> GetVisibleSize() const { return m_VisibleSize; }
  CVector2<int> GetTextureSize() const { return m_TextureSize; }
  CTextSpriteVertex const* GetQuad() const { return m_Quad; }
  CString const& GetText() const { return m_Text; }
  CString const& GetBackgroundName() const { return m_BackgroundName; }
  Windows::IDirect3DTexture9* GetBackgroundTexture() const { return m_pBackground; }
  int GetRenderCount() const { return m_nRenderCount; }
  int GetCurrentFrame() const { return m_nCurrentFrame; }
  bool IsTextDirty() const { return m_bTextDirty; }

private:
  void ReleaseTextTexture();
  void GiveBackBackground();
  void RenderToDevice(Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix);

  CTextSpriteType* m_pType;  // not owned
  float m_fTime = 0.0f;
  unsigned short m_nState = 1;
  CString m_AnimationName = "animated";
  CVector2<unsigned short> m_LowerRightCut;
  CVector2<unsigned short> m_UpperLeftCut;
  bool m_bTextDirty = false;
  CString m_BackgroundName;
  Windows::IDirect3DTexture9* m_pBackground = nullptr;  // the texture handler's, held by name
  CVector2<int> m_BackgroundSize;
  unsigned short m_nMaxWidth = 0, m_nMaxHeight = 0;
  CVector2<unsigned int> m_Border;
  CVector2<short> m_Size = CVector2<short>(-1, -1);
  CString m_Text;
  CString m_FontName;
  CGraphics* m_pGraphics;
  Windows::IDirect3DTexture9* m_pTextTexture = nullptr;  // owned
  bool m_bHadTextTexture = false;                         // released by a lost device
  CVector2<int> m_VisibleSize;
  CVector2<int> m_TextureSize;
  int m_nFrames = 1;
  FontFormatting m_Format = FONT_FORMAT_LEFT;
  bool m_bFixed = false;
  char const* m_hTexture = nullptr;
  char const* m_hMatrix = nullptr;
  CTextSpriteVertex m_Quad[4] = {};
  CPrimitivesContainer m_Vertices;
  int m_nCurrentFrame = 0;
  float m_fFrameStep = 0.0f;
  int m_nRenderCount = 0;  // texts rendered into the texture
};
