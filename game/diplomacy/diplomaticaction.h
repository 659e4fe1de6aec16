#pragma once
// A diplomatic action is one step between two countries: a proposal, its answer, a declaration,
// a gift. It is made on one machine (the diplomacy screen, a reply dialog, a computer opponent
// or a script), copied into a CDiplomaticActionCommand and executed on every machine in the
// session's order. Type 0 is the request (or a one-sided action), 1 its refusal, 2 its
// acceptance; the value flag picks making (true) or ending (false) for the two-form classes.
//
// The classes live one family per file (treatyactions, tradeactions, subjectactions,
// moneyactions, waractions); CCountry::CreateEmptyAction makes them from their keywords.

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/country/messagevalue.h"
#include "game/state/qrvdate.h"

class CCommand;
class CCountry;
class CDiplomacyStatus;
class CProvince;
class CQRVIdler;

// Which reply dialog a request asks for (the idler's icon row).
enum EDiplomacyDialogIndex
{
  DIPLODIALOG_NONE = 0,
  DIPLODIALOG_ROYAL_MARRIAGE = 1,
  DIPLODIALOG_PEACE = 2,
  DIPLODIALOG_ALLIANCE = 3,
  DIPLODIALOG_TRADE_AGREEMENT = 4,
  DIPLODIALOG_ANNEXATION = 5,
  DIPLODIALOG_VASSAL = 6,
  DIPLODIALOG_MILITARY_ACCESS = 7,
  DIPLODIALOG_OFFER_MILITARY_ACCESS = 8,
  DIPLODIALOG_JOIN_WAR = 9,
  DIPLODIALOG_LOAN = 10,
  DIPLODIALOG_SELL_PROVINCE = 11,
  DIPLODIALOG_OPEN_MARKET = 13
};

class CDiplomaticAction : public CPersistent
{
public:
  enum EType
  {
    REQUEST = 0,
    DECLINED = 1,
    ACCEPTED = 2
  };
  // Days after its last command date that a request waits for a computer's answer.
  static constexpr int ANSWER_DAYS = 3;

  // Every field set; the last command date is the date.
  CDiplomaticAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date, int type, bool value);
  ~CDiplomaticAction() override = default;
  CDiplomaticAction& operator=(CDiplomaticAction const&) = delete;

  // "type", "actor", "recipient", "date", "value", "last_command_date", then the class's own.
  void WriteMembers(CWriter& writer) override;
  // Any order; unknown letters give "---".
  void ReadMember(CReader& reader, int token) override;

  // Stamps today as the last command date and returns a command holding a copy.
  virtual CCommand* CreateCommand();
  // The action's work of its type on both countries (every machine).
  virtual void Execute() = 0;
  // The localised stem + "TITLE".
  virtual CString GetName();
  virtual CString GetDescription() { return CString(); }
  virtual CString GetRequestDescription() { return CString(); }
  // May it still execute?
  virtual bool IsValid() = 0;
  // May the diplomacy screen offer it now? The base: the actor holds a diplomat.
  virtual bool IsSelecable();
  // The keyword of the class: its block name in saves and commands.
  virtual int GetToken() const = 0;
  virtual CDiplomaticAction* Clone() const = 0;
  // The computer recipient's chance in percent (not clamped unless the class says so).
  virtual int GetAIAcceptance() { return 0; }
  virtual bool RequireAcceptance() const { return false; }
  // A request hands its reply dialog to the idler; answers and one-sided actions nothing.
  virtual void CreateDiplomaticDialog(CQRVIdler& idler);
  // The stem of the action's localisation keys.
  virtual CString GetTag() const = 0;
  // The class's own fields equal the other's (same class): an answer matches its request.
  virtual bool HasSameTerms(CDiplomaticAction const& other) const;
  // The enemy in the war a request names, which tells two waiting requests of one class and
  // pair apart; the null tag for a request that names no war.
  virtual CCountryTag GetWarEnemy() const { return CCountryTag(); }
  // A waiting request leaves the game unanswered (replaced by a newer one or forgotten).
  virtual void DropOffer() const {}
  // A waiting request read back from a saved game takes up again what its offer made.
  virtual void RestoreOffer() const {}
  // The ids of what the action creates are fresh ones of the sending machine (the host asks);
  // true for the actions that create nothing under an id of their own.
  virtual bool AreNewIdsFrom(uint32_t /*machineId*/) const { return true; }

  CCountryTag const& GetActor() const { return m_Actor; }
  CCountryTag const& GetRecipient() const { return m_Recipient; }
  void SetActor(CCountryTag const& tag) { m_Actor = tag; }
  void SetRecipient(CCountryTag const& tag) { m_Recipient = tag; }
  int GetType() const { return m_nType; }
  void SetType(int type) { m_nType = type; }
  bool IsRequest() const { return m_nType == REQUEST; }
  CQRVDate const& GetDate() const { return m_Date; }
  void SetDate(CQRVDate const& date) { m_Date = date; }
  bool GetValue() const { return m_bValue; }
  void SetValue(bool value) { m_bValue = value; }
  CQRVDate const& GetLastCommandDate() const { return m_LastCommandDate; }
  void SetLastCommandDate(CQRVDate const& date) { m_LastCommandDate = date; }

  // The interface redraws its diplomacy views once the game has started.
  static void AskRefresh();

  // The dialog index a request of this class and value asks for (DIPLODIALOG_NONE: no dialog).
  virtual EDiplomacyDialogIndex GetDialogIndex() const { return DIPLODIALOG_NONE; }

