#pragma once
// The foreign minister of a computer country conducts its diplomacy. Every 10 to 24 days it
// looks at every country it knows: at peace it weighs each as a war target (keeping the most
// attractive one, which the king then prepares a war on) and prices the friendly proposals it
// could make; at war it prices peace offers, access requests and the end of trade with the
// enemy. Once the garrison is ready for the king's first war target it declares that war;
// otherwise it sends the best proposal it found when its value is above 50.
//
// Proposals are diplomatic actions owned by the minister: each one made is kept only while it
// is the best of the tick, and the best is destroyed once it was (or was not) posted, so no
// action outlives the tick. Every draw comes from the opponent's own generator.

#include <memory>
#include <vector>

#include "engine/foundation/array.h"
#include "game/ai/aiplan.h"
#include "game/country/countrytag.h"
#include "game/diplomacy/peaceoffer.h"

class CAreaCostCallback;
class CCountry;
class CDiplomaticAction;
class CDiplomacyStatus;
class COwnerArea;
class CProvince;
class CWar;

class CAIForeignMinister : public CAIMinister
{
public:
  // The value above which the best proposal is sent.
  static constexpr float SEND_VALUE = 50.0f;

  // One 0 per country of the database in both arrays; no war target.
  explicit CAIForeignMinister(CAIKing& king);
  ~CAIForeignMinister() override;
  CString GetName() const override { return CString("Foreign Minister"); }
  // The first tick in 1 to 3 days.
  void Start() override;
  void NotifyTick() override;

  // Re-ticks in 10 to 24 days.
  void SetNextTick();
  // -1 when a war on the country is out of the question, else the desire for it: the desire
  // below plus a draw of 0 to that desire, less 5 a point of diplomatic distance above 50 for
  // a country that does not border us. With `failed`, the first condition that failed is named
  // there (untouched when none did).
  float EvaluateWar(CCountryTag const& tag, char const** failed = nullptr);
  // The desire before the draw and the distance: -1 when a war is out of the question.
  float GetWarDesire(CCountryTag const& tag, char const** failed = nullptr);
  // Whether one of the desire's conditions that read little (no country, war exhaustion, no
  // ports, mostly occupied, not a colonial war, a revolution target elsewhere) fails: then the
  // desire is -1 whatever the rest says, and EvaluateWar asks no more when no reason is wanted.
  bool WarRuledOutCheaply(CCountryTag const& tag);
  // Our military power (doubled at the most aggressive setting) with that of our allies free
  // to fight, over the country's with its overlord's, allies' and guarantors' (at least 0.01).
  float GetStrengthRatio(CCountryTag const& tag);

  // The peace score of our last offer to the country (0 for none or a white peace).
  int GetDesiredPeaceLevel(CCountryTag const& tag) const;
  void SetLastPeaceOffer(CCountryTag const& tag, int value);
  int GetLastPeaceOffer(CCountryTag const& tag) const;
  CCountryTag const& GetWarTarget() const { return m_WarTarget; }
  float GetWarTargetValue() const { return m_fWarTargetValue; }
  void SetWarTarget(CCountryTag const& tag, float value);

  // --- the proposals of a tick (public for the tests and tools)
  // The action becomes the best proposal when its value beats the best one (equal values keep
  // the earlier); otherwise it is destroyed at once.
  void Propose(CDiplomaticAction* action, float value);
  // Propose for an action weighed in place: a copy is made only when it becomes the best.
  void ProposeCopy(CDiplomaticAction const& action, float value);
  CDiplomaticAction* GetBestProposal() const { return m_pBest.get(); }
  // Whether a proposal of that value would become the best one.
  bool CouldBeat(float value) const { return m_pBest == nullptr || value > m_fBestValue; }
  float GetBestValue() const { return m_fBestValue; }
  void ClearBestProposal();
  // 0 for a computer country; else 10 points for each month under 24 since our last diplomat
  // to it.
  int GetSpamPenalty(CCountryTag const& tag) const;
  // The share of the country's provinces controlled by others, in percent, rounded to the
  // nearest (halves to even); 0 without provinces.
  static int PercOccupied(CCountry& country);
  // The countries whose land our armies must cross and that grant us no access.
  void CheckAccessNeeded(CCountryList& list);
  CCountryList const& GetAccessNeeded() const { return m_AccessNeeded; }
  // The tick's own list rebuilt.
  void RebuildAccessNeeded();
  void GetBestPeaceProposal();
  // At war: peace offers, the ending of trade with the enemy and embargoes; access through a
  // third country only in a tick that offers no peace, since each tick spends one diplomat
  // and a war that is never offered peace never ends.
  void GetBestWarProposal();
  void ConsiderPeace(CCountryTag const& enemy);
  // The flag changes nothing.
  void DemandPeace(CCountryTag const& enemy, bool flag = false);
  void SueForPeace(CCountryTag const& enemy, bool flag = false);
  void OfferWhitePeace(CCountryTag const& enemy);
  // The country is weighed as our war target (part of the peace-time proposals).
  void ConsiderWarTarget(CCountryTag const& tag);
  // A war value above 20 and more than 40 above the current target's makes the country the
  // target; a value below 0 ends the king's preparation against it.
  void ChooseWarTarget(CCountryTag const& tag, float value);
  // The terms we give (score below 0) or demand, priced against the war score.
  CPeaceOffer SurrenderTerms(CCountryTag const& enemy, int score);
  CPeaceOffer DemandTerms(CCountryTag const& enemy, int score);

private:
  CCountry* Us() const;
  // The country's military power (0 without a ruler); during the walk of the peace-time
  // proposals, read once a country, since nothing changes the state while they are priced.
  float PowerOf(CCountry& country);
  CDiplomacyStatus* RelationWith(CCountryTag const& tag) const;
  // Our war with the country, or null.
  CWar* WarWith(CCountryTag const& tag) const;
  // The offer sent in a peace request to the enemy; the enemy's desired level becomes its score.
  void ProposePeace(CCountryTag const& enemy, CPeaceOffer& offer, bool white);
  // The terms priced against our war's score with the enemy, proposed.
  void ProposeTerms(CCountryTag const& enemy, bool demanding);
  // The list found anew, with `listed` marking its countries by index.
  void FindAccessNeeds(CCountryList& list, std::vector<bool>& listed);
  // The access needs along the paths from `from` to each of our portless areas but `from`,
  // each country added once (`listed` marks the list's countries by index).
  void AddAccessNeeds(COwnerArea* from, CAreaCostCallback& cost, CCountryList& list, std::vector<bool>& listed);
  // Whether the tick's list holds the country.
  bool NeedsAccessThrough(CCountryTag const& tag) const;

  CArray<int> m_DesiredPeaceLevel;  // by country index
  CArray<int> m_LastPeaceOffer;     // by country index
  std::unique_ptr<CDiplomaticAction> m_pBest;
  float m_fBestValue = 0.0f;
  CCountryTag m_WarTarget;  // "---" when none
  float m_fWarTargetValue = 0.0f;
  CCountryList m_AccessNeeded;
  // m_AccessNeeded's countries by index: the walks of every country ask for each.
  std::vector<bool> m_AccessNeededMarks;
  bool m_bPeaceOffered = false;  // a peace request was proposed in this war-time tick
  // The powers read in the walk of the peace-time proposals, by country index; empty outside it.
  std::vector<float> m_WalkPowers;
  std::vector<bool> m_WalkPowerRead;
};
