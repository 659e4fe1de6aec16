// The revolt risk alert over a window of its own, on the generated world (worldgen world)
// launched for its first country, which is given thirty provinces at risk: the tooltip lists
// the 21 highest, highest first, provinces of equal risk in the order of the controlled list,
// each in the colour of its risk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/map/province.h"
#include "game/screens/alertmanager.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/alertbar.h"

namespace
{
namespace fs = std::filesystem;
using A = CAlertManager;
constexpr int kAtRisk = 30, kLines = 21;

// The generated world in place of the sample data's copy.
struct SGeneratedWorld
{
  static char const* Name() { return "alertrevolt"; }
  static void Change(fs::path const& data)
  {
    fs::remove_all(data);
    std::string const command = std::string("'") + WORLDGEN_PATH + "' world '" + data.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static char const* Date() { return "1500.1.1"; }
  static char const* Player() { return "AAA"; }
};
using AlertRevolt = alertbar::TAlertBar<SGeneratedWorld>;

TEST_F(AlertRevolt, ThirtyProvincesAtRiskListTheTwentyOneHighestInTheirColours)
{
  CCountry& player = Player();
  CCurrentGameState& state = State();
  // Thirty provinces under the player's control, taken from the others as needed, of the
  // player's own people (a foreign one would put them at risk); none at risk.
  for (int id = 1; id < state.GetMaxNumberOfProvinces() && player.GetControlledProvinces().GetSize() < kAtRisk; ++id)
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->HasSettlement() &&
                                                     !(province->GetController() == player.GetTag()))
    {
      province->SetCulture(const_cast<CCulture*>(player.GetPrimaryCulture()), false);
      province->Conquer(player.GetTag(), Today(), false);
    }
  ASSERT_EQ(player.GetControlledProvinces().GetSize(), kAtRisk);

  // Risks in pairs, 0.1, 0.1, 0.4, 0.4, ... 4.3, 4.3, shuffled along the controlled list, so
  // that the list is not sorted already; a province whose modifiers alone put it at some risk
  // takes the next one not below that. Its base risk makes up what its modifiers leave.
  std::vector<CProvince*> controlled;
  for (auto it = player.GetControlledProvinces().GetHead(); it.IsValid(); ++it)
    controlled.push_back(state.GetProvince(*it));
  std::vector<int> pool;  // thousandths
  for (int i = 0; i < kAtRisk; ++i)
    pool.push_back(100 + 300 * ((i / 2 * 7) % (kAtRisk / 2)));
  std::vector<int> risks;
  for (CProvince* province : controlled)
  {
    province->SetBaseRevoltRisk(CFixedPoint(0), false);
    int const floor = province->GetRevoltRisk().GetRaw();
    auto const at = std::find_if(pool.begin(), pool.end(), [&](int risk) { return risk >= floor; });
    ASSERT_NE(at, pool.end()) << province->GetName().GetStdString() << " " << floor;
    risks.push_back(*at);
    pool.erase(at);
    province->SetBaseRevoltRisk(CFixedPoint::FromRaw(risks.back()) - province->GetPureRevoltRisk(), false);
    ASSERT_EQ(province->GetRevoltRisk().GetRaw(), risks.back()) << province->GetName().GetStdString();
  }

  m_pAlerts->Update();
  ASSERT_TRUE(m_pAlerts->IsShown(A::ALERT_REVOLTRISK_IN_PROVINCES));
  std::vector<int> order(kAtRisk);
  for (int i = 0; i < kAtRisk; ++i)
    order[size_t(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return risks[size_t(a)] > risks[size_t(b)]; });
  std::string lines;
  for (int k = 0; k < kLines; ++k)
  {
    int const risk = risks[size_t(order[size_t(k)])];
    char value[16];
    std::snprintf(value, sizeof value, "%.1f", risk / 1000.0);
    char const* colour = risk < 1000 ? "\xA7g" : risk < 4000 ? "\xA7Y" : "\xA7R";
    lines += controlled[size_t(order[size_t(k)])]->GetName().GetStdString() + ": +" + colour + value + "%\xA7W\n";
  }
  std::string const tooltip = m_pAlerts->GetAlert(A::ALERT_REVOLTRISK_IN_PROVINCES).tooltip.m_Delayed.GetStdString();
  EXPECT_NE(tooltip.find(lines), std::string::npos) << "expected:\n" << lines << "tooltip:\n" << tooltip;
  // The 22nd province is not listed.
  std::string const next = controlled[size_t(order[size_t(kLines)])]->GetName().GetStdString() + ": +";
  EXPECT_EQ(tooltip.find(next), std::string::npos) << next;
}
}  // namespace
