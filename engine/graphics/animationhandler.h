#pragma once
// The graphics owner's register of named animation controllers, from which skinned types and
// their animated objects fetch the animation sets they add to their own controllers. Nothing in
// the engine fills it yet, so every lookup finds none; a lookup enters an unknown name with
// no controller.

#include <map>

#include "engine/foundation/array.h"
#include "engine/foundation/string.h"

namespace Windows {
struct IDirect3DDevice9;
struct ID3DXAnimationController;
}  // namespace Windows

class CGraphicsSettings;

class CAnimationHandler
{
public:
  CAnimationHandler() = default;
  CAnimationHandler(CAnimationHandler const&) = delete;
  CAnimationHandler& operator=(CAnimationHandler const&) = delete;
  // Releases every controller.
  ~CAnimationHandler();

  void SetDevice(Windows::IDirect3DDevice9* device, CGraphicsSettings* settings)
  {
    m_pDevice = device;
    m_pSettings = settings;
  }
  Windows::IDirect3DDevice9* GetDevice() const { return m_pDevice; }
  // The controller under the name, no reference added; null for none (the name is entered
  // with 0 then).
  Windows::ID3DXAnimationController* GetAnimation(CString const& name);
  // Holds one reference on the controller under the name; a name already held keeps its
  // first controller. For tests and tools that bring controllers of their own.
  void AddAnimation(CString const& name, Windows::ID3DXAnimationController* controller);
  bool HasName(CString const& name) const { return m_Indices.count(name) != 0; }

private:
  CArray<Windows::ID3DXAnimationController*> m_Controllers;  // one reference each
  std::map<CString, int> m_Indices;                          // 1-based position, 0 for none
  Windows::IDirect3DDevice9* m_pDevice = nullptr;
  CGraphicsSettings* m_pSettings = nullptr;
};
