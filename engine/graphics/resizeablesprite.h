#pragma once
// Resizeable sprites: a rectangle of any size filled by repeating one frame of a texture in a
// grid of tiles, cut at the far edges; no borders or corner pieces. Frames lie side by side
// along the texture's width. Each tile reaches one pixel into its right and upper neighbour.
// Row 0 spans y 0 to H + 1 and further rows run towards -y; columns run towards +x from 0.
// One type serves sprites of many sizes: each sprite writes its size into the type just before
// the type draws.

#include "engine/graphics/object2d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/spritevertex.h"

class CResizeableSpriteType : public C2dObjectType
{
public:
  // Vertices of one draw (six a tile); tiles past it are not laid.
  static constexpr int MAX_VERTICES = 10000;

  explicit CResizeableSpriteType(CGraphics& graphics) : m_pGraphics(&graphics) {}
  ~CResizeableSpriteType() override;

  void Write(CWriter&) override {}
  // textureFile, noOfFrames, defaultAnimationTime, size; the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  // Loads the texture and keeps its number and pixel size when it loads.
  void InitForDevice(CGraphics& graphics) override;
  // Gives the texture back to the handler.
  void DeInitForDevice(CGraphics& graphics) override;
  CVector2<int> GetTextureSize() override { return m_TextureSize; }
  // Strictly inside the current size: position < point < position + size on both axes.
  bool IntersectAt(CVector2<unsigned short> const& point, CVector2<short> const& position, float) const override;
  bool TransparenteAt(CVector2<short> const&, unsigned short) const override { return false; }
  C2dObject* Instantiate(CVector2<unsigned short> screen) override;
  // The tiles of the current size in the frame of the state (or of the time when the state is
  // 0), with the given texture or the type's own. Nothing without a texture, with a frame width
  // of 0 or with no frames; the type is named in the log once.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;

  // Negative coordinates become 0.
  void SetSize(CPoint<int> size);
  CPoint<int> GetSize() const { return m_Size; }
  // The size its file gives, which a new sprite starts with: the current size is the last drawn
  // sprite's and follows every sprite of the type.
  CPoint<int> GetFileSize() const { return m_FileSize; }
  unsigned int GetFrameCount() const { return m_nFrames; }
  float GetAnimationTime() const { return m_fAnimationTime; }
  int GetTextureNumber() const { return m_nTextureNumber; }
  // A state from 1 shows frame state - 1 (0 past the last); state 0 follows the time, one pass
  // through the frames per animation time (frame 0 when that time is 0 or less).
  unsigned int ChooseFrame(float time, unsigned short state) const;
  // Lays the tiles of the frame into the buffer (room for MAX_VERTICES); answers the vertex
  // count, 0 when there is nothing to draw.
  int LayTiles(unsigned int frame, CSpriteVertex* vertices) const;
  // For tests: the texture size without loading a texture.
  void SetTextureSize(CVector2<int> size) { m_TextureSize = size; }

private:
  CGraphics* m_pGraphics;
  CString m_TextureFile;
  unsigned int m_nFrames = 1;
  float m_fAnimationTime = 1.0f;  // seconds for one pass through all frames
  CVector2<int> m_TextureSize;    // pixels of the loaded texture
  CPoint<int> m_Size;             // pixels to fill; never negative
  CPoint<int> m_FileSize;         // as read, never negative
  int m_nTextureNumber = -1;      // the texture handler's; -1 for none
  Windows::IDirect3DTexture9* m_pTexture = nullptr;  // the handler's
  bool m_bReported = false;       // the type was named in the log for having nothing to draw
};

class CResizeableSprite : public C2dVisibleObject
{
public:
  CResizeableSprite(CVector2<unsigned short> screen, CResizeableSpriteType* type);

  void SetTime(float time) override { m_fTime = time; }
  float GetTime() const override { return m_fTime; }
  void SetState(unsigned short state) override { m_nState = state; }
  unsigned short GetState() const override { return m_nState; }
  C2dObjectType* GetType() override { return m_pType; }
  void SetSize(CVector2<short> size) override { m_Size = size; }
  CVector2<short> GetSize() override { return m_Size; }
  // The sprite's size into the type.
  void ConfigureType() override;
  void SetLowerRightCorner(unsigned short, unsigned short) override {}
  void SetUpperLeftCorner(unsigned short, unsigned short) override {}
  // ConfigureType, then the type's test: sprites of one type share it, each with its own size.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const& matrix, CVector3<float> origin,
                          CVector3<float>& hit, bool exact) override;
  // ConfigureType, then the type draws with the same arguments.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;

private:
  float m_fTime = 0.0f;  // seconds
  unsigned short m_nState = 0;
  CResizeableSpriteType* m_pType;  // not owned
  CVector2<short> m_Size;          // pixels; the type's size when made
};
