/*
 * Compiles effect files and passes device loss and reset on to the results. AddEffect appends to
 * the effect, name and file lists together and raises the count, so a new index equals both the
 * count and its list position plus one; GetEffect takes the one off again.
 */
#include "engine/graphics/effecthandler.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxfont/buffer.h"

using namespace Windows;

CEffectHandler::~CEffectHandler()
{
  for (int i = 0; i < m_Effects.GetSize(); ++i)
    if (m_Effects[i] != nullptr)
      m_Effects[i]->Release();
}

int CEffectHandler::AddEffect(CString const& file, CString const& name, IDirect3DDevice9* device)
{
  auto known = m_Indices.find(name);
  // A lookup by name may already have entered this name with 0, so a stored 0 counts as not added
  // and the file is still compiled.
  if (known != m_Indices.end() && known->second != 0)
    return known->second;
  // A failed compile is appended as null all the same; otherwise later indices would point one
  // place too far.
  m_Effects.Add(CreateEffect(file, device));
  ++m_nCount;
  m_Indices[name] = m_nCount;
  m_Names.Append(name);
  m_Files.Append(file);
  return m_nCount;
}

ID3DXEffect* CEffectHandler::CreateEffect(CString const& file, IDirect3DDevice9* device)
{
  ID3DXEffect* effect = nullptr;
  ID3DXBuffer* errors = nullptr;
  HRESULT result = D3DXCreateEffectFromFileA(device, file.GetCharPtr(), nullptr, nullptr, 0, nullptr, &effect, &errors);
  if (SUCCEEDED(result) && effect != nullptr)
  {
    if (errors != nullptr)
      errors->Release();
    return effect;
  }
  if (errors != nullptr)
  {
    CString text(static_cast<char const*>(errors->GetBufferPointer()), static_cast<int>(errors->GetBufferSize()));
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "D3DXCreateEffectFromFile failed for file: " << file
                                           << " with error: " << text;
    errors->Release();
  }
  else
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "D3DXCreateEffectFromFile failed for file: " << file
                                           << ". Couldn't open file.";
  }
  if (effect != nullptr)
    effect->Release();
  return nullptr;
}

ID3DXEffect* CEffectHandler::GetEffect(int index) const
{
  // With three effects, 1 to 3 pass and 3 reads position 2.
  if (index < 1 || index > m_Effects.GetSize())
    return nullptr;
  return m_Effects[index - 1];
}

ID3DXEffect* CEffectHandler::GetEffect(CString const& name)
{
  int index = m_Indices[name];
  return static_cast<CEffectHandler const&>(*this).GetEffect(index);
}

void CEffectHandler::OnLostDevice()
{
  // D3DX needs this call before the device is reset, and OnResetDevice after it.
  for (int i = 0; i < m_Effects.GetSize(); ++i)
    if (m_Effects[i] != nullptr)
      m_Effects[i]->OnLostDevice();
}

void CEffectHandler::OnResetDevice()
{
  for (int i = 0; i < m_Effects.GetSize(); ++i)
    if (m_Effects[i] != nullptr)
      m_Effects[i]->OnResetDevice();
}
