#pragma once
// The empire of princes: member provinces, a college of electors and the emperor they choose.
// The game state holds exactly one. Countries whose capital is a member are its princes; the
// emperor's modifier grows with their number. The electors vote whenever the throne changes
// hands; a country that holds the emperor's capital and dominates the electors' capitals may
// dismantle the empire for good.
//
// The empire writes no block of its own: the game state saves the emperor, each country its
// elector flag, each province its membership. Membership exists once Clear has sized the flags.

#include <cstdint>
#include <vector>

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"
#include "game/rules/staticmodifier.h"

class CGameState;
class CProvince;

class CEmpire
{
public:
  explicit CEmpire(CGameState& state) : m_State(state) {}
  CEmpire(CEmpire const&) = delete;
  CEmpire& operator=(CEmpire const&) = delete;

  // One member flag per province id below the game state's province count, all 0; no
  // electors; no emperor. A new game, a cleared game and the provinces of a map all start here.
  void Clear();

  // Called by the province's own AddToEmpire and RemoveFromEmpire; ids outside the flags are
  // ignored.
  void AddMemberProvince(CProvince const* province);
  void RemoveMemberProvince(CProvince const* province);
  bool IsMember(int provinceId) const;
  int GetNumberOfMemberProvinces() const;

  CCountryTag const& GetEmperor() const { return m_Emperor; }
  // With record, files an emperor change in the new emperor's history at today's date,
  // unless the new emperor already reigns.
  void SetEmperor(CCountryTag const& tag, bool record);

  CList<CCountryTag> const& GetElectors() const { return m_Electors; }
  // By the tag's index.
  bool IsElector(CCountryTag const& tag) const;
  // Appends (no test for duplicates); with record, files an elector change for that country.
  void AddElector(CCountryTag const& tag, bool record);
  // Removes the first entry of the tag's index; with record, files the change.
  void RemoveElector(CCountryTag const& tag, bool record);

  // Countries that own land and whose capital is a member.
  int GetNumberOfPrinces() const;
  // "states_in_hre" times the princes; left as it was when the data has no such modifier.
  void SetPrincesModifier();
  CStaticModifier const& GetPrincesModifier() const { return m_PrincesModifier; }

  // The vote: the reigning emperor 0.5, every landed elector 100 for its preferred country
  // (single precision); the first highest score from index 0 wins, the null country when all
  // are equal.
  CCountryTag GetCurrentFavorite();
  // The favourite takes the throne (recorded when it owns land) and the player hears of it.
  void ElectNewEmperor();
  // No emperor, every elector removed and every member province leaves, all recorded.
  void PerformDismantle();

private:
  CGameState& m_State;
  std::vector<uint8_t> m_Members;  // by province id
  CList<CCountryTag> m_Electors;   // in order of appointment
  CCountryTag m_Emperor;           // "---" when none
  CStaticModifier m_PrincesModifier;
};
