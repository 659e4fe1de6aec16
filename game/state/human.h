#pragma once
// A human player of the session: a name, the machine's id within the session (-1 while it
// has none: not assigned yet, or disconnected) and the country it plays. Two humans are the
// same human when their session ids are equal; every lookup goes by that equality.

#include "engine/foundation/string.h"
#include "game/country/countrytag.h"

class CHuman
{
public:
  CHuman() : m_nSessionID(-1) {}
  CHuman(CString const& name, int sessionId) : m_Name(name), m_nSessionID(sessionId) {}

  CString const& GetName() const { return m_Name; }
  int GetSessionID() const { return m_nSessionID; }
  void SetSessionID(int id) { m_nSessionID = id; }
  CCountryTag const& GetCountry() const { return m_Country; }
  void SetCountry(CCountryTag const& country) { m_Country = country; }
  // Only the primary local human's machine opens the event window for the country.
  bool IsPrimaryLocal() const { return m_bPrimaryLocal; }
  void SetPrimaryLocal(bool primary) { m_bPrimaryLocal = primary; }
  bool IsActiveInchat() const { return m_bActiveInChat; }
  void SetActiveInChat(bool active) { m_bActiveInChat = active; }

  bool operator==(CHuman const& other) const { return m_nSessionID == other.m_nSessionID; }
  bool operator!=(CHuman const& other) const { return m_nSessionID != other.m_nSessionID; }

private:
  CString m_Name;
  int m_nSessionID;           // -1 = none
  CCountryTag m_Country;      // "---" when it plays none
  bool m_bPrimaryLocal = false;
  bool m_bActiveInChat = true;
};
