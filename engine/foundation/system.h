#pragma once
// CSystem is the engine's one door to the operating system: the time, new clocks, the
// keyboard and mouse devices, the sound and music players, named mutexes, a few file and
// folder services and thread creation, all through the single installed system object. The
// same class holds, as class statics, the seed and draw count of the synchronised random
// generator.
//
// The system is abstract. Start-up installs the platform system (engine/frame) as its very
// first step; before that, and in any program that never installs one, the first access
// installs the null system, whose objects do nothing. Every object a Create operation
// returns is new and owned by the caller.
//
// The device interfaces (CKeyBoard, CMouse) belong to the input layer of engine/frame and the
// players (CSound, CMusic) to its sound layer, above this library; so the null system makes
// their null forms through factories those layers register (CNullSystem::SetNullFactories).
// Without a registered factory the null system hands out no device (null).

#include <cstdint>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "platform/win32/types.h"

class CKeyBoard;
class CMouse;
class CSound;
class CMusic;

// A stop watch, in seconds.
class CClock
{
public:
  virtual ~CClock() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual double GetTime() = 0;
  virtual bool IsRunning() = 0;
};

// A named lock.
class TMutex
{
public:
  virtual ~TMutex() = default;
  virtual void Close() = 0;
  // Blocks until the lock is held.
  virtual void Acquire() = 0;
  // Tries to take the lock and tells whether it is held; the time-out is not used.
  virtual bool Acquire(int timeout) = 0;
  virtual void Release() = 0;
  virtual CString const& GetName() = 0;
};

class CSystem
{
public:
  virtual ~CSystem();

  // Seconds since the system was installed, at a resolution of one microsecond.
  virtual double GetTime() const;
  // A new clock, stopped.
  virtual CClock* CreateClock() = 0;
  virtual CKeyBoard* CreateKeyBoard() = 0;
  virtual CMouse* CreateMouse(Windows::HWND window, bool fullScreen) = 0;
  virtual CSound* CreateSound() = 0;
  virtual CMusic* CreateMusic() = 0;
  virtual void DeleteFileA(CString const& path) = 0;
  // True when the file can be opened for reading.
  virtual bool FileExists(CString const& path) = 0;
  // Gives the file normal attributes so it can be overwritten.
  virtual void SetReadWrite(CString const& path) = 0;
  // Creates every folder along the path up to its last separator.
  virtual void CreatePath(CString const& path) = 0;
  // Always 0: no thread is ever created.
  virtual int CreateThread() = 0;
  // A new mutex for the name; the base gives a null mutex.
  virtual TMutex* CreateMutexA(CString name);
  // The sub-folders of the folder, sorted.
  virtual CList<CString> GetSubFolderNames(CString const& folder) const = 0;
  // The files of the folder ending in the suffix, sorted.
  virtual CList<CString> GetFileNames(CString const& folder, CString suffix) const = 0;
  // As GetFileNames, leaving out the names of the list.
  virtual CList<CString> GetFileNamesExcept(CString const& folder, CList<CString> const& except,
                                            CString suffix) const = 0;

  // The installed system; installs the null system first when none is installed.
  static CSystem* AccessInstance();
  // Installs the system (owned from now on), creates its clock and starts it. An earlier
  // system or clock is not deleted. A clock that cannot start throws CClockException.
  static void SetInstance(CSystem* system);
  // Deletes the installed system and with it the system clock; a later access installs a
  // new null system.
  static void Destroy();

  static CSystem* _pInstance;  // the installed system; null until installed
  static CClock* _pClock;      // the system clock, started at installation
  static int32_t _nSeed;        // seed of the synchronised random generator
  static int32_t _nRandomCount; // draws from the generator since it was seeded
};

// A clock that stands at 0.
class CNullClock : public CClock
{
public:
  void Start() override {}
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return 0.0; }
  bool IsRunning() override { return false; }
};

// A lock that never contends.
class CNullMutex : public TMutex
{
public:
  void Close() override {}
  void Acquire() override {}
  bool Acquire(int) override { return true; }
  void Release() override {}
  CString const& GetName() override { return CString::Null(); }
};

// The system of programs that install none: every question is answered negatively.
class CNullSystem : public CSystem
{
public:
  CClock* CreateClock() override;
  CKeyBoard* CreateKeyBoard() override;
  CMouse* CreateMouse(Windows::HWND window, bool fullScreen) override;
  CSound* CreateSound() override;
  CMusic* CreateMusic() override;
  void DeleteFileA(CString const&) override {}
  bool FileExists(CString const&) override { return false; }
  void SetReadWrite(CString const&) override {}
  void CreatePath(CString const&) override {}
  int CreateThread() override { return 0; }
  TMutex* CreateMutexA(CString name) override;
  CList<CString> GetSubFolderNames(CString const&) const override { return CList<CString>(); }
  CList<CString> GetFileNames(CString const&, CString) const override { return CList<CString>(); }
  CList<CString> GetFileNamesExcept(CString const&, CList<CString> const&,
                                    CString) const override
  {
    return CList<CString>();
  }

  // Makers of the null devices and players, registered by the layers that define them. A
  // null entry leaves that factory as it was.
  struct SNullFactories
  {
    CKeyBoard* (*pKeyBoard)() = nullptr;
    CMouse* (*pMouse)() = nullptr;
    CSound* (*pSound)() = nullptr;
    CMusic* (*pMusic)() = nullptr;
  };
  static void SetNullFactories(SNullFactories const& factories);

private:
  static SNullFactories _Factories;
};
