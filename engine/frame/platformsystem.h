#pragma once
// The system object start-up installs on this platform: the concrete CSystem over the Win32
// layer and the POSIX folder calls. It makes the real clocks, devices and players, answers
// file questions through the path layer (data-folder relative, "\" or "/" separators, case
// folded where a path does not exist as written), lists folders in one fixed order and
// hands out named critical sections as mutexes.
//
// Listings are sorted ascending without regard to case (byte order of lower-case copies); a
// name equal to names already listed when case is ignored goes before them. Suffixes match
// case-sensitively, byte for byte, and are plain text ("txt", not "*.txt").

#include "engine/foundation/system.h"

class CMSWIN_DX_System : public CSystem
{
public:
  // Creates the critical-section registries when absent, then the system's own mutex
  // "KELDANE_SYSTEM_MUTEX", which nothing acquires.
  CMSWIN_DX_System();
  // Deletes the own mutex, then the registries; the base deletes the system clock.
  ~CMSWIN_DX_System() override;

  // A new high-resolution clock, stopped.
  CClock* CreateClock() override;
  CKeyBoard* CreateKeyBoard() override;
  // A desktop mouse at (0, 0) with constraint (0, 0), for the application to set.
  CMouse* CreateMouse(Windows::HWND window, bool fullScreen) override;
  CSound* CreateSound() override;
  CMusic* CreateMusic() override;
  void DeleteFileA(CString const& path) override;
  bool FileExists(CString const& path) override;
  void SetReadWrite(CString const& path) override;
  // Creates each folder along the path up to its last separator; the text after it is not
  // created. Failures (an existing folder, say) are ignored.
  void CreatePath(CString const& path) override;
  // Writes a line to the standard error stream and creates nothing.
  int CreateThread() override;
  TMutex* CreateMutexA(CString name) override;
  CList<CString> GetSubFolderNames(CString const& folder) const override;
  CList<CString> GetFileNames(CString const& folder, CString suffix) const override;
  CList<CString> GetFileNamesExcept(CString const& folder, CList<CString> const& except,
                                    CString suffix) const override;

  // Inserts the name into the sorted list at the place the listings give it.
  static void InsertSorted(CList<CString>& list, CString const& name);

  // The longest path handed to the folder creation, in characters.
  static constexpr int MAX_PATH_LENGTH = 1023;

private:
  TMutex* m_pMutex;  // "KELDANE_SYSTEM_MUTEX", owned
};
