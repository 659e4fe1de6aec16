#pragma once
// The spy minister of a computer country: every 7 to 13 days, with a spy in stock, it scores
// every affordable spy action in every province of the countries it has reason to hurt (its
// enemies, the countries the king prepares war on, hated or lawless neighbours; only those
// it fights while at war) and sends the best one, paid from the king's spendable money. The
// score is the province's base tax, a draw whose range widens with the target's badboy and
// our dislike of it, and the action's chance of success.

#include "game/ai/aiplan.h"

class CAIKing;
class CCountry;
class CProvince;
class CSpyAction;

class CAISpyMinister : public CAIMinister
{
public:
  using CAIMinister::CAIMinister;
  CString GetName() const override { return CString("Spy Minister"); }
  // The first tick after a day.
  void Start() override;
  void Finish() override { CAIAgent::Finish(); }
  void NotifyTick() override;

  // Whether the country is one we would spy on now.
  bool IsTarget(CCountryTag const& tag) const;
  // The range of the draw in a target's score: 5 x its badboy less our opinion of it, + 100;
  // at least 1.
  int GetNoise(CCountryTag const& tag) const;
  // The best action and province of this tick (both null when none), drawing as the tick does.
  void ChooseAction(CSpyAction*& action, CProvince*& province, float& score);

private:
  // IsTarget with our country and king looked up once for all the tags of a tick.
  bool IsTargetOf(CCountry& us, CAIKing& king, CCountryTag const& tag) const;
};