protected:
  CDiplomaticAction(CDiplomaticAction const& other) = default;

  // The countries; null for a tag the database does not hold.
  CCountry* GetActorCountry() const;
  CCountry* GetRecipientCountry() const;
  // The actor's status towards the recipient, and the reverse; null when either is missing.
  CDiplomacyStatus* ActorStatus() const;
  CDiplomacyStatus* RecipientStatus() const;
  bool AtWarWithEachOther() const;
  // The whole-number relation value of one country towards another (0 when missing).
  static int ValueOf(CCountryTag const& owner, CCountryTag const& target);
  bool HasDiplomatEnroute() const;
  // Sends the message of the case to the one audience the local player belongs to; the extra
  // values follow the standard ones.
  void TellAudiences(char const* actorKey, char const* recipientKey, char const* otherKey,
                     CList<CMessageValue> const& extra = CList<CMessageValue>()) const;
  // Which audience of a message the local player belongs to: the actor, the recipient, another
  // country that has discovered the actor's capital, or none to tell.
  enum EAudience
  {
    AUDIENCE_NONE = -1,
    AUDIENCE_ACTOR = 0,
    AUDIENCE_RECIPIENT = 1,
    AUDIENCE_OTHER = 2
  };
  EAudience LocalAudience() const;
  // A sound of the name, unless it is playing already.
  static void PlayOnce(char const* name);
  // One message of the key with the values, when the handler knows the key.
  static void Tell(char const* key, CList<CMessageValue> const& values, CCountryTag const& one,
                   CProvince const* province, CCountryTag const& two);
  // The local player's country, or the null tag.
  static CCountryTag LocalPlayer();
  // The country's standard message values (none for a missing country).
  static CList<CMessageValue> StandardValues(CCountryTag const& tag);
  // The localised title of the messenger heading.
  static CString Messenger();
  // The localised text of the key; with `country`, "COUNTRY" is the recipient's name.
  CString Localised(char const* key, bool country = false) const;
  // The check that begins most descriptions: "ENROUTE" with the diplomat's arrival, or
  // "NODIPLOMATS" below one diplomat. True when one of them is the text.
  bool DiplomatCheck(CString& text) const;
  // Both countries refresh their knowledge, the actor first.
  void RefreshBoth() const;
  CCountryTag m_Actor;
  CCountryTag m_Recipient;
  int m_nType = REQUEST;
  CQRVDate m_Date;
  CQRVDate m_LastCommandDate;
  bool m_bValue = true;
};

// The null object: never valid, executes nothing; a keyword naming no action gives it.
class CNullDiplomaticAction final : public CDiplomaticAction
{
public:
  CNullDiplomaticAction();
  static CNullDiplomaticAction _Null;

  void Execute() override {}
  CString GetName() override { return m_Name; }
  CString GetDescription() override { return CString(); }
  CString GetRequestDescription() override { return CString(); }
  bool IsValid() override { return false; }
  bool IsSelecable() override { return false; }
  int GetToken() const override { return 0; }
  CDiplomaticAction* Clone() const override { return new CNullDiplomaticAction(); }
  int GetAIAcceptance() override { return 0; }
  bool RequireAcceptance() const override { return false; }
  void CreateDiplomaticDialog(CQRVIdler&) override {}
  CString GetTag() const override { return CString(); }

private:
  CString m_Name;
};

// The action's day as the game state knows it (the default date without a game).
CQRVDate DiplomacyToday();

// The idler's pass over the local player's incoming actions: each request asks for its reply
// dialog, then the list is emptied; so are the lists no opponent of this machine answers.
void ShowIncomingActions(CQRVIdler& idler);
