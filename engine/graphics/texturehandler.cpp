/*
 * Loads textures from files and shares them by name through a fixed table of counted slots.
 * AddTexture raises the count of a name already held or loads the file into a free slot, and
 * returns the slot number; RemoveTexture lowers the count, and the last removal releases the
 * texture and frees the slot. The name map and the slots have to agree, so both change together in
 * AddTexture and Free. Each successful AddTexture needs one RemoveTexture, by number or by name.
 */
#include "engine/graphics/texturehandler.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/errortexts.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/d3d9/texture.h"

using namespace Windows;

// Shared by all handlers, which does no harm as it is only the place where a search starts.
int CTextureHandler::s_nSearchPosition = 0;

namespace
{
bool FileExists(CString const& path)
{
  // Without a system object every file counts as missing.
  CSystem* system = CSystem::AccessInstance();
  return system != nullptr && system->FileExists(path);
}
} // namespace

CTextureHandler::CTextureHandler() = default;

CTextureHandler::~CTextureHandler()
{
  ClearAll();
}

int CTextureHandler::FindFreeSpot()
{
  if (s_nSearchPosition >= SLOTS)
    s_nSearchPosition = 0;
  // Begins after the slot handed out last and wraps round: with 4 slots and position 3 the order
  // is 3, 0, 1, 2. A slot is free when its count is 0, and it is not reserved until the caller
  // sets the count.
  for (int i = 0; i < SLOTS; ++i)
  {
    int slot = (s_nSearchPosition + i) % SLOTS;
    if (m_Slots[slot].nCount == 0)
    {
      s_nSearchPosition = slot + 1;
      return slot;
    }
  }
  return -1;
}

int CTextureHandler::AddTexture(CString const& name, bool reportMissing)
{
  auto held = m_Numbers.find(name);
  if (held != m_Numbers.end())
  {
    ++m_Slots[held->second].nCount;
    return held->second;
  }

  CString file = name;
  std::string const& text = name.GetStdString();
  // A .dds file beside the .tga is preferred: for "a.tga" the file "a.dds" is loaded if it exists.
  // The slot is still entered under the name asked for, so lookups and removal use the .tga name.
  std::string::size_type tga = text.find(".tga");
  if (tga != std::string::npos)
  {
    std::string dds = text;
    dds.replace(tga, 4, ".dds");
    if (FileExists(CString(dds)))
      file = CString(dds);
  }

  IDirect3DTexture9* texture = nullptr;
  D3DXIMAGE_INFO info{};
  if (FileExists(file))
  {
    HRESULT result;
    if (text.find("-VOLUME") != std::string::npos)
    {
      IDirect3DVolumeTexture9* volume = nullptr;
      result = D3DXCreateVolumeTextureFromFileExA(m_pDevice, file.GetCharPtr(), D3DX_DEFAULT, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 0, 0, D3DPOOL_MANAGED, 1, D3DX_DEFAULT,
                                                  0, &info, nullptr, &volume);
      if (volume == nullptr)
        info = D3DXIMAGE_INFO{};
    }
    else
    {
      // The size recorded later comes from info, which describes the image in the file; the
      // texture itself may be larger, as D3DX_DEFAULT rounds its sides up to powers of two.
      result = D3DXCreateTextureFromFileExA(m_pDevice, file.GetCharPtr(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                            0, D3DPOOL_MANAGED, 1, D3DX_DEFAULT, 0, &info, nullptr, &texture);
    }
    if (FAILED(result))
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "D3DXCreateTextureFromFileEx failed for file: " << file
                                             << " with error: " << DXGetErrorDescription9A(result);
      Log(__FILE__, __LINE__, LogCategory::APPLICATION_DEBUG) << "Failed to load texture: " << file;
      texture = nullptr;
    }
    if (texture == nullptr)
      info = D3DXIMAGE_INFO{};
  }
  else if (reportMissing)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Couldn't find texture file: " << file << ".";
    Log(__FILE__, __LINE__, LogCategory::APPLICATION_DEBUG) << "Couldn't find texture: " << file;
  }

  // A texture that was not found or not loaded takes a slot too, with a null pointer and size 0 x
  // 0. A valid number therefore does not promise a texture, and asking for the name again neither
  // searches the disk nor logs again while the slot is held.
  int slot = FindFreeSpot();
  if (slot < 0)
  {
    // Every slot holds a texture: nothing may be stored outside the table.
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No free texture slot for: " << name;
    if (texture != nullptr)
      texture->Release();
    return -1;
  }
  STextureData& data = m_Slots[slot];
  data.pTexture = texture;
  data.nWidth = static_cast<int>(info.Width);
  data.nHeight = static_cast<int>(info.Height);
  data.Name = name;
  data.nCount = 1;
  ++m_nTextures;
  // An estimate of four bytes a pixel: 256 x 128 adds 131072. Free subtracts the same product, so
  // the stored size must not change in between.
  m_nMemory += data.nWidth * data.nHeight * 4;
  m_Numbers[name] = slot;
  return slot;
}

