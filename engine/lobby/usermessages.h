#pragma once
// The lobby's users as the host describes them: a listing of user records, looking one user up
// by name (for the administration or the ladder view) and its answer, and banning an account or
// lifting a ban, which only a staff member or an administrator may.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/string.h"
#include "engine/lobby/metaservercommand.h"
#include "engine/lobby/userinfo.h"

class CSendUserListing : public CLobbyReply
{
public:
  static constexpr int TOKEN = 252;
  enum ETarget : int32_t
  {
    TARGET_ADMIN = 0,
    TARGET_LADDER = 1,
  };
  CSendUserListing() : CLobbyReply(TOKEN) {}
  CSendUserListing(uint32_t address, uint16_t port, CArray<CMetaserverUserInfo> const& users, ETarget target)
    : CLobbyReply(TOKEN, address, port), m_Users(users), m_eTarget(target)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CSendUserListing(*this); }
  CArray<CMetaserverUserInfo> const& GetUsers() const { return m_Users; }
  ETarget GetTarget() const { return m_eTarget; }

private:
  CArray<CMetaserverUserInfo> m_Users;
  ETarget m_eTarget = TARGET_ADMIN;
};

class CFindUser : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 253;
  enum ESource : int32_t
  {
    SOURCE_ADMIN = 0,
    SOURCE_LADDER = 1,
  };
  CFindUser() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CFindUser(CString const& name, ESource source, CString const& user, CString const& password)
    : CMetaserverCommand(TOKEN, user, password), m_Name(name), m_eSource(source)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // An admin lookup answers staff and administrators only; a ladder lookup anyone logged in.
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CFindUser(*this); }

private:
  CString m_Name;
  ESource m_eSource = SOURCE_ADMIN;
};

class CFindUserResponce : public CLobbyReply
{
public:
  static constexpr int TOKEN = 254;
  CFindUserResponce() : CLobbyReply(TOKEN) {}
  CFindUserResponce(CMetaserverUserInfo const& user, uint32_t address, uint16_t port, int source)
    : CLobbyReply(TOKEN, address, port), m_User(user), m_nSource(source)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CFindUserResponce(*this); }
  CMetaserverUserInfo const& GetUser() const { return m_User; }
  int GetSource() const { return m_nSource; }

private:
  CMetaserverUserInfo m_User;
  int m_nSource = 0;
};

class CBanUser : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 255;
  CBanUser() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CBanUser(CString const& name, bool ban, CString const& user, CString const& password)
    : CMetaserverCommand(TOKEN, user, password), m_Name(name), m_bBan(ban)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CBanUser(*this); }

private:
  CString m_Name;
  bool m_bBan = false;
};

// Whether the verified sender's own account row (the configured users table) has the
// administrator or the staff type text; a failing statement is logged and answers false.
bool IsPrivilegedSender(CString const& verifiedUser);
