#pragma once
// The orders that change a country's standing or the map's names. Each is checked again when
// it executes (tags and ids come from a peer) and runs on every machine:
//   createvassal           the overlord may release vassals and the landless vassal is among
//                          its possible vassals; its cores the overlord owns and controls, but
//                          the capital, become the vassal's (the overlord acts, key `to`)
//   create_succession_war  a contested country ruled by a regent, and two landed claimants not
//                          at war: the first declares on the second and the contested country
//                          joins the attack (the contested country acts)
//   discovercommand        a province inside the world that the country has not discovered and
//                          that is some country's capital
//   change_province_name   a province inside the world takes the name (its owner acts)

#include "engine/foundation/string.h"
#include "game/state/countryorders.h"

class CProvince;

class CCreateVassalCommand : public CPlayerOrder
{
public:
  explicit CCreateVassalCommand(CCountryTag const& vassal = CCountryTag(), CCountryTag const& overlord = CCountryTag());
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  CCountryTag GetActingCountry() const override { return m_Overlord; }

private:
  CCountryTag m_Vassal;
  CCountryTag m_Overlord;
};

class CCreateSuccessionWarCommand : public CPlayerOrder
{
public:
  explicit CCreateSuccessionWarCommand(CCountryTag const& target = CCountryTag(), CCountryTag const& first = CCountryTag(),
                                       CCountryTag const& second = CCountryTag());
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  CCountryTag GetActingCountry() const override { return m_Target; }

private:
  CCountryTag m_Target;
  CCountryTag m_First;
  CCountryTag m_Second;
};

class CDiscoverCommand : public CCountryOrder
{
public:
  explicit CDiscoverCommand(CCountryTag const& country = CCountryTag(), int province = -1);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  // The host tells a request's recipient where its sender's capital lies, whichever machine
  // plays the recipient.
  ESenderRule GetSenderRule() const override { return FROM_COUNTRY_PLAYER_OR_HOST; }
  int GetProvinceId() const { return m_nProvince; }

private:
  int m_nProvince;
};

class CChangeProvinceNameCommand : public CPlayerOrder
{
public:
  explicit CChangeProvinceNameCommand(CString const& name = CString(), CProvince const* province = nullptr);
  // A name saves and travels whole: 1 to 64 bytes, no quote, no brace, no control character
  // (the save files quote strings without escapes).
  static bool IsAcceptableName(CString const& name);
  static constexpr int MAX_NAME_BYTES = 64;
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  CCountryTag GetActingCountry() const override;

private:
  CString m_Name;
  int m_nProvince;
};

// Registers the prototypes: the vassal, the succession war and the discovery (beside the
// controllers), the renaming (after the capital's move).
void AddStatecraftOrderPrototypes();
void AddProvinceNamePrototype();
