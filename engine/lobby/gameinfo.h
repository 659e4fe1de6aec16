#pragma once
// The online lobby's record of one game: its name, the lobby user who announced it, when (the
// lobby's own date text) and its status. A session that plays a lobby game keeps one and deletes
// it through the virtual destructor when another replaces it.

#include "engine/foundation/string.h"

class CGameInfo
{
public:
  // The statuses the lobby reports.
  enum EStatus
  {
    STATUS_NEW = 0,              // announced, not launched yet
    STATUS_PUBL_SAVED_LOBBY = 5, // a saved game offered publicly in the lobby
  };

  CGameInfo() = default;
  CGameInfo(CString const& name, CString const& creator, CString const& createdOn, int status)
    : m_Name(name), m_Creator(creator), m_CreatedOn(createdOn), m_nStatus(status)
  {
  }
  CGameInfo(CGameInfo const&) = default;
  CGameInfo& operator=(CGameInfo const&) = default;
  virtual ~CGameInfo() = default;

  CString const& GetName() const { return m_Name; }
  CString const& GetCreator() const { return m_Creator; }
  CString const& GetCreatedOnString() const { return m_CreatedOn; }
  int GetStatus() const { return m_nStatus; }

private:
  CString m_Name;
  CString m_Creator;
  CString m_CreatedOn;
  int m_nStatus = STATUS_NEW;
};
