#pragma once
// One chat channel of the online lobby: its name, type and password, and on the host the users
// in it, who hear every line one of them writes. The password never leaves the host: the record
// always writes it empty. A client's record (from a channel listing) has no members.

#include <cstdint>

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CMetaserverUser;

class CChannel : public CPersistent
{
public:
  enum EChannelType : int32_t
  {
    CHANNEL_USER = 0,  // made by a user's join command
    CHANNEL_EMPTY = 1, // an empty record, before it is read
  };

  CChannel() = default;
  CChannel(CString const& name, EChannelType type) : m_Name(name), m_eType(type) {}

  CString GetName() const { return m_Name; }
  EChannelType GetType() const { return m_eType; }
  CString const& GetPassword() const { return m_Password; }
  void SetPassword(CString const& password) { m_Password = password; }
  CList<CMetaserverUser*> const& GetMembers() const { return m_Members; }

  // False (nothing sent) for a wrong password; true for a member already in. A new member:
  // every member hears of it, then it gets the list of members, itself last.
  bool Join(CMetaserverUser* user, CString const& password);
  // Every member, the leaving one included, hears of it; then it leaves the members.
  void Part(CMetaserverUser* user);
  // A line from a member to every member ("/..." answers the sender alone, as illegal).
  void PostMessageA(CString const& text, CMetaserverUser* sender);

  void WriteMembers(CWriter& writer) override;
  // Reads name, type and password; any other key is skipped without a report.
  void ReadMember(CReader& reader, int token) override;

private:
  CList<CMetaserverUser*> m_Members; // not owned
  CString m_Name;
  EChannelType m_eType = CHANNEL_EMPTY;
  CString m_Password;
};
