/*
 * Checks a set of named flags through its text form as well as its lookups. Names match in any
 * case, a flag counts as set only when its value is yes, and the save lists just the set ones in
 * order. The members are written without braces, while the text read back ends with a closing
 * brace, so a round trip has to append one.
 */
#include "game/state/flags.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"

namespace
{
std::string Saved(CFlags& flags)
{
  CBlob blob;
  {
    // The writer has a block of its own, so it is destroyed and done with the blob before the
    // blob's bytes are copied.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    flags.WriteMembers(writer);
  }
  return std::string(blob.GetData(), blob.GetSize());
}

// The text is the inside of a block and must bring its own closing brace.
void Load(CFlags& flags, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  flags.Read(reader);
}

TEST(Flags, NamesIgnoreCase)
{
  CFlags flags;
  flags.SetFlag("Reformed");
  EXPECT_TRUE(flags.IsFlagSet("reformed"));
  EXPECT_TRUE(flags.IsFlagSet("REFORMED"));
  flags.ClearFlag("rEFORMED");
  EXPECT_FALSE(flags.IsFlagSet("Reformed"));
}

// A condition shown in a tooltip asks before any script sets the flag: the question must not
// decide the spelling the save writes.
TEST(Flags, AskingChangesNothingAndTheSetterSpellsTheSavedName)
{
  CFlags flags;
  EXPECT_FALSE(flags.IsFlagSet("NEVER_used"));
  // A null result shows that the question above left no entry behind, not even an unset one.
  EXPECT_EQ(flags.Get("never_used"), nullptr);
  flags.SetFlag("never_used");
  // The spelling saved is that of SetFlag, not the "NEVER_used" asked for first.
  EXPECT_EQ(Saved(flags), "never_used=yes\n");
}

TEST(Flags, OnlySetFlagsAreSavedInAlphabeticalOrder)
{
  CFlags flags;
  flags.SetFlag("zeta");
  flags.SetFlag("Alpha");
  flags.SetFlag("alphabet");
  flags.SetFlag("mid");
  flags.ClearFlag("mid");
  // "mid" was set and then cleared, so no line is written for it, not even mid=no.
  EXPECT_EQ(Saved(flags), "Alpha=yes\nalphabet=yes\nzeta=yes\n");
}

TEST(Flags, RoundTripAndValuesOtherThanYes)
{
  CFlags flags;
  Load(flags, "one = yes\ntwo = no\nthree = 1\nwar = yes\n}\n");
  EXPECT_TRUE(flags.IsFlagSet("one"));
  EXPECT_FALSE(flags.IsFlagSet("two"));
  EXPECT_FALSE(flags.IsFlagSet("three"));
  EXPECT_TRUE(flags.IsFlagSet("war")); // a name that is also a keyword
  CFlags copy;
  Load(copy, Saved(flags) + "}\n");
  EXPECT_EQ(Saved(copy), "one=yes\nwar=yes\n");
}

TEST(Flags, RepeatedNameKeepsOneFlagWithTheLastState)
{
  CFlags flags;
  // Both lines name one flag, so the later "no" undoes the "yes", and the save has no line for
  // either spelling.
  Load(flags, "a = yes\nA = no\n}\n");
  EXPECT_FALSE(flags.IsFlagSet("a"));
  EXPECT_EQ(Saved(flags), "");
}

TEST(Flags, ClearEmptiesTheSet)
{
  CFlags flags;
  flags.SetFlag("x");
  flags.SetFlag("y");
  flags.Clear();
  // Cleared as a whole, the set no longer knows the name: the lookup gives null rather than an
  // unset flag.
  EXPECT_EQ(flags.Get("x"), nullptr);
  EXPECT_EQ(Saved(flags), "");
}
} // namespace
