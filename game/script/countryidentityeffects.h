#pragma once
// Effects on what the scope's country is: its state religion, government, technology group,
// national ideas, primary and accepted cultures, capital, flags, timed modifiers and its seat
// among the empire's electors; and one that enables a religion for the rest of the game. Each
// value names a rule-database entry, looked up once when the line is read: a name the database
// does not hold leaves no entry (only modifiers log it) and the effect then changes nothing.
// Every setter is called with its history flag, so the change is also filed, dated today, in
// the country's history. "religion" acts on the scope's province when there is one.

#include "engine/foundation/string.h"
#include "game/script/effectleaves.h"

class CCulture;
class CGovernment;
class CIdea;
class CReligion;
class CSimpleRandom;
class CStaticModifier;
class CTechnologyGroup;

// "religion": a religion name, or `heretic`. Without a province in the scope the country's
// state religion changes; with one the province converts (see provinceattributeeffects.h).
class CReligionEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  CReligion* GetReligion() const { return m_pReligion; }
  bool IsHeretic() const { return m_bHeretic; }

private:
  CReligion* m_pReligion = nullptr;  // in the religion database; not owned
  bool m_bHeretic = false;
};

// The religion a heretic movement turns a province of `current` to: one draw from the generator
// picks among the enabled religions of current's group other than current, in the group's
// order. With none of those, current stays and nothing is drawn. The description of the effect
// calls this too, on the scope's generator reset as the execution's is.
CReligion* PickHereticReligion(CReligion* current, CSimpleRandom& random);

class CEnableReligionEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  CReligion* GetReligion() const { return m_pReligion; }

private:
  CReligion* m_pReligion = nullptr;  // not owned
};

class CGovernmentEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  CGovernment const* GetGovernment() const { return m_pGovernment; }

private:
  CGovernment const* m_pGovernment = nullptr;  // not owned
};

class CTechnologyGroupEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
  CTechnologyGroup const* GetGroup() const { return m_pGroup; }

private:
  CTechnologyGroup const* m_pGroup = nullptr;  // not owned
};

// "add_idea" fills the first free slot (nothing with none, or with the idea held); "remove_idea"
// empties the first slot holding it, without a history entry.
class CIdeaEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  CIdea const* GetIdea() const { return m_pIdea; }

protected:
  CIdea const* m_pIdea = nullptr;  // not owned
};
class CAddIdeaEffect : public CIdeaEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};
class CRemIdeaEffect : public CIdeaEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// A culture by name, or the `this` mark (which only the province culture effect honours).
class CCultureEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  CCulture* GetCulture() const { return m_pCulture; }

protected:
  CCulture* m_pCulture = nullptr;  // not owned
};
class CPrimaryCultureEffect : public CCultureEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};
// Appended without a test for a duplicate.
class CAddAcceptedCultureEffect : public CCultureEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};
// Removes the first entry only.
class CRemAcceptedCultureEffect : public CCultureEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// A province id; one outside the map (negative, or not below the province count) or 0 leaves the
// country without a capital.
class CCapitalEffect : public CIntEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// A flag that does not exist yet is created, set or cleared.
class CSetCountryFlagEffect : public CFlagEffect
{
public:
  void Execute(CEventScope& scope) override;
};
class CClrCountryFlagEffect : public CFlagEffect
{
public:
  void Execute(CEventScope& scope) override;
};

// The block { name = <static modifier> duration = <days> }; other keys are ignored. A name the
// database lacks logs "Unknown modifier-type '<name>'." and the effect adds nothing.
class CAddModifierEffect : public CEffect
{
public:
  void ReadMember(CReader& reader, int token) override;
  CStaticModifier const* GetModifier() const { return m_pModifier; }
  int GetDuration() const { return m_nDuration; }

protected:
  int m_nDuration = 0;
  CStaticModifier const* m_pModifier = nullptr;  // not owned
};

// A static modifier by name, logged as above when unknown; every timed modifier of it goes.
class CRemoveModifierEffect : public CEffect
{
public:
  void Assign(CToken const& token) override;
  CStaticModifier const* GetModifier() const { return m_pModifier; }

protected:
  CStaticModifier const* m_pModifier = nullptr;  // not owned
};

// Each execution appends one more timed modifier ending today plus the duration.
class CAddCountryModifierEffect : public CAddModifierEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};
class CRemoveCountryModifierEffect : public CRemoveModifierEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// yes appends the country to the electors (a second time when it already is one), no removes it.
class CElectorEffect : public CBoolEffect
{
public:
  void Execute(CEventScope& scope) override;
  CString GetDesc(CEventScope& scope) override;
};

// The static modifier of that name; null, with the "Unknown modifier-type" line, when unknown.
CStaticModifier const* FindEffectModifier(CString const& name);
