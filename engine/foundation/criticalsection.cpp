#include "engine/foundation/criticalsection.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"

std::map<CString, Windows::_RTL_CRITICAL_SECTION>* CWinCriticalSection::_CriticalSections = nullptr;
std::map<CString, int>* CWinCriticalSection::_CriticalSectionRefcount = nullptr;

CWinCriticalSection::CWinCriticalSection(CString name) : m_Name(static_cast<CString&&>(name))
{
  if (!_CriticalSections || !_CriticalSectionRefcount)
  {
    Log(__FILE__, __LINE__, LogCategory::KERNEL_DEBUG)
        << "Warning: Critical section created before system initialized. Memory may leak. " << std::endl;
    CreateRegistries();
  }
  auto found = _CriticalSections->find(m_Name);
  if (found == _CriticalSections->end())
  {
    (*_CriticalSectionRefcount)[m_Name] = 1;
    Windows::_RTL_CRITICAL_SECTION section;
    Windows::InitializeCriticalSection(&section);
    _CriticalSections->emplace(m_Name, section);
  }
  else
  {
    ++(*_CriticalSectionRefcount)[m_Name];
  }
}

CWinCriticalSection::~CWinCriticalSection()
{
  if (!_CriticalSections || !_CriticalSectionRefcount) return;
  auto count = _CriticalSectionRefcount->find(m_Name);
  if (count == _CriticalSectionRefcount->end()) return;
  if (--count->second > 0) return;
  auto section = _CriticalSections->find(m_Name);
  if (section != _CriticalSections->end())
  {
    Windows::DeleteCriticalSection(&section->second);
    _CriticalSections->erase(section);
  }
  _CriticalSectionRefcount->erase(count);
}

Windows::_RTL_CRITICAL_SECTION* CWinCriticalSection::Find()
{
  if (!_CriticalSections) return nullptr;
  auto found = _CriticalSections->find(m_Name);
  return found == _CriticalSections->end() ? nullptr : &found->second;
}

void CWinCriticalSection::Close() {}

void CWinCriticalSection::Acquire()
{
  if (Windows::_RTL_CRITICAL_SECTION* section = Find()) Windows::EnterCriticalSection(section);
}

bool CWinCriticalSection::Acquire(int)
{
  Windows::_RTL_CRITICAL_SECTION* section = Find();
  return section && Windows::TryEnterCriticalSection(section);
}

void CWinCriticalSection::Release()
{
  if (Windows::_RTL_CRITICAL_SECTION* section = Find()) Windows::LeaveCriticalSection(section);
}

void CWinCriticalSection::CreateRegistries()
{
  if (!_CriticalSections) _CriticalSections = new std::map<CString, Windows::_RTL_CRITICAL_SECTION>;
  if (!_CriticalSectionRefcount) _CriticalSectionRefcount = new std::map<CString, int>;
}

void CWinCriticalSection::DeleteRegistries()
{
  if (_CriticalSections)
  {
    for (auto& entry : *_CriticalSections) Windows::DeleteCriticalSection(&entry.second);
  }
  delete _CriticalSections;
  delete _CriticalSectionRefcount;
  _CriticalSections = nullptr;
  _CriticalSectionRefcount = nullptr;
}

int CWinCriticalSection::GetRefCount(CString const& name)
{
  if (!_CriticalSectionRefcount) return 0;
  auto found = _CriticalSectionRefcount->find(name);
  return found == _CriticalSectionRefcount->end() ? 0 : found->second;
}
