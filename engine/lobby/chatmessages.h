/*
 * Declares lobby chat as command objects, each known by a fixed token. A sender builds one with
 * the full constructor; a receiver starts from the default one, fills it through ReadMember and
 * runs Execute. Requests pass the user's name and password to CMetaserverCommand, while replies
 * pass the address and port of their one client to CLobbyReply. Clone goes through the copy
 * constructor, so the classes that own raw pointers define their own.
 */
#pragma once
// The lobby's chat: joining a channel and sending a line (requests), and what the host sends one
// client: the channel list, a channel's users, a change of its users and a chat line.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/ref.h"
#include "engine/foundation/string.h"
#include "engine/lobby/lobbyhandlers.h"
#include "engine/lobby/metaservercommand.h"

// The forward declaration is enough, as this header holds only a pointer and the destructor that
// deletes it is in the source file.
class CChatMessage;

// Asks the host to let a user into a channel. Two passwords travel with it: userPassword goes to
// the base with the user name, while m_Password is the one the channel itself compares.
class CJoinChannel : public CMetaserverCommand
{
public:
  // Given to the base and returned by GetSpecificTokenType, so that both report the same number;
  // sender and receiver must agree on it.
  static constexpr int TOKEN = 223;
  CJoinChannel() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CJoinChannel(CString const& channel, unsigned int userId, CString const& password, CString const& userName,
               CString const& userPassword, CRef<TChannelHandlerInterface> const& handler)
    : CMetaserverCommand(TOKEN, userName, userPassword), m_Channel(channel), m_nUserId(userId), m_Handler(handler),
      m_Password(password)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CJoinChannel(*this); }

private:
  CString m_Channel;
  // Only a claim until Execute has compared that user's name with the verified one.
  unsigned int m_nUserId = 0;
  CRef<TChannelHandlerInterface> m_Handler;
  CString m_Password;
};

// Brings one line of text to the host, where Execute has the user found by m_nUserId post it.
class CSendMessage : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 226;
  CSendMessage() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CSendMessage(CString const& text, unsigned int userId, CString const& userName, CString const& userPassword)
    : CMetaserverCommand(TOKEN, userName, userPassword), m_Text(text), m_nUserId(userId)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CSendMessage(*this); }
  CString const& GetText() const { return m_Text; }

private:
  CString m_Text;
  unsigned int m_nUserId = 0;
};

// The records are the host's (not owned) when sent, the reader's once read (freed with it).
class CSendChannelListing : public CLobbyReply
{
public:
  static constexpr int TOKEN = 219;
  CSendChannelListing() : CLobbyReply(TOKEN) {}
  CSendChannelListing(uint32_t address, uint16_t port, CArray<CChannel*> const& channels)
    : CLobbyReply(TOKEN, address, port), m_Channels(channels)
  {
  }
  CSendChannelListing(CSendChannelListing const& other);
  ~CSendChannelListing() override;
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CSendChannelListing(*this); }
  CArray<CChannel*> const& GetChannels() const { return m_Channels; }

private:
  CArray<CChannel*> m_Channels;
  // False for a listing built from the host's array, true once ReadMember has met a channel list.
  // The destructor deletes the records only when it is true.
  bool m_bOwned = false;
};

// Gives one client the names of a channel's users. CChannel::Join posts it to the newcomer and
// names in it the handler that is to receive the list.
class CSendChannelUsers : public CLobbyReply
{
public:
  static constexpr int TOKEN = 235;
  CSendChannelUsers() : CLobbyReply(TOKEN) {}
  CSendChannelUsers(CString const& channel, uint32_t address, uint16_t port, CArray<CString> const& users,
                    CRef<TChannelHandlerInterface> const& handler)
    : CLobbyReply(TOKEN, address, port), m_Users(users), m_Handler(handler), m_Channel(channel)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CSendChannelUsers(*this); }
  CArray<CString> const& GetUsers() const { return m_Users; }
  CString const& GetChannel() const { return m_Channel; }

private:
  CArray<CString> m_Users;
  CRef<TChannelHandlerInterface> m_Handler;
  CString m_Channel;
};

// Tells one client that a user joined or left a channel. CChannel posts one to each member, so a
// join that brings the channel to five members takes five of these.
class CChatUsersChange : public CLobbyReply
{
public:
  static constexpr int TOKEN = 237;
  CChatUsersChange() : CLobbyReply(TOKEN) {}
  CChatUsersChange(bool joined, CString const& user, CString const& channel, uint32_t address, uint16_t port)
    : CLobbyReply(TOKEN, address, port), m_bJoined(joined), m_User(user), m_Channel(channel)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CChatUsersChange(*this); }

private:
  bool m_bJoined = false;
  CString m_User;
  CString m_Channel;
};

// Brings one client a chat line, or a notice such as the answer to an illegal command when
// m_bNotice is set.
class CDistributeChatMessage : public CLobbyReply
{
public:
  static constexpr int TOKEN = 228;
  CDistributeChatMessage() : CLobbyReply(TOKEN) {}
  // A standard chat line without sender, owned.
  CDistributeChatMessage(CString const& text, uint32_t address, uint16_t port, bool notice);
  // Needed because an implicit copy would share m_pMessage and both destructors would delete it.
  CDistributeChatMessage(CDistributeChatMessage const& other);
  ~CDistributeChatMessage() override;
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CDistributeChatMessage(*this); }
  // The message remains the reply's and is gone with it. It is null before one is read and after
  // its block failed.
  CChatMessage* GetChatMessage() const { return m_pMessage; }
  bool IsNotice() const { return m_bNotice; }

private:
  bool m_bNotice = false;
  CChatMessage* m_pMessage = nullptr;
};
