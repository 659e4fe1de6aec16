#pragma once
// Domestic policies. Every country sets its course on a number of sliders, each a whole-number
// position from -5 to +5. The sliders are defined once, in "policies.txt": a definition carries
// a general modifier that scales with the position and two that apply only on one side, the
// left one (key `left_specific`) at negative positions and the right one (`right_specific`) at
// positive positions, each scaled by the distance from the middle. At position 0 a slider
// contributes nothing.
//
// The definitions are numbered from 0 in file order; there is no null entry in the database.
// The null policy "nopolicy" (index 0, not valid) stands for "no policy" where a rule names
// one, such as a government that limits no slider; it lives for the process.
//
// CPolicy is one country's slider: a modifier set whose values always equal those computed
// from its definition and its position (SetPosition recomputes them).

#include "engine/foundation/persistent.h"
#include "game/rules/modifier.h"
#include "game/rules/ruledatabase.h"

class CPolicyDefinition : public CPersistent
{
public:
  // Registers the name as a keyword.
  CPolicyDefinition(CString const& name, int index);
  ~CPolicyDefinition() override;

  // left_specific and right_specific are modifier blocks; every other key is a value of the
  // general modifier.
  void ReadMember(CReader& reader, int token) override;

  // The localisation text of the name; of the name followed by "_left" and "_right".
  virtual CString GetName() const;
  virtual CString GetLeftName() const;
  virtual CString GetRightName() const;
  virtual bool IsValid() const { return true; }

  CString GetKey() const { return m_Name; }
  CString const& GetTag() const { return m_Name; }
  int GetIndex() const { return m_nIndex; }
  // The keyword id of the name: a country saves its position under it.
  int GetToken() const { return m_nToken; }
  CModifier const& GetLeftSpecific() const { return m_Left; }
  CModifier const& GetGeneral() const { return m_General; }
  CModifier const& GetRightSpecific() const { return m_Right; }

private:
  int m_nToken;
  int m_nIndex;      // position in the file, from 0
  CString m_Name;
  CModifier m_Left;     // applies at negative positions, scaled by -position
  CModifier m_General;  // applies at every position, scaled by the position
  CModifier m_Right;    // applies at positive positions, scaled by the position
};

class CNullPolicy : public CPolicyDefinition
{
public:
  bool IsValid() const override { return false; }
  // "nopolicy", index 0; made on first use, lives for the process, never in the database.
  static CNullPolicy* GetNullPolicy();

private:
  CNullPolicy();
  static CNullPolicy* _pNullPolicy;
};

class CPolicyDataBase : public CRuleDataBaseInstance<CPolicyDataBase>
{
public:
  // Takes the policy names out of the condition keys.
  ~CPolicyDataBase();
  // Reads the whole file and logs one line per definition.
  void InitFromFile(CReader* reader);

  // The definition at an index from 0 to GetSize() - 1.
  CPolicyDefinition* GetPolicy(int index) const { return m_Table.Get(index); }
  // The same for an index read from outside: null outside the table.
  CPolicyDefinition* GetPolicyChecked(int index) const { return m_Table.GetChecked(index); }
  // The definition of that name (the later of two), or null.
  CPolicyDefinition* GetPolicy(CString const& name) const { return m_Table.Find(name); }
  int GetSize() const { return m_Table.GetSize(); }
  CArray<CPolicyDefinition*> const& GetPolicies() const { return m_Table.GetArray(); }

private:
  CRuleTable<CPolicyDefinition> m_Table;
};

class CPolicy : public CModifier
{
public:
  // A slider of the definition (the null policy when none is given) at the position.
  CPolicy(CPolicyDefinition const* definition, int position);

  // Clamps the position to -5..+5 and recomputes the slider's values from its definition.
  void SetPosition(int position);
  int GetPosition() const { return m_nPosition; }
  CPolicyDefinition const* GetPolicyDefinition() const { return m_pDefinition; }
  // The definition's name.
  CString GetName() const override;

  static constexpr int MIN_POSITION = -5;
  static constexpr int MAX_POSITION = 5;

private:
  CPolicyDefinition const* m_pDefinition;  // not owned; never null
  int m_nPosition;                         // -5..+5
};
