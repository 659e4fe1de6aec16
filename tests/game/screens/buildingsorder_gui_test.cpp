// The buildings page over rules with eight ordinary buildings, eight manufactories and three
// fort levels, listed in that order: rows of four, four and the fort's button, and eight; the
// buttons' names and the building each position stands for.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/positiontype.h"
#include "game/app/launchgame.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/rules/building.h"
#include "game/screens/buildingsview.h"
#include "game/screens/provinceview.h"
#include "game/state/gamestate.h"
#include "game/worldmap/cityview.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using launchedwindow::SLaunchedWindow;
namespace fs = std::filesystem;

// One window serves the whole suite: its settings are made before Open, and the fixture closes it
// after the last test.
SLaunchedWindow gWin;

// The shipped buildings kept (the history names them), others added, each group in turn.
void WriteRules(fs::path const& data)
{
  // Opening the stream empties the copied file, so the shipped names must be written again below.
  // The order of writing decides the indices the test counts on: ordinary buildings 1 to 8,
  // manufactories 9 to 16, forts 17 to 19, with the null building at 0.
  std::ofstream out(data / "common" / "buildings.txt");
  for (char const* name : {"temple", "marketplace", "dockyard", "admiralty", "royal_court", "granary", "library", "bathhouse"})
    out << name << " = {\n\tcost = 100\n\ttime = 6\n}\n";
  out << "weavery = {\n\tcost = 600\n\ttime = 24\n\tonmap = yes\n\tmanufactory = { cloth wool }\n}\n";
  out << "mint = {\n\tcost = 800\n\ttime = 24\n\tonmap = yes\n\tmanufactory = { gold }\n}\n";
  // These six name no goods, only onmap = yes, yet the test expects them among the manufactories,
  // at 11 to 16.
  for (char const* name : {"pottery", "brewery", "tannery", "forge", "glassworks", "sawmill"})
    out << name << " = {\n\tcost = 300\n\ttime = 12\n\tonmap = yes\n}\n";
  out << "fortress = {\n\tcost = 200\n\ttime = 24\n\tfort_level = 1\n}\n";
  out << "citadel = {\n\tcost = 400\n\ttime = 36\n\tfort_level = 2\n}\n";
  out << "bastion = {\n\tcost = 800\n\ttime = 48\n\tfort_level = 3\n}\n";
}

class BuildingsOrder : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    gWin.width = 1024;
    gWin.height = 768;
    gWin.graphicalCultures = true;
    gWin.Open("buildingsorder", WriteRules,
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/messages.gfx", "interface/provinceview.gfx", "interface/cityview.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/messages.gui",
               "interface/provinceview.gui"});
    gWin.application->ResetGame(true);
  }
  static void TearDownTestSuite() { gWin.Close(); }
};

TEST_F(BuildingsOrder, RowsOfFourFourAndTheFortThenTheManufactories)
{
  CString error;
  ASSERT_TRUE(LaunchGame(*gWin.application, CQRVDate(CString("1500.1.1")),
                         CCountryDataBase::AccessInstance()->GetTag(CString("VAR")), 1, error))
      << error.GetStdString();
  CMultiplayerConfiguration configuration;
  auto idler = std::make_unique<CInGameIdler>(*gWin.graphics, *gWin.gui, *gWin.application, false, configuration);
  idler->RestoreDeviceObjects();
  {
    // The inner block destroys the views before the idler frees its device objects. The province
    // view is built from pointers to the idler and the city view, so it is declared last and goes
    // first.
    CCityView city(gWin.graphics);
    CProvinceView view(idler.get(), &city);
    auto& page = *dynamic_cast<CBuildBuildingsView*>(view.GetPage(2));
    ASSERT_EQ(CBuildingDataBase::AccessInstance()->GetSize(), 20) << "the null building and nineteen";
    // Eight ordinary buildings, eight manufactories and a single button for the three fort levels
    // make 17.
    ASSERT_EQ(page.GetButtons().size(), 17u);
    CFixedWindow* window = page.GetWindow();
    // Positions are read from the loaded interface definitions, so moving a row there does not
    // break the test.
    auto row = [](char const* name) {
      return dynamic_cast<CPositionType*>(gWin.gui->GetGuiType(CString(name)))->GetPosition();
    };
    CPoint<int> const step = row("buildingbutton_horizontal_offset");
    // The fort's button sits between the two groups but its building comes after both. So n = 7 is
    // building 8, n = 8 is building 17, and from n = 9 on the position and the index are equal, up
    // to 16.
    for (size_t n = 0; n < 17; ++n)
    {
      // Position n + 1: buildings 1 to 8, the fort at 9, manufactories 9 to 16 after it.
      int const index = n < 8 ? static_cast<int>(n) + 1 : n == 8 ? 17 : static_cast<int>(n);
      // Buttons are looked up by these exact names, the spelling "manifacture" included. The
      // number in a name is the building's index, not its place in the row: the third row starts
      // with 9.
      std::string const name = n < 8    ? "build_building_button_" + std::to_string(index)
                               : n == 8 ? std::string("build_building_button_fort")
                                        : "build_building_button_manifacture" + std::to_string(index);
      EXPECT_EQ(window->GetGuiObject(CString(name.c_str())), page.GetButtons()[n]) << name;
      EXPECT_EQ(page.BuildingAt(n), CBuildingDataBase::AccessInstance()->GetBuilding(index)) << name;
      // The frame is the building's index too, so the fort's button shows frame 17.
      EXPECT_EQ(page.GetButtons()[n]->GetFrame(), index) << name;
      CPoint<int> const start = row(n < 4 ? "buildingbutton_row_1" : n < 9 ? "buildingbutton_row_2" : "buildingbutton_row_3");
      // The column starts again at 0 in each row. The fort, n = 8, gets column 4 and so stands
      // fifth in the second row, four steps from its start; n = 9 opens the third row at column 0.
      int const column = static_cast<int>(n < 4 ? n : n < 9 ? n - 4 : n - 9);
      EXPECT_EQ(page.GetButtons()[n]->GetPosition(),
                CVector2<short>(static_cast<short>(start.x + column * step.x), static_cast<short>(start.y + column * step.y)))
          << name;
    }
  }
  idler->FreeDeviceObjects();
}
} // namespace