IDirect3DTexture9* CTextureHandler::GetTexture(int number) const
{
  // No reference is added for the caller; the pointer is good only while the slot is held.
  return IsSlot(number) ? m_Slots[number].pTexture : nullptr;
}

IDirect3DTexture9* CTextureHandler::GetTexture(CString const& name) const
{
  auto held = m_Numbers.find(name);
  return held != m_Numbers.end() ? m_Slots[held->second].pTexture : nullptr;
}

int CTextureHandler::GetTextureNumber(CString const& name) const
{
  auto held = m_Numbers.find(name);
  return held != m_Numbers.end() ? held->second : -1;
}

CVector2<int> CTextureHandler::GetSize(int number) const
{
  if (!IsSlot(number))
    return CVector2<int>(0, 0);
  return CVector2<int>(m_Slots[number].nWidth, m_Slots[number].nHeight);
}

void CTextureHandler::Free(int slot)
{
  STextureData& data = m_Slots[slot];
  if (data.nCount == 0)
    return;
  // Other holders remain, so the texture and its number stay valid.
  if (--data.nCount > 0)
    return;
  --m_nTextures;
  m_nMemory -= data.nWidth * data.nHeight * 4;
  if (data.pTexture != nullptr)
    data.pTexture->Release();
  data.pTexture = nullptr;
  // The map entry is erased by the stored name, so this comes before the name is cleared.
  m_Numbers.erase(data.Name);
  data.Name = CString();
}

void CTextureHandler::RemoveTexture(int number)
{
  if (IsSlot(number))
    Free(number);
}

void CTextureHandler::RemoveTexture(CString const& name)
{
  auto held = m_Numbers.find(name);
  if (held != m_Numbers.end())
    Free(held->second);
}

void CTextureHandler::OutputTextureInfo()
{
  CLogStream stream = Log(__FILE__, __LINE__, LogCategory::APPLICATION_DEBUG);
  stream << "Texture manager info:\n--------------------\n\nNumber of textures: " << m_nTextures << "\n\nTextures:\n";
  for (STextureData const& data : m_Slots)
  {
    if (data.nCount == 0)
      continue;
    if (data.pTexture != nullptr)
      stream << data.Name << " (" << data.nCount << ")  [" << data.nWidth << "x" << data.nHeight << "]\n";
    else
      stream << " *** ERROR *** " << data.Name << " (" << data.nCount << ")  This texture wasn't loaded!\n";
  }
  stream << "\nMemory (not very accurate): " << m_nMemory << "\n";
}

void CTextureHandler::ClearAll()
{
  // Releases whatever the counts say, so pointers handed out earlier are no longer usable. Setting
  // them to null keeps a second call, such as the destructor's, from releasing twice.
  for (STextureData& data : m_Slots)
  {
    if (data.pTexture != nullptr)
      data.pTexture->Release();
    data.pTexture = nullptr;
  }
  m_nTextures = 0;
}
