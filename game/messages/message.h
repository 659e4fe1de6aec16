#pragma once
// A game message: what the simulation tells the player about something that happened. It holds
// its type, the named values its texts substitute, up to two countries, a province (without one
// given, the capital of the first set country, else of the second), a text and an object id.
// Messages are values: the handler and the message log keep copies of their own.
// CFunctionMessage also carries an owner and the owner's action, run when the player acts on the
// message.

#include <type_traits>

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/foundation/ref.h"
#include "engine/foundation/referenceobject.h"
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
  // A copy with another text argument.
  CMessage(CMessage const& other, CString const& text);
  virtual ~CMessage() = default;

  // A new copy of the same kind; the caller owns it.
  virtual CMessage* Clone() const { return new CMessage(*this); }
  // The owner's action; a plain message has none.
  virtual void DoMessageFunction() const {}
  // Whether the sender gave an action, and the action's answer when run: true keeps the
  // message's pop-up open, false closes it. Without an action, or once its owner is gone,
  // nothing runs and the answer is false.
  virtual bool HasAction() const { return false; }
  virtual bool RunAction() const { return false; }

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

class CCommand;
class CCountry;
class CMessageHandler;
class CQRVIdler;
class CWar;

// How a function message finds its owner again when the player acts on the message: never by a
// kept pointer, since a log line may outlive its owner. A registered object is held by its id;
// the other owners by what names them in the game (a country by tag, a province by id, a war by
// name, the handler and the idler as the ones of the moment). An owner that no longer resolves
// gives null, and the action is skipped.
template <class T, class Enable = void>
class CMessageOwner
{
  static_assert(std::is_base_of_v<CReferenceObject, T>, "a message owner is a registered object or has a handle");

public:
  explicit CMessageOwner(T* owner) : m_Ref(owner) {}
  T* Get() const { return m_Ref.GetID().IsNull() ? nullptr : m_Ref.GetPtr(); }

private:
  CRef<T> m_Ref;
};

template <>
class CMessageOwner<CMessageHandler>
{
public:
  explicit CMessageOwner(CMessageHandler*) {}
  CMessageHandler* Get() const;
};

template <>
class CMessageOwner<CCountry>
{
public:
  explicit CMessageOwner(CCountry* owner);
  CCountry* Get() const;

private:
  CCountryTag m_Tag;
};

template <>
class CMessageOwner<CProvince>
{
public:
  explicit CMessageOwner(CProvince* owner);
  CProvince* Get() const;

private:
  int m_nId = -1;
};

template <>
class CMessageOwner<CWar>
{
public:
  explicit CMessageOwner(CWar* owner);
  CWar* Get() const;

private:
  CString m_Name;
};

// The idler that shows the game now, or null.
CQRVIdler* GetCurrentMessageIdler();

// An idler owner is whichever idler of its class shows the game when the player acts.
template <class T>
class CMessageOwner<T, std::enable_if_t<std::is_base_of_v<CQRVIdler, T>>>
{
public:
  explicit CMessageOwner(T*) {}
  T* Get() const { return dynamic_cast<T*>(GetCurrentMessageIdler()); }
};

template <class T>
class CFunctionMessage : public CMessage
{
  // A command is gone once executed: its messages carry no action.
  static_assert(!std::is_base_of_v<CCommand, T>, "a command is never a message owner");

public:
  using Action = bool (T::*)(CMessage const&);

  // The message's members without its text argument.
  CFunctionMessage(T* owner, Action action, CMessage const& message)
    : CMessage(message, CString()), m_Owner(owner), m_Action(action)
  {
  }
  CFunctionMessage(T* owner, Action action, CMessageType const* type, CList<CMessageValue> const& values,
                   CCountryTag one, CProvince const* province, CCountryTag two, CID id)
    : CMessage(type, values, one, province, two, CString(), id), m_Owner(owner), m_Action(action)
  {
  }

  CMessage* Clone() const override { return new CFunctionMessage(*this); }
  // Runs the owner's action when the owner still exists; its answer is not used here.
  void DoMessageFunction() const override { RunAction(); }
  bool HasAction() const override { return m_Action != nullptr; }
  bool RunAction() const override
  {
    T* owner = m_Owner.Get();
    return owner != nullptr && m_Action != nullptr && (owner->*m_Action)(*this);
  }
  bool HasOwner() const { return m_Owner.Get() != nullptr; }

private:
  CMessageOwner<T> m_Owner;
  Action m_Action;
};
