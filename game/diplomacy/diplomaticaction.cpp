/*
 * Keeps the record every diplomatic action shares and gives derived classes their common tools:
 * saving and loading, wrapping into a command, finding the two countries and their relations, and
 * telling the local player. CreateCommand hands a clone to a command, and the action's work is
 * then done on the command's copy, not on the object the caller holds. A missing country comes
 * back as null from the lookups, and the helpers built on them turn that into null, false or 0.
 * The message helpers depend on who the local player is, so their results can differ between
 * machines and must not steer shared game state.
 */
#include "game/diplomacy/diplomaticaction.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/writer.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/relation.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

// One shared static object, recognised by its address. It is not on the heap, so an owner must
// compare against it before deleting. Its Clone gives a separate heap object, so an address test
// alone does not find every null action, while token 0 does.
CNullDiplomaticAction CNullDiplomaticAction::_Null;

CQRVDate DiplomacyToday()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetDate() : CQRVDate();
}

CDiplomaticAction::CDiplomaticAction(CCountryTag const& actor, CCountryTag const& recipient, CQRVDate const& date,
                                     int type, bool value)
    : m_Actor(actor), m_Recipient(recipient), m_nType(type), m_Date(date), m_LastCommandDate(date), m_bValue(value)
{
}

CNullDiplomaticAction::CNullDiplomaticAction() : CDiplomaticAction(CCountryTag(), CCountryTag(), CQRVDate(), REQUEST, true)
{
}

// ---- persistence

namespace
{
// Countries are stored as their letters and turned back into tags through the country database.
CCountryTag ReadTag(CReader& reader)
{
  CString letters;
  reader.Read(letters);
  return CCountryDataBase::AccessInstance()->GetTag(letters);
}
} // namespace

// ReadMember goes by keyword, so the order here is free, but a new field also needs a case there
// or it falls through to the CPersistent default.
void CDiplomaticAction::WriteMembers(CWriter& writer)
{
  writer.Write(KW_type, m_nType);
  writer.Write(KW_actor, CString(m_Actor.GetTag()));
  writer.Write(KW_recipient, CString(m_Recipient.GetTag()));
  writer.Write(KW_date, m_Date);
  writer.Write(KW_value, m_bValue);
  writer.Write(KW_last_command_date, m_LastCommandDate);
}

void CDiplomaticAction::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_type: reader.Read(m_nType); break;
  case KW_actor: m_Actor = ReadTag(reader); break;
  case KW_recipient: m_Recipient = ReadTag(reader); break;
  case KW_date: reader.Read(m_Date); break;
  case KW_last_command_date: reader.Read(m_LastCommandDate); break;
  case KW_value: reader.Read(m_bValue); break;
  default: CPersistent::ReadMember(reader, token); break;
  }
}

// ---- the road of a request

CCommand* CDiplomaticAction::CreateCommand()
{
  // The stamp goes on this object and not just on the copy. The caller keeps this object, while
  // the command owns the clone.
  m_LastCommandDate = DiplomacyToday();
  return new CDiplomaticActionCommand(Clone());
}

CString CDiplomaticAction::GetName()
{
  CCreateText text(__FILE__, __LINE__);
  return text(GetTag() + "TITLE").GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

bool CDiplomaticAction::IsSelecable()
{
  CCountry const* actor = GetActorCountry();
  // The amount of envoys is a fixed-point number, so a part of a diplomat, such as 0.9, is not
  // enough.
  return actor != nullptr && actor->GetAmountOfEnvoys(ENVOY_DIPLOMAT) >= CFixedPoint(1);
}

void CDiplomaticAction::CreateDiplomaticDialog(CQRVIdler& idler)
{
  EDiplomacyDialogIndex const index = GetDialogIndex();
  // Answers come here too, because the command puts them into the actor's incoming list. The type
  // test keeps them from opening a reply dialog.
  if (m_nType != REQUEST || index == DIPLODIALOG_NONE)
    return;
  idler.AddDiploIcon(*this, index, m_Actor);
}

bool CDiplomaticAction::HasSameTerms(CDiplomaticAction const& other) const
{
  // Compares only the value flag. A class with further terms must override this, or an answer
  // could match a request whose terms differ.
  return m_bValue == other.m_bValue;
}

// ---- helpers of the classes

CCountry* CDiplomaticAction::GetActorCountry() const
{
  // An index of 0 or below means no country, so no lookup is tried for it.
  return m_Actor.GetIndex() > 0 ? FindCountryOf(m_Actor) : nullptr;
}

CCountry* CDiplomaticAction::GetRecipientCountry() const
{
  return m_Recipient.GetIndex() > 0 ? FindCountryOf(m_Recipient) : nullptr;
}

CDiplomacyStatus* CDiplomaticAction::ActorStatus() const
{
  CCountry* actor = GetActorCountry();
  // Both countries must exist, although only the actor's relation is read.
  return actor != nullptr && GetRecipientCountry() != nullptr ? actor->GetRelation(m_Recipient) : nullptr;
}

CDiplomacyStatus* CDiplomaticAction::RecipientStatus() const
{
  CCountry* recipient = GetRecipientCountry();
  return recipient != nullptr && GetActorCountry() != nullptr ? recipient->GetRelation(m_Actor) : nullptr;
}

bool CDiplomaticAction::AtWarWithEachOther() const
{
  CDiplomacyStatus const* status = ActorStatus();
  return status != nullptr && status->GetWar() != nullptr;
}

int CDiplomaticAction::ValueOf(CCountryTag const& owner, CCountryTag const& target)
{
  CCountry* country = owner.GetIndex() > 0 ? FindCountryOf(owner) : nullptr;
  CDiplomacyStatus const* status = country != nullptr ? country->GetRelation(target) : nullptr;
  // A missing country or relation also gives 0, so a caller cannot tell it from a real value of 0.
  return status != nullptr ? status->GetValue().GetTruncated() : 0;
}

bool CDiplomaticAction::HasDiplomatEnroute() const
{
  CCountry* actor = GetActorCountry();
  return actor != nullptr && actor->HasDiplomatEnroute(m_Recipient);
}

void CDiplomaticAction::RefreshBoth() const
{
  if (CCountry* actor = GetActorCountry())
    actor->RefreshKnowledge();
  if (CCountry* recipient = GetRecipientCountry())
    recipient->RefreshKnowledge();
}

void CDiplomaticAction::AskRefresh()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state != nullptr && state->HasGameStarted() && state->GetGraphicsOwner() != nullptr)
    state->GetGraphicsOwner()->SetNeedsUpdate(256, 0);
}

