#pragma once
// CWinCriticalSection is the platform system's mutex: a named lock over the Win32 critical
// sections of the platform layer. Locks are shared by name across the process: every
// object created with the same name uses the same critical section, which exists as long
// as at least one object of that name exists. The registries behind the sharing are made
// and deleted by the platform system (CreateRegistries, DeleteRegistries); a section
// created before them makes them itself and logs a warning. Every object must be destroyed
// before the registries are deleted; an object outliving them does nothing.

#include <map>

#include "engine/foundation/string.h"
#include "engine/foundation/system.h"
#include "platform/win32/criticalsection.h"

class CWinCriticalSection : public TMutex
{
public:
  explicit CWinCriticalSection(CString name);
  ~CWinCriticalSection() override;

  // Does nothing.
  void Close() override;
  // Enters the name's section, waiting as long as needed.
  void Acquire() override;
  // Tries once to enter without waiting; the argument is not used.
  bool Acquire(int timeout) override;
  // Leaves the name's section once.
  void Release() override;
  CString const& GetName() override { return m_Name; }

  // Creates both registries when they do not exist yet.
  static void CreateRegistries();
  // Deletes both registries and every section they still hold.
  static void DeleteRegistries();
  // The number of live objects of the name; 0 when it is not registered.
  static int GetRefCount(CString const& name);

  static std::map<CString, Windows::_RTL_CRITICAL_SECTION>* _CriticalSections;
  static std::map<CString, int>* _CriticalSectionRefcount;

private:
  Windows::_RTL_CRITICAL_SECTION* Find();

  CString m_Name;
};
