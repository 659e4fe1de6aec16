#pragma once
// One chat channel of the online lobby: its name, type and password. The password never leaves
// the host: the record always writes it empty.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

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

  void WriteMembers(CWriter& writer) override;
  // Reads name, type and password; any other key is skipped without a report.
  void ReadMember(CReader& reader, int token) override;

private:
  CString m_Name;
  EChannelType m_eType = CHANNEL_EMPTY;
  CString m_Password;
};
