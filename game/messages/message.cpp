/*
 * Builds and copies messages, renders their log line and finds the owners of message actions
 * again. A country, province or war is reduced to a tag, id or name when wrapped, and Get looks
 * that key up in the game state of the moment, so its answer can change between calls.
 */
#include "game/messages/message.h"

#include "engine/foundation/text.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/messages/messagetype.h"
#include "game/state/gamestate.h"

CMessage::CMessage(CMessageType const* type, CList<CMessageValue> const& values, CCountryTag one,
                   CProvince const* province, CCountryTag two, CString const& text, CID id, CBattleResult* battle)
    : m_pType(type != nullptr ? type : CNullMessageType::GetType()), m_Values(values), m_TagOne(one),
      m_pProvince(province), m_TagTwo(two), m_Text(text), m_ID(id), m_pBattleResult(battle)
{
  // The first set tag decides alone: if its country has no capital, the province stays null and
  // the second tag is not tried.
  if (m_pProvince == nullptr)
    m_pProvince = IsSetTag(one) ? GetCapitalOf(one) : IsSetTag(two) ? GetCapitalOf(two) : nullptr;
}

// A copy starts with the second-button choice at false.
CMessage::CMessage(CMessage const& other)
    : m_pType(other.m_pType), m_Values(other.m_Values), m_TagOne(other.m_TagOne), m_pProvince(other.m_pProvince),
      m_TagTwo(other.m_TagTwo), m_Text(other.m_Text), m_ID(other.m_ID), m_pBattleResult(other.m_pBattleResult)
{
}

CMessage::CMessage(CMessage const& other, CString const& text) : CMessage(other)
{
  m_Text = text;
}

bool CMessage::IsSetTag(CCountryTag const& tag)
{
  return tag.IsCountry();
}

CProvince const* CMessage::GetCapitalOf(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CCountry const* country = state != nullptr ? state->GetCountryAt(tag.GetIndex()) : nullptr;
  return country != nullptr ? country->GetCapitalLocation() : nullptr;
}

CString CMessage::GetLogText() const
{
  CText text = CCreateText(__FILE__, __LINE__)(m_pType->GetName() + "_LOG");
  for (CMessageValue const& value : m_Values)
    text.Set(value.GetName(), CCreateText(__FILE__, __LINE__)(value.GetValue()));
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CString const date = state != nullptr ? state->GetDate().GetLongQRVString() : CString();
  // Without a game state the date is empty and the line starts with the blank.
  return date + " " + FinishText(text);
}

CMessageHandler* CMessageOwner<CMessageHandler>::Get() const
{
  return CMessageHandler::GetInstance();
}

CMessageOwner<CCountry>::CMessageOwner(CCountry* owner) : m_Tag(owner != nullptr ? owner->GetTag() : CCountryTag()) {}

CCountry* CMessageOwner<CCountry>::Get() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && m_Tag.GetIndex() != 0 ? state->GetCountry(m_Tag) : nullptr;
}

// A null owner is kept as -1, which Get turns down before asking the state.
CMessageOwner<CProvince>::CMessageOwner(CProvince* owner) : m_nId(owner != nullptr ? owner->GetID() : -1) {}

CProvince* CMessageOwner<CProvince>::Get() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && m_nId >= 0 ? state->GetProvince(m_nId) : nullptr;
}

CMessageOwner<CWar>::CMessageOwner(CWar* owner) : m_Name(owner != nullptr ? owner->GetName() : CString()) {}

CWar* CMessageOwner<CWar>::Get() const
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // An empty name, which is also what a null owner leaves, matches no war.
  if (state == nullptr || m_Name.IsEmpty())
    return nullptr;
  // Current wars come first, so a running war wins over an ended one of the same name, yet an
  // ended war is still found.
  for (CList<CWar*> const* wars : {&state->GetCurrentWars(), &state->GetPreviousWars()})
    for (CWar* war : *wars)
      if (war->GetName() == m_Name)
        return war;
  return nullptr;
}

CQRVIdler* GetCurrentMessageIdler()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetGraphicsOwner() : nullptr;
}
