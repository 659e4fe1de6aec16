#pragma once
// Scripted events: a small story that happens to a country (a "country_event" of an events
// file) or in a province ("province_event"), with a condition, a mean time to happen, a title
// and a description key, and options whose effects run when one is chosen. Events are rule
// data: read once by the event manager, registered under the id (41, id) so that commands and
// effects find them by number, never changed after reading and never saved.
//
// Keys of an event block: "id", "trigger" (a second block adds its conditions), "title" and
// "desc" (a second one replaces the first), "mean_time_to_happen", "option" (appended in file
// order; option 0 is the first), "is_triggered_only" (true only for yes). Other keys with a
// single value are passed over. Keys of an option block: "name", "ai_chance" (its "factor" is
// the computer opponent's weight), and every effect statement (game/script/effect.h).

#include "engine/foundation/array.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "game/rules/meantimetohappen.h"
#include "game/script/effect.h"
#include "game/script/trigger.h"

class CEventScope;

class CEventOption : public CPersistent
{
public:
  CEventOption() = default;
  CEventOption(CEventOption const&) = delete;
  CEventOption& operator=(CEventOption const&) = delete;

  void ReadMember(CReader& reader, int token) override;

  CString GetName() const { return m_Name; }
  CEffect const& GetEffects() const { return m_Effects; }
  // The option's effects in file order on the scope.
  void Execute(CEventScope& scope);
  // The complete description of the effects on the scope.
  CString GetDesc(CEventScope& scope);
  // The weight a computer opponent gives the option: the factor times its one-day chance, so the
  // factor alone without a period, whatever the modifiers say.
  float GetAIChance(CEventScope& scope) const;

private:
  CAIMTTHChance m_AIChance;
  CEffect m_Effects;
  CString m_Name;
};

class CEvent : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = 41;

  CEvent() = default;
  // Deletes the options.
  ~CEvent() override;

  void ReadMember(CReader& reader, int token) override;

  // The event's number ("id"); 0 until read.
  int GetNumber() const { return m_nNumber; }
  // The trigger holds in the scope; an event without conditions holds everywhere.
  bool IsValid(CEventScope& scope) const;
  // The chance, 0 to 1, that the event happens within the days in the scope (1 without a period).
  float GetChance(CEventScope& scope, int days) const;
  bool IsTriggeredOnly() const { return m_bTriggeredOnly; }
  CArray<CEventOption*> const& GetOptions() const { return m_Options; }
  CString GetTitle() const { return m_Title; }
  CString GetDesc() const { return m_Desc; }
  CAndTrigger const& GetTrigger() const { return m_Trigger; }
  CMeanTimeToHappen const& GetMeanTimeToHappen() const { return m_MeanTimeToHappen; }
  // Runs the option on the scope; an index outside the options does nothing.
  void Execute(CEventScope& scope, int option) const;
  // The description of that option's effects; empty for an index outside the options.
  CString GetEffectDescription(CEventScope& scope, int option) const;

private:
  CAndTrigger m_Trigger;
  CArray<CEventOption*> m_Options;  // owned
  CMeanTimeToHappen m_MeanTimeToHappen;
  CString m_Title;
  CString m_Desc;
  bool m_bTriggeredOnly = false;
  int m_nNumber = 0;
};
