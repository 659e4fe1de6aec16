#pragma once
// The lobby's requests: commands from a client to the lobby host that carry the sender's user
// name and the MD5 digest of its password (never the password). The host checks both against
// its logged-in users before it acts (IsVerified). Every lobby message is asynchronous and keeps
// identity 0; "notconnected" is the host's answer to a request whose digest does not match.

#include <cstdint>

#include "engine/foundation/string.h"
#include "engine/session/command.h"

class CMetaserverCommand : public CCommand
{
public:
  // Keeps the digest of the plain password given.
  CMetaserverCommand(uint32_t token, CString const& user, CString const& password, uint32_t address = 0,
                     uint16_t port = 0);
  CMetaserverCommand(CMetaserverCommand const& other) = default;

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }

  // On the host: true when the sender is a logged-in user whose login digest equals this one
  // byte for byte (its activity is refreshed); a wrong digest is answered "notconnected", an
  // unknown name not at all. False with nothing posted where no host application runs.
  bool IsVerified();

  CString const& GetVerifiedUser() const { return m_VerifiedUser; }
  CString const& GetVerifiedPassword() const { return m_VerifiedPassword; }

protected:
  void SetVerifiedDigest(CString const& digest) { m_VerifiedPassword = digest; }

private:
  CString m_VerifiedUser;
  CString m_VerifiedPassword;
};

// What the host sends one client: asynchronous, addressed to the client's address and port, and
// run there by the handler it names.
class CLobbyReply : public CCommand
{
public:
  explicit CLobbyReply(uint32_t token, uint32_t address = 0, uint16_t port = 0) : CCommand(token, true, address, port) {}
  bool MustSynch() override { return true; }
  bool IsValid() override { return true; }
};

class CNotConnected : public CLobbyReply
{
public:
  static constexpr int TOKEN = 256;
  CNotConnected(uint32_t address = 0, uint16_t port = 0) : CLobbyReply(TOKEN, address, port) {}
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CNotConnected(*this); }
};

// Posts a lobby reply into the session the request came through; freed when there is none.
void PostLobbyReply(CString const& session, CCommand* reply);
// Posts a reply to one user into the host's lobby session.
void PostToUser(CCommand* reply);
// A reply whose handler is not registered here: one debug line, and nothing runs.
void LogMissingHandler(char const* reply);
