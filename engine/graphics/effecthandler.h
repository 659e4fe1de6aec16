#pragma once
// The cache of compiled effects (.fx files) shared by every type record. A record asks for an
// effect by a name of its choosing and the file to compile, and keeps the small index it gets;
// drawing code turns the index back into the effect. Indices start at 1; 0 is no effect. A
// file that fails to compile costs one index whose effect is null, and the name keeps that
// index without a second attempt. The handler owns its effects.

#include <map>

#include "engine/foundation/array.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

namespace Windows {
struct IDirect3DDevice9;
struct ID3DXEffect;
}  // namespace Windows

class CEffectHandler
{
public:
  CEffectHandler() = default;
  CEffectHandler(CEffectHandler const&) = delete;
  CEffectHandler& operator=(CEffectHandler const&) = delete;
  // Releases every effect.
  virtual ~CEffectHandler();

  // The index kept under the name; a new name compiles the file and takes the next index. One
  // name always stands for the file first given with it.
  int AddEffect(CString const& file, CString const& name, Windows::IDirect3DDevice9* device);
  // Compiles one file; null, and a line in the engine's error log, when it fails.
  Windows::ID3DXEffect* CreateEffect(CString const& file, Windows::IDirect3DDevice9* device);
  // Null for 0 and unused indices; may be null for a used one.
  Windows::ID3DXEffect* GetEffect(int index) const;
  // The same on a handler that is not const: an index is never taken for a name.
  Windows::ID3DXEffect* GetEffect(int index) { return static_cast<CEffectHandler const*>(this)->GetEffect(index); }
  // The effect under the name, or null; an unknown name is entered with index 0.
  Windows::ID3DXEffect* GetEffect(CString const& name);
  CArray<Windows::ID3DXEffect*> GetEffects() const { return m_Effects; }
  // Every effect that is not null, in index order.
  void OnLostDevice();
  void OnResetDevice();

  int GetCount() const { return m_nCount; }

private:
  CArray<Windows::ID3DXEffect*> m_Effects;  // index i + 1 at position i
  CList<CString> m_Names;                   // in index order
  CList<CString> m_Files;
  std::map<CString, int> m_Indices;         // 0: no effect
  int m_nCount = 0;                         // the last index given out
};
