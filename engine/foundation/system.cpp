/*
 * Keeps the installed system and its clock as a pair of statics: SetInstance sets both,
 * AccessInstance fills an empty slot with a null system, and Destroy takes both down. The null
 * system makes its devices through registered factories.
 */
#include "engine/foundation/system.h"

CSystem* CSystem::_pInstance = nullptr;
CClock* CSystem::_pClock = nullptr;
int32_t CSystem::_nSeed = 0;
int32_t CSystem::_nRandomCount = 0;

CNullSystem::SNullFactories CNullSystem::_Factories;

// A system that has been replaced fails this test, so deleting it leaves the current clock alone.
CSystem::~CSystem()
{
  // The installed system owns the system clock.
  if (this == _pInstance) delete _pClock;
}

double CSystem::GetTime() const
{
  return _pClock ? _pClock->GetTime() : 0.0;
}

TMutex* CSystem::CreateMutexA(CString)
{
  return new CNullMutex;
}

CSystem* CSystem::AccessInstance()
{
  if (!_pInstance) SetInstance(new CNullSystem);
  return _pInstance;
}

void CSystem::SetInstance(CSystem* system)
{
  _pInstance = system;
  _pClock = system ? system->CreateClock() : nullptr;
  if (_pClock) _pClock->Start();
}

void CSystem::Destroy()
{
  // The pointers are cleared so that a late access finds a fresh null system instead of
  // the deleted objects.
  CSystem* system = _pInstance;
  // Must run while _pInstance still points at the system; cleared earlier, the destructor would
  // not delete the clock.
  delete system;
  _pInstance = nullptr;
  _pClock = nullptr;
}

CClock* CNullSystem::CreateClock()
{
  return new CNullClock;
}

CKeyBoard* CNullSystem::CreateKeyBoard()
{
  return _Factories.pKeyBoard ? _Factories.pKeyBoard() : nullptr;
}

CMouse* CNullSystem::CreateMouse(Windows::HWND, bool)
{
  return _Factories.pMouse ? _Factories.pMouse() : nullptr;
}

CSound* CNullSystem::CreateSound()
{
  return _Factories.pSound ? _Factories.pSound() : nullptr;
}

CMusic* CNullSystem::CreateMusic()
{
  return _Factories.pMusic ? _Factories.pMusic() : nullptr;
}

TMutex* CNullSystem::CreateMutexA(CString)
{
  return new CNullMutex;
}

// Null entries are skipped, so separate layers can each register their own factories without
// undoing the others'.
void CNullSystem::SetNullFactories(SNullFactories const& factories)
{
  if (factories.pKeyBoard) _Factories.pKeyBoard = factories.pKeyBoard;
  if (factories.pMouse) _Factories.pMouse = factories.pMouse;
  if (factories.pSound) _Factories.pSound = factories.pSound;
  if (factories.pMusic) _Factories.pMusic = factories.pMusic;
}
