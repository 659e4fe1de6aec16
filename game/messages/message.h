#pragma once
// A game message: what the simulation tells the player about something that happened. It holds
// its type, the named values its texts substitute, up to two countries, a province (without one
// given, the capital of the first set country, else of the second), a text and an object id.
// Messages are values: the handler and the message log keep copies of their own.
// CFunctionMessage also carries an owner and the owner's action, run when the player acts on the
// message.

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/country/messagevalue.h"

class CBattleResult;
class CMessageType;
class CProvince;

class CMessage
{
public:
  CMessage(CMessageType const* type, CList<CMessageValue> const& values, CCountryTag one, CProvince const* province,
           CCountryTag two, CString const& text = CString(), CID id = CID(), CBattleResult* battle = nullptr);
  CMessage(CMessage const& other);
  CMessage& operator=(CMessage const&) = delete;
  virtual ~CMessage() = default;

  // A new copy of the same kind; the caller owns it.
  virtual CMessage* Clone() const { return new CMessage(*this); }
  // The owner's action; a plain message has none.
  virtual void DoMessageFunction() const {}

  // The long date, a blank and the text of the type's name + "_LOG" with the values set.
  CString GetLogText() const;

  CMessageType const* GetType() const { return m_pType; }
  CList<CMessageValue> const& GetValues() const { return m_Values; }
  CCountryTag GetTagOne() const { return m_TagOne; }
  CCountryTag GetTagTwo() const { return m_TagTwo; }
  CProvince const* GetProvince() const { return m_pProvince; }
  CString const& GetText() const { return m_Text; }
  CID const& GetID() const { return m_ID; }
  CBattleResult* GetBattleResult() const { return m_pBattleResult; }
  bool GetDoSecondButtonAction() const { return m_bSecondButton; }
  void SetDoSecondButtonAction(bool second) { m_bSecondButton = second; }

  // A tag counts as set when its index is not 0 and it is not "XXX".
  static bool IsSetTag(CCountryTag const& tag);
  // The capital province of the tag's country; null when none.
  static CProvince const* GetCapitalOf(CCountryTag const& tag);

private:
  CMessageType const* m_pType;  // never null: the null type for an unknown name
  CList<CMessageValue> m_Values;
  CCountryTag m_TagOne;
  CProvince const* m_pProvince;  // not owned
  CCountryTag m_TagTwo;
  CString m_Text;
  CID m_ID;
  CBattleResult* m_pBattleResult;  // not owned
  bool m_bSecondButton = false;
};

template <class T>
class CFunctionMessage : public CMessage
{
public:
  using Action = bool (T::*)(CMessage const&);

  CFunctionMessage(T* owner, Action action, CMessage const& message) : CMessage(message), m_pOwner(owner), m_Action(action) {}

  CMessage* Clone() const override { return new CFunctionMessage(*this); }
  void DoMessageFunction() const override
  {
    if (m_pOwner != nullptr && m_Action != nullptr)
      (m_pOwner->*m_Action)(*this);
  }

private:
  T* m_pOwner;  // not owned
  Action m_Action;
};
