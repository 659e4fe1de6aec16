#pragma once
// A logged-in user's request for one listing: the channels, the open games, every account (staff
// and administrators only), the user's own stored games, the open games the user plays in, or
// the ladder's best twenty. The host answers its sender alone.

#include <cstdint>

#include "engine/lobby/metaservercommand.h"

class CSimpleRequest : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 220;
  enum ESimpleRequestType : int32_t
  {
    REQUEST_NONE = 0,
    REQUEST_CHANNELS = 1,
    REQUEST_OPEN_GAMES = 2,
    REQUEST_ALL_USERS = 3,
    REQUEST_MY_STORED_GAMES = 4,
    REQUEST_MY_OPEN_GAMES = 5,
    REQUEST_LADDER = 6,
  };
  CSimpleRequest() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CSimpleRequest(ESimpleRequestType kind, CString const& user, CString const& password)
    : CMetaserverCommand(TOKEN, user, password), m_eKind(kind)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CSimpleRequest(*this); }
  ESimpleRequestType GetKind() const { return m_eKind; }

private:
  ESimpleRequestType m_eKind = REQUEST_NONE;
};
