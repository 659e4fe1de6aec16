#pragma once
// The graphics owner's shared texture table: every part of the engine that needs a texture
// file asks here, the file is loaded once, and the asker keeps a small number (the slot) that
// counts one hold. A ".tga" name is served by a ".dds" file of the same name when one exists.
// Slots run from 0 to 999; -1 means no texture. Textures live in the managed pool, so they
// survive a lost device.
//
// The texture buckets group the opaque render blocks of one frame by texture number, so that
// each texture is set once and every block using it drawn after it.

#include <deque>
#include <map>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"

namespace Windows {
struct IDirect3DDevice9;
struct IDirect3DTexture9;
}  // namespace Windows
class CGraphicalObject;

class CTextureHandler
{
public:
  static constexpr int SLOTS = 1000;

  struct STextureData
  {
    Windows::IDirect3DTexture9* pTexture = nullptr;  // none for volume names: the layer makes no volume textures
    CString Name;  // as requested, not the file chosen
    int nWidth = 0, nHeight = 0;
    int nCount = 0;  // holders; 0 is a free slot
  };

  CTextureHandler();
  CTextureHandler(CTextureHandler const&) = delete;
  CTextureHandler& operator=(CTextureHandler const&) = delete;
  // Releases every texture still held.
  virtual ~CTextureHandler();

  void SetDevice(Windows::IDirect3DDevice9* device) { m_pDevice = device; }
  Windows::IDirect3DDevice9* GetDevice() const { return m_pDevice; }
  // The slot of the name, loading the file when the name is new (a missing or unreadable file
  // still takes a slot, without a texture; reportMissing logs a missing one). -1 when every
  // slot is taken: what was loaded is released then.
  int AddTexture(CString const& name, bool reportMissing);
  // The slot's texture, no reference added; null for -1 and numbers outside the table.
  Windows::IDirect3DTexture9* GetTexture(int number) const;
  Windows::IDirect3DTexture9* GetTexture(CString const& name) const;
  // -1 when the name is not held.
  int GetTextureNumber(CString const& name) const;
  // (0, 0) outside the table.
  CVector2<int> GetSize(int number) const;
  // Gives up one hold; at the last the texture is released and the name forgotten. Numbers
  // outside the table, free slots and names not held are ignored.
  void RemoveTexture(int number);
  void RemoveTexture(CString const& name);
  // The table to the log (application debug).
  void OutputTextureInfo();
  // Releases every device texture; names, sizes and counts stay.
  void ClearAll();

  int GetNumberOfTextures() const { return m_nTextures; }
  int GetMemoryEstimate() const { return m_nMemory; }
  int GetCount(int number) const { return IsSlot(number) ? m_Slots[number].nCount : 0; }

private:
  static bool IsSlot(int number) { return number >= 0 && number < SLOTS; }
  // A free slot, searched in a circle from where the last search ended; -1 when none.
  int FindFreeSpot();
  void Free(int slot);

  STextureData m_Slots[SLOTS];
  std::map<CString, int> m_Numbers;
  Windows::IDirect3DDevice9* m_pDevice = nullptr;
  int m_nTextures = 0;
  int m_nMemory = 0;  // bytes, width × height × 4 per stored texture

  static int s_nSearchPosition;  // shared by every handler of the program
};

class CDynamicTextureBuckets
{
public:
  struct SBucketObject
  {
    CGraphicalObject* pObject;  // not owned
    unsigned int nRenderBlock;  // its number in the graphics owner's render blocks
  };
  struct Bucket
  {
    std::deque<SBucketObject> Objects;  // in the order bucketed
  };

  // Appends the pair to the bucket of the texture.
  void Bucketing(unsigned int texture, CGraphicalObject* object, unsigned int renderBlock)
  {
    m_Buckets[texture].Objects.push_back({object, renderBlock});
  }
  // Ascending texture number.
  std::map<unsigned int, Bucket> const& GetBuckets() const { return m_Buckets; }

private:
  std::map<unsigned int, Bucket> m_Buckets;
};
