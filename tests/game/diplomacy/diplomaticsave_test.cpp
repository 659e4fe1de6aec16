// The waiting diplomatic requests (the diplomacy block) and the countries' incoming actions in
// a saved game of the sample world: written, read back and written again byte for byte, and an
// answer still finds its request after the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/treatyactions.h"
#include "game/diplomacy/waractions.h"
#include "game/state/savegame.h"
#include "relationsworld.h"
#include "tools/headless/headlessgame.h"

namespace
{
// Runs each test against a headless game started on the project's data folder. Save and Load work
// on the single current game state, so they need that game to be alive.
class SavedRequests : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Taken before the game is built, so TearDown can put the working directory back whatever the
    // start does to it.
    m_Previous = std::filesystem::current_path();
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    // Kept instead of asserted, so the test body can stop with the game's own error text.
    m_bStarted = m_pGame->Start();
  }
  void TearDown() override
  {
    // The game is destroyed first, while the directory it ran in is still the current one.
    m_pGame.reset();
    std::filesystem::current_path(m_Previous);
  }

  static std::string Save()
  {
    CBlob blob;
    CSaveGame::WriteToBlob(CCurrentGameState::AccessInstance(), blob);
    return std::string(blob.GetData(), blob.GetSize());
  }

  static bool Load(std::string const& text)
  {
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    return CCurrentGameState::AccessInstance().Load(reader);
  }

  // Puts an action through its command, as validity is checked there before execution. A failed
  // assertion leaves only this helper; the calling test goes on.
  static void Send(CDiplomaticAction& action)
  {
    std::unique_ptr<CCommand> command(action.CreateCommand());
    ASSERT_TRUE(command->IsValid()) << action.GetToken();
    command->Execute();
  }

  std::filesystem::path m_Previous;
  std::unique_ptr<CHeadlessGame> m_pGame;
  bool m_bStarted = false;
};
} // namespace

TEST_F(SavedRequests, PendingAndIncomingActionsAreWrittenAgainByteForByte)
{
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  CQRVDate const today = CRelationsWorld::State().GetDate();
  CCountryTag const kel = CRelationsWorld::Tag("KEL");
  CCountryTag const tir = CRelationsWorld::Tag("TIR");
  CCountryTag const sol = CRelationsWorld::Tag("SOL");
  CCountryTag const oss = CRelationsWorld::Tag("OSS");
  CRelationsWorld::Country("KEL")->ChangeTreasury(CFixedPoint(150));  // the lender's means
  COfferLoan loan(kel, tir, 150, 4, 24, today);
  Send(loan);
  CSendWarningAction warning(sol, oss, today);
  Send(warning);
  CCallAllyAction call(oss, sol, kel, today);
  // Goes straight into SOL's list without a command; the list gets a clone because call is a local
  // object.
  CRelationsWorld::Country("SOL")->AddIncommingAction(call.Clone());
  // Only the loan waits for an answer; the warning that was sent adds no request.
  ASSERT_EQ(CRelationsWorld::Registry().GetPendingRequests().GetRequests().GetSize(), 1);

  std::string const first = Save();
  // The inner search starts at the request block, so the loan must follow it. A missing request
  // gives npos, and the outer search then fails as well.
  EXPECT_NE(first.find("offerloan={", first.find("request={")), std::string::npos);
  EXPECT_NE(first.find("warningaction={"), std::string::npos);
  EXPECT_NE(first.find("callaction={"), std::string::npos);
  // A request or incoming action whose block is a number is not read whole: the save is refused.
  for (char const* key : {"request", "offerloan", "warningaction", "callaction"})
  {
    std::string damaged = first;
    std::size_t const begin = damaged.find(std::string(key) + "={");
    ASSERT_NE(begin, std::string::npos) << key;
    std::size_t end = damaged.find('{', begin);
    // Finds the brace closing the block by depth: in request={offerloan={}} the depth runs 1, 2,
    // 1, 0, and the whole block becomes request=5.
    for (int depth = 0; end < damaged.size(); ++end)
      if ((depth += damaged[end] == '{' ? 1 : damaged[end] == '}' ? -1 : 0) == 0)
        break;
    damaged.replace(begin, end + 1 - begin, std::string(key) + "=5");
    EXPECT_FALSE(Load(damaged)) << key;
  }
  // The intact text must still load after the four refused ones.
  ASSERT_TRUE(Load(first));
  EXPECT_EQ(CRelationsWorld::Country("TIR")->GetIncommingActions().GetSize(), 1);
  EXPECT_EQ(Save(), first);

  // The loaded request still takes its answer, once.
  CDiplomaticAction* waiting = CRelationsWorld::Registry().GetPendingRequests().GetRequests().GetHeadData();
  std::unique_ptr<CDiplomaticAction> answer(waiting->Clone());
  answer->SetType(CDiplomaticAction::DECLINED);
  // The command gets its own clone, so answer stays usable for the second check, where the same
  // reply is no longer valid because its request is gone.
  CDiplomaticActionCommand command(answer->Clone());
  ASSERT_TRUE(command.IsValid());
  command.Execute();
  EXPECT_TRUE(CRelationsWorld::Registry().GetPendingRequests().GetRequests().IsEmpty());
  EXPECT_FALSE(CDiplomaticActionCommand(answer->Clone()).IsValid());
}