CCountryTag CDiplomaticAction::LocalPlayer()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetPlayer() : CCountryTag();
}

CList<CMessageValue> CDiplomaticAction::StandardValues(CCountryTag const& tag)
{
  CCountry* country = tag.IsCountry() ? FindCountryOf(tag) : nullptr;
  return country != nullptr ? country->GetStandardMessageList() : CList<CMessageValue>();
}

CString CDiplomaticAction::Messenger()
{
  return CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_CHAN");
}

void CDiplomaticAction::Tell(char const* key, CList<CMessageValue> const& values, CCountryTag const& one,
                             CProvince const* province, CCountryTag const& two)
{
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  if (handler == nullptr)
    return;
  handler->DoMessage(CMessage(handler->GetMessageType(key), values, one, province, two), handler,
                     &CMessageHandler::ZoomToProvince);
}

CDiplomaticAction::EAudience CDiplomaticAction::LocalAudience() const
{
  CCountryTag const player = LocalPlayer();
  CCountry* actor = GetActorCountry();
  if (!player.IsCountry() || FindCountryOf(player) == nullptr || actor == nullptr || GetRecipientCountry() == nullptr)
    return AUDIENCE_NONE;
  // The two parties are recognised before the discovery test, so they count as audience whether or
  // not they know the actor's capital.
  if (player == m_Actor)
    return AUDIENCE_ACTOR;
  if (player == m_Recipient)
    return AUDIENCE_RECIPIENT;
  CProvince const* capital = actor->GetCapitalLocation();
  return capital != nullptr && capital->IsDiscoveredBy(player) ? AUDIENCE_OTHER : AUDIENCE_NONE;
}

void CDiplomaticAction::PlayOnce(char const* name)
{
  int const id = CSound::GetIdFromName(name, false);
  if (id < 0)
    return;
  CSound* sound = CSound::AccessInstance();
  // A sound already running is left alone, so several actions in quick succession do not start it
  // again on top of itself.
  if (!sound->IsPlaying(id))
    sound->Play(id);
}

// Makes the same three-way choice as LocalAudience, so the two should change together. If A acts
// towards B, A's machine uses actorKey with B's capital, B's machine uses recipientKey with A's
// capital, and C's machine uses otherKey with A's capital if C has discovered it.
void CDiplomaticAction::TellAudiences(char const* actorKey, char const* recipientKey, char const* otherKey,
                                      CList<CMessageValue> const& extra) const
{
  CCountryTag const player = LocalPlayer();
  CCountry* local = player.IsCountry() ? FindCountryOf(player) : nullptr;
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (local == nullptr || actor == nullptr || recipient == nullptr)
    return;
  char const* key = nullptr;
  CProvince const* province = nullptr;
  if (player == m_Actor)
  {
    key = actorKey;
    province = recipient->GetCapitalLocation();
  }
  else if (player == m_Recipient)
  {
    key = recipientKey;
    province = actor->GetCapitalLocation();
  }
  else
  {
    province = actor->GetCapitalLocation();
    // Only an outsider is turned away here. For the two parties a null capital is passed on and
    // the message is still sent.
    if (province == nullptr || !province->IsDiscoveredBy(player))
      return;
    key = otherKey;
  }
  CList<CMessageValue> values = local->GetStandardMessageList();
  values.Append(CMessageValue("ACTOR", actor->GetName()));
  values.Append(CMessageValue("RECIPIENT", recipient->GetName()));
  values.Append(CMessageValue("MESSENGER", Messenger()));
  for (CMessageValue const& value : extra)
    values.Append(value);
  // The tags go in as actor, then recipient, whoever is being told. Only the key, the province and
  // the standard values depend on the audience.
  Tell(key, values, m_Actor, province, m_Recipient);
}
