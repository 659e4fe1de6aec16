// Options and choices: the single-choice rule, the order of the selection, who is told what,
// the refused switch to single choice and options taken out of a choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/option.h"

namespace
{
using Lines = std::vector<std::string>;

// An option with a name whose notices go to a journal.
class CNamed : public COption, public COptionObserver
{
public:
  // The option observes itself. It detaches in its own destructor, while both of its bases still
  // exist.
  CNamed(std::string name, Lines& journal) : m_Name(std::move(name)), m_Journal(journal) { COption::Attach(this); }
  ~CNamed() override { COption::Detach(this); }
  void OnSelected(COption*) override { m_Journal.push_back(m_Name + " selected"); }
  void OnDeSelected(COption*) override { m_Journal.push_back(m_Name + " deselected"); }
  std::string const& Name() const { return m_Name; }

private:
  std::string m_Name;
  Lines& m_Journal;
};

class CChanges : public CChoiceObserver<CNamed>
{
public:
  void OnChange(TChoice<CNamed>*) override { ++count; }
  int count = 0;
};

class Choices : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The order of these adds is the list order that the selection follows.
    for (CNamed* option : {&a, &b, &c})
      choice.Add(option, false);
    // Attached after the adds, so the count holds only what a test does.
    choice.Attach(&changes);
  }
  std::string Selected()
  {
    std::string names;
    for (CNamed* option : choice.GetSelected())
      names += option->Name();
    return names;
  }

  // The journal comes first because the options keep a reference to it. The choice comes after the
  // options, so it is destroyed before them.
  Lines journal;
  CNamed a{"A", journal}, b{"B", journal}, c{"C", journal};
  CChoice<CNamed> choice;
  CChanges changes;
};

TEST_F(Choices, SingleChoicePutsTheOthersDownSilently)
{
  choice.SetSingleChoice(true);
  a.Select();
  // Clears what selecting A left behind, so the checks below see B's selection alone.
  journal.clear();
  changes.count = 0;
  b.Select();
  EXPECT_EQ(Selected(), "B");
  EXPECT_EQ(journal, (Lines{"B selected"})) << "A's observers are not told";
  EXPECT_EQ(changes.count, 1);
}

TEST_F(Choices, TheSelectionComesInListOrderAndEveryNoticeIsAChange)
{
  c.Select();
  a.Select();
  // C was selected first, yet A stands before it in the list.
  EXPECT_EQ(Selected(), "AC");
  b.Unselect();  // not selected: still told, still a change
  EXPECT_EQ(changes.count, 3);
  b.SetSelected(true);
  EXPECT_EQ(Selected(), "ABC");
  EXPECT_EQ(changes.count, 3) << "set silently";
  EXPECT_EQ(choice.GetNoOfOptions(), 3);
}

TEST_F(Choices, SingleChoiceIsRefusedWhileSeveralAreSelected)
{
  a.Select();
  c.Select();
  try
  {
    choice.SetSingleChoice(true);
    // Leaves the test when nothing was thrown, so the checks in the handler cannot be skipped
    // unnoticed.
    FAIL() << "no exception";
  }
  catch (CChoiceException const& error)
  {
    EXPECT_EQ(error.GetLine(), 234);
    EXPECT_EQ(error.GetSourceFile(), CString("choice"));
  }
  // The refused call leaves the mode as it was.
  EXPECT_FALSE(choice.IsSingleChoice());
}

TEST_F(Choices, AnOptionTakenOutNoLongerReachesTheChoice)
{
  // The option is a member of the fixture and is used again below, so the choice must not delete
  // it.
  choice.Remove(&a, false);
  a.Select();
  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(choice.GetNoOfOptions(), 2);
  choice.Insert(&a, false);
  // Insert puts the option at the head, before B and C.
  EXPECT_EQ(choice.GetOptions().GetHeadData(), &a);
  choice.RemoveAll();
  // RemoveAll also cuts the ties to the options, so B no longer reports to the choice.
  b.Select();
  EXPECT_EQ(changes.count, 0);
  choice.Detach(&changes);
}
} // namespace
