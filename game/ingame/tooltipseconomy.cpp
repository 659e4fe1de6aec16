// The overview and economy pages' read-outs and buttons that the chain answers itself:
// reputation, inflation, culture, the research boost, bank loans and war taxes. Each reads the
// player's country afresh.
#include "game/country/country.h"
#include "game/ingame/tooltips.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/modifier.h"
#include "game/rules/staticmodifier.h"

namespace tooltips
{
namespace
{
// Data a mod may lack is reported once per process: the tooltip asks again every frame.
void LogMissingOnce(bool& logged, char const* what)
{
  if (logged)
    return;
  logged = true;
  Log(__FILE__, __LINE__, LOG_ERROR) << what << std::endl;
}
}  // namespace

CString BadboyAndLimit(CCountry* player)
{
  if (player == nullptr)
    return CString();
  return Format("%.2f", player->GetBadboy().Get()) + CString("/") + Format("%.2f", player->GetBadboyLimit().Get());
}

CToolTip Reputation(CCountry* player)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  tooltip.m_Instant = BadboyAndLimit(player);
  // Both coloured parts stand even when a description is empty.
  CModifier const& global = player->GetGlobalModifier();
  tooltip.m_Delayed = Say("BADBOY_DRO_1") + Colour('Y') + global.GetDescriptionFor(MT_badboy, CFixedPoint(1)) +
                      Colour('W') + Say("BADBOY_DRO_2") + Colour('Y') +
                      global.GetDescriptionFor(MT_badboy_limit, CFixedPoint(1)) + Colour('W');
  return tooltip;
}

CToolTip ReputationLabel(CCountry* player)
{
  CToolTip tooltip;
  tooltip.m_Instant = BadboyAndLimit(player);
  return tooltip;
}

CToolTip Inflation(CCountry* player)
{
  CToolTip tooltip;
  if (player != nullptr)
    tooltip.m_Instant = player->GetInflationDescription();
  return tooltip;
}

CToolTip Culture(CCountry* player)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  CText primary = Text("PRIMARYCULTURE");
  CCulture const* culture = player->GetPrimaryCulture();
  if (culture != nullptr)
  {
    primary.Set(CString("CULTURE"), Text(culture->GetTag().GetCharPtr()));
    if (CCultureGroup const* group = culture->GetGroup())
      primary.Set(CString("GROUP"), Text(group->GetTag().GetCharPtr()));
    else
    {
      static bool logged = false;
      LogMissingOnce(logged, "The primary culture has no culture group: the culture tooltip leaves the group out.");
    }
  }
  else
  {
    static bool logged = false;
    LogMissingOnce(logged, "The player has no primary culture: the culture tooltip leaves it out.");
  }
  tooltip.m_Instant = Finish(primary);
  tooltip.m_Delayed = Say("SECONDARYCULTURE");
  // The accepted cultures by their keys, as the file names them.
  for (CCulture const* accepted : player->GetAcceptedCultures())
    if (accepted != nullptr)
      tooltip.m_Delayed += CString("\n ") + accepted->GetTag();
  return tooltip;
}

CToolTip Boost()
{
  // What a boost costs and gives is fixed, whatever the slider says.
  CText text = Text("BOOST_BUTTON");
  SetText(text, "COST", CString(200));
  SetText(text, "EFFECT", CString(100));
  CToolTip tooltip;
  tooltip.m_Instant = Finish(text);
  return tooltip;
}

CToolTip BankLoan(CCountry* player)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  CText text = Text("TAKE_BANK_LOAN");
  SetText(text, "AMOUNT", CString(player->GetLoanSize()));
  // The bank's limit, not what is left of it.
  SetText(text, "SUPPORT", CString(player->GetMaximumBankLoans()));
  tooltip.m_Instant = Finish(text) + CString("\n") + Say("INTEREST") + CString(": ") +
                      CString(player->GetBankLoanInterest()) + CString(" %");
  return tooltip;
}

char const* WarTaxKey(bool canTake, bool atWar, bool hasTaxes)
{
  if (canTake)
    return "WARTAX_TIP";
  if (atWar)
    return hasTaxes ? "WT_HAS_TAX" : nullptr;
  return "WT_NOT_AT_WAR";
}

CToolTip WarTaxes(CCountry* player)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  bool const canTake = player->CanTakeWartaxes();
  bool const atWar = player->IsAtWar();
  bool const hasTaxes = player->HasWartaxes();
  if (char const* key = WarTaxKey(canTake, atWar, hasTaxes))
    tooltip.m_Instant = Say(key);
  if (CStaticModifier const* taxes = CStaticModifierDataBase::AccessInstance()->GetRole(SM_war_taxes))
    tooltip.m_Delayed = taxes->GetFullDescription() + CString("\n");
  else
  {
    static bool logged = false;
    LogMissingOnce(logged, "No static modifier \"war_taxes\": the war tax tooltip leaves its effects out.");
  }
  CText months = Text("WARTAX_TIP_DELAYED");
  months.Set(CString("TIME"), CString(CDefines::AccessInstance()->GetValue(ECONOMY_WAR_TAX_MONTHS), 0));
  tooltip.m_Delayed += Finish(months);
  return tooltip;
}
}  // namespace tooltips
