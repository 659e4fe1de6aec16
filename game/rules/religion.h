#pragma once
// Religions and their groups, read from "religion.txt": a list of group blocks, each a list
// of religion blocks. A religion carries two modifier sets (one every province of the
// religion adds, one every country of that state religion adds), a map colour, the religions
// a country of it may convert to, a date from which it exists, and the papacy and annex
// flags; in play it also keeps whether it is enabled, its defender of the faith and its
// number of believing provinces.
//
// The database follows the rule database frame (game/rules/ruledatabase.h) with two levels:
// religions are numbered from 1 in file order across the groups, the null religion
// "noreligion" is index 0 in the null group "none", and both live for the process.
// Conversions may name religions defined later: they are resolved after the whole file.

#include <memory>

#include "engine/foundation/array.h"
#include "engine/foundation/color.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/rules/ruledatabase.h"
#include "game/rules/staticmodifier.h"
#include "game/state/qrvdate.h"

class CReligionGroup;

class CReligion : public CPersistent
{
public:
  // Looks up the display name and registers the name as a keyword.
  CReligion(CReligionGroup* group, int index, CString const& name);
  CReligion(CReligion const&) = delete;
  CReligion& operator=(CReligion const&) = delete;
  ~CReligion() override;

  // `color`, `allowed_conversion`, `province`, `country`, `date`, `papacy`, `annex`; other
  // keys are passed over, a block value whole.
  void ReadMember(CReader& reader, int token) override;
  virtual bool IsValid() const { return true; }

  // The pending names of `allowed_conversion` turned into religions (not itself, not unknown).
  void PostReadConvertList();

  CString const& GetKey() const { return m_Name; }
  CString GetName() const { return m_DisplayName; }
  int GetIndex() const { return m_nIndex; }
  int GetKeyword() const { return m_nKeyword; }
  CReligionGroup* GetGroup() const { return m_pGroup; }
  CStaticModifier const& GetLocalModifier() const { return m_ProvinceModifier; }
  CStaticModifier const& GetGlobalModifier() const { return m_CountryModifier; }
  CColor GetMapColor() const { return m_Color; }
  CList<CReligion*> const& GetConversionList() const { return m_Conversions; }
  CQRVDate GetHistoricalDate() const { return m_Date; }
  // The date's year is above 0: true for the default date 1.1.1 too.
  bool IsHistoricallyRestricted() const;
  bool IsEnabled() const { return m_bEnabled; }
  void Enable() { m_bEnabled = true; }
  void Disable() { m_bEnabled = false; }
  bool CanPlayWithPapacy() const { return m_bPapacy; }
  bool CanBeAnnexed() const { return m_bAnnex; }
  void SetDefender(CCountryTag const& tag) { m_Defender = tag; }
  CCountryTag const& GetDefender() const { return m_Defender; }
  bool HasDefender() const { return m_Defender.IsCountry(); }
  void SetAmount(int amount) { m_nBelievers = amount; }
  int GetAmount() const { return m_nBelievers; }
  // 0.2 when either religion may be annexed, else 1.
  CFixedPoint GetBadboyFactor(CReligion const* other) const;
  // The worth of the religion to a country, for the computer opponents weighing a change of
  // state religion: the country modifier's worth for it, scaled by the share of its provinces
  // of this religion, raised by its cardinals for a papal religion and doubled when its capital
  // follows it. Fixed point; nothing drawn or changed.
  virtual CFixedPoint GetQualityFor(CCountryTag const& country) const;
  // The same from its parts (a country without provinces has the share -0.001).
  CFixedPoint CombineQuality(CFixedPoint modifierQuality, int provincesOfThis, int ownedProvinces, int cardinals,
                             bool capitalOfThis) const;

private:
  CList<CReligion*> m_Conversions;     // resolved after the file; not owned
  CList<CString> m_PendingConversions; // names read, until resolved
  int m_nIndex;
  int m_nBelievers;
  CString m_Name;
  CString m_DisplayName;
  int m_nKeyword;
  CReligionGroup* m_pGroup;            // not owned
  CCountryTag m_Defender;
  CColor m_Color;
  CQRVDate m_Date;
  bool m_bEnabled;
  bool m_bPapacy;
  bool m_bAnnex;
  CStaticModifier m_ProvinceModifier;
  CStaticModifier m_CountryModifier;
};

class CReligionGroup
{
public:
  CReligionGroup(CString const& name, int index);
  virtual ~CReligionGroup() = default;

  CList<CReligion*>& GetReligions() { return m_Religions; }
  CList<CReligion*> const& GetReligions() const { return m_Religions; }
  CString const& GetKey() const { return m_Name; }
  // Empty for the group "none".
  CString GetName() const { return m_DisplayName; }
  int GetIndex() const { return m_nIndex; }

private:
  CList<CReligion*> m_Religions;  // file order; not owned
  CString m_Name;
  CString m_DisplayName;
  int m_nIndex;                   // position in the group array; -1 for the null group
};

class CNullReligionGroup : public CReligionGroup
{
public:
  CNullReligionGroup() : CReligionGroup("none", -1) {}
  // Lives for the process.
  static CNullReligionGroup* GetNullReligionGroup();
};

class CNullReligion : public CReligion
{
public:
  CNullReligion();
  ~CNullReligion() override;
  bool IsValid() const override { return false; }
  // "noreligion", index 0, in the null group; made on first use, lives for the process.
  static CNullReligion* GetNullReligion();

private:
  static std::unique_ptr<CNullReligion> _pNullReligion;
};

class CReligionDataBase : public CRuleDataBaseInstance<CReligionDataBase>
{
public:
  CReligionDataBase();
  ~CReligionDataBase();

  // Reads the file; the number of groups, the null group included.
  int InitFromFile(CReader* reader);

  CReligion* GetReligion(CString const& name) const { return m_Religions.Find(name); }
  // By index; the caller keeps it below GetNumberOfReligions().
  CReligion* GetReligion(int index) const { return m_Religions.Get(index); }
  // The same for an index from a file or a peer: null outside.
  CReligion* GetReligionChecked(int index) const { return m_Religions.GetChecked(index); }
  // The first group of that name, or null.
  CReligionGroup* GetGroup(CString const& name) const;
  int GetNumberOfReligions() const { return m_Religions.GetSize(); }
  CArray<CReligion*> const& GetReligions() const { return m_Religions.GetArray(); }
  CArray<CReligionGroup*> const& GetGroups() const { return m_Groups; }
  CList<CString> const& GetNames() const { return m_Names; }

private:
  void DeleteGroups();

  CRuleTable<CReligion> m_Religions;   // the null religion first
  CArray<CReligionGroup*> m_Groups;    // the null group first; owned but the null group
  CList<CString> m_Names;              // file order
};
