/*
 * Checks the registry that finds live CReferenceObject instances by id, the CRef references that
 * resolve through it, and its list of sessions. The registry is static state shared by the whole
 * process, so the fixture clears and restarts it as machine 1 before a test body runs and clears
 * it again afterwards. Constructing an object with an id enters it in the table its id type
 * selects; destroying it takes that object out. A CID holds the type first and the count second,
 * and machine n issues type 4712 + n: 4713 for machine 1, 4715 for machine 3.
 */
#include "tests/engine/foundation/capturelogger.h"
#include "engine/foundation/referenceobject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/ref.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"

// The session layer's class, as far as the registry's session list needs it.
class CSession
{
public:
  explicit CSession(char const* name) : m_Name(name) {}
  CString const& GetName() const { return m_Name; }

private:
  CString m_Name;
};

namespace
{
class CUnitLike : public CReferenceObject
{
public:
  // Leaves the object unregistered and without an issued id, which a test needs when it fills the
  // object from a reader and registers it later with Create.
  CUnitLike() = default;
  // Registers at once. NOID makes the registry issue the next id of this machine; another id is
  // taken as given, even if it is already in use.
  explicit CUnitLike(CID const& id) : CReferenceObject(id, CString()) {}
};

// Shares only the CReferenceObject base with CUnitLike, so an id of one must not resolve through a
// reference to the other.
class CLeaderLike : public CReferenceObject
{
public:
  explicit CLeaderLike(CID const& id) : CReferenceObject(id, CString()) {}
};

// A class whose registered part is not its first base, so its address differs from the
// registry's pointer.
class CFirstBase
{
public:
  virtual ~CFirstBase() = default;
  int m_nPadding[4] = {};
};
class CSubUnitLike : public CFirstBase, public CReferenceObject
{
public:
  explicit CSubUnitLike(CID const& id) : CReferenceObject(id, CString()) {}
};

// Objects that a test body keeps on its stack are destroyed before TearDown runs, so they leave
// the registry while it is still set up.
class RegistryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The logger comes first, so that anything the registry logs from here on lands in m_Lines.
    CLogger::SetInstance(new CCaptureLogger(&m_Lines));
    CReferenceObject::TotalCleanup();
    CReferenceObject::TotalInit(0, 1);
  }
  void TearDown() override
  {
    CReferenceObject::TotalCleanup();
    // The capture logger writes into m_Lines, which dies with the fixture, so it must not stay
    // installed after the test.
    CLogger::SetInstance(nullptr);
  }

  std::vector<std::string> m_Lines;
};

// Gives unsigned values, so the blob can be compared directly with a list of expected byte values.
std::vector<unsigned char> Bytes(CBlob const& blob)
{
  return {blob.GetData(), blob.GetData() + blob.GetSize()};
}
} // namespace

TEST_F(RegistryTest, IdsAreIssuedPerMachine)
{
  EXPECT_EQ(CReferenceObject::GetUniqueID(), CID(4713, 1));
  EXPECT_EQ(CReferenceObject::GetUniqueID(), CID(4713, 2));
  // A restart as another machine changes the type and also begins the count again at 1, although
  // two ids were issued before.
  CReferenceObject::TotalInit(0, 3);
  EXPECT_EQ(CReferenceObject::GetUniqueID(), CID(4715, 1));
}

// The border lies between types 4712 and 4713: up to 4712 an object goes to the static table, from
// 4713 on to the dynamic one. The lookups in the opposite table show that an object is entered in
// one table only.
TEST_F(RegistryTest, TheIdTypeChoosesTheTable)
{
  CUnitLike issued(NOID);
  EXPECT_EQ(issued.GetID(), CID(4713, 1));
  EXPECT_TRUE(issued.IsCreated());

  CUnitLike chat(CHATBUFFER_ID);
  CUnitLike lastFixed(CID(4712, 1));
  CUnitLike firstDynamic(CID(4713, 7));
  CReferenceObjectTable const* fixed = CReferenceObject::GetStaticTable();
  CReferenceObjectTable const* dynamic = CReferenceObject::GetDynamicTable();
  EXPECT_EQ(dynamic->Find(CHATBUFFER_ID), nullptr);
  EXPECT_EQ(fixed->Find(CID(4713, 1)), nullptr);
  EXPECT_EQ(fixed->Find(CHATBUFFER_ID), &chat);
  EXPECT_EQ(fixed->Find(CID(4712, 1)), &lastFixed);
  EXPECT_EQ(dynamic->Find(CID(4713, 7)), &firstDynamic);
  EXPECT_EQ(dynamic->Find(CID(4713, 1)), &issued);
  EXPECT_EQ(fixed->GetCount(), 2);
  EXPECT_EQ(dynamic->GetCount(), 2);
}

// A duplicate id is reported but not refused: both objects stay registered and the lookup answers
// the newer one. Removal goes by object, not by id, so deleting the newer uncovers the older, and
// deleting the older first leaves the newer in place.
TEST_F(RegistryTest, ATakenIdIsLoggedAndTheNewerObjectHidesTheOlder)
{
  CID const id(4713, 5);
  auto* first = new CUnitLike(id);
  EXPECT_TRUE(m_Lines.empty());
  auto* second = new CUnitLike(id);
  ASSERT_EQ(m_Lines.size(), 1u);
  EXPECT_EQ(m_Lines[0], "4096:Failed to create id 5 4713. Allready exists in game.\n");
  EXPECT_EQ(CReferenceObject::GetObjectFromID(id), second);
  delete second;
  EXPECT_EQ(CReferenceObject::GetObjectFromID(id), first);
  delete first;
  EXPECT_EQ(CReferenceObject::GetObjectFromID(id), nullptr);

  first = new CUnitLike(id);
  second = new CUnitLike(id);
  delete first;
  EXPECT_EQ(CReferenceObject::GetObjectFromID(id), second);
  delete second;
}

// Slot i receives the highest id of type 4712 + i. With three slots that covers 4712 to 4714, so
// types 30 and 4716 are left out, and a type without objects gets count 0.
TEST_F(RegistryTest, MaxIdsPerRunTimeType)
{
  CUnitLike a(CID(4713, 4)), b(CID(4713, 9)), c(CID(4714, 2)), fixed(CID(30, 99)), beyond(CID(4716, 50));
  CID ids[3];
  CReferenceObject::GetMaxID(ids, 3);
  EXPECT_EQ(ids[0], CID(4712, 0));
  EXPECT_EQ(ids[1], CID(4713, 9));
  EXPECT_EQ(ids[2], CID(4714, 2));
}

// An id of type 4714 belongs to machine 2, so machine 1 still starts at 1. An id of its own type
// 4713 with count 40 makes the next one 41.
TEST_F(RegistryTest, LoadingContinuesTheCountOfThisMachineOnly)
{
  CID other(4714, 80);
  CReferenceObject::TotalInit(other);
  EXPECT_EQ(CReferenceObject::GetUniqueID(), CID(4713, 1));
  CID mine(4713, 40);
  CReferenceObject::TotalInit(mine);
  EXPECT_EQ(CReferenceObject::GetUniqueID(), CID(4713, 41));
}

// A machine told its number in a running game keeps every object and never reissues an id
// a loaded game holds under its new type.
TEST_F(RegistryTest, ANetworkMachineNumberKeepsTheObjectsAndCountsAboveItsOwnIds)
{
  // Machine 1 issues 4713/1 here. After the change to machine 2 the highest count of type 4714 is
  // 30, so 31 follows; the 90 under type 4715 has no influence.
  CUnitLike issued(NOID);
  CUnitLike loaded(CID(4714, 30)), other(CID(4715, 90));
  CReferenceObject::SetLocalMachine(2);
  EXPECT_EQ(CReferenceObject::GetLocalMachineID(), 2);
  EXPECT_EQ(CReferenceObject::GetUniqueID(), CID(4714, 31));
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(4713, 1)), &issued);
  EXPECT_TRUE(issued.IsCreated());
  // Nothing of machine 4's yet: the count goes on where it was.
  CReferenceObject::SetLocalMachine(4);
  EXPECT_EQ(CReferenceObject::GetUniqueID(), CID(4716, 32));
}

// Cleanup marks the objects as not created and drops the table entries, but frees no memory: the
// test still deletes the dynamic object itself. DynamicCleanup leaves static types such as 22
// registered, while TotalCleanup drops both kinds.
TEST_F(RegistryTest, CleanupsForgetObjectsWithoutTouchingThem)
{
  auto* dynamic = new CUnitLike(CID(4713, 3));
  CUnitLike fixed(CID(22, 1));
  CReferenceObject::DynamicCleanup();
  EXPECT_FALSE(dynamic->IsCreated());
  EXPECT_TRUE(fixed.IsCreated());
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(4713, 3)), nullptr);
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(22, 1)), &fixed);

  CReferenceObject::TotalInit(0, 1);
  CUnitLike newcomer(CID(4713, 3));
  delete dynamic; // forgotten: its destruction must not take the newcomer out
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(4713, 3)), &newcomer);

  CReferenceObject::TotalCleanup();
  EXPECT_FALSE(fixed.IsCreated());
  EXPECT_FALSE(newcomer.IsCreated());
  EXPECT_FALSE(CReferenceObject::IsInited());
  // Nothing is left to take out, so Destroy reports false.
  EXPECT_FALSE(newcomer.Destroy());
}

// Registration works after TotalCleanup even without a new TotalInit, since an object with a given
// id needs only the tables.
TEST_F(RegistryTest, CleanupsKeepTheTablesForLaterObjects)
{
  CReferenceObject::TotalCleanup();
  CUnitLike object(CID(4713, 2));
  EXPECT_TRUE(object.IsCreated());
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(4713, 2)), &object);
}

TEST_F(RegistryTest, ReferencesResolveEveryTimeAndOnlyToTheirClass)
{
  auto* unit = new CUnitLike(CID(4713, 8));
  CLeaderLike leader(CID(4713, 9));
  CSubUnitLike subUnit(CID(4713, 10));

  // Made from a pointer, the reference also takes over the object's id.
  CRef<CUnitLike> toUnit(unit);
  EXPECT_EQ(toUnit.GetID(), CID(4713, 8));
  EXPECT_EQ(toUnit.GetPtr(), unit);
  EXPECT_EQ(toUnit.operator->(), unit);

  // An id that names an object of another class, as a peer may send.
  CRef<CLeaderLike> wrongClass(CID(4713, 8), CString());
  EXPECT_EQ(wrongClass.GetPtr(), nullptr);
  EXPECT_EQ(wrongClass.operator->(), nullptr);
  CRef<CUnitLike> unitToLeader(CID(4713, 9), CString());
  EXPECT_EQ(unitToLeader.GetPtr(), nullptr);

  // The lookup yields the CReferenceObject part, which lies behind CFirstBase, so the pointer has
  // to be adjusted to reach the whole object.
  CRef<CSubUnitLike> toSubUnit(CID(4713, 10), CString());
  EXPECT_EQ(toSubUnit.GetPtr(), &subUnit);

  // A reference given only a session name has no object to resolve to.
  EXPECT_EQ(CRef<CUnitLike>(CString("any session")).GetPtr(), nullptr);

  // The reference was resolved before, yet it must answer null now: a pointer kept from an earlier
  // call may not outlive the registration.
  delete unit;
  EXPECT_EQ(toUnit.GetPtr(), nullptr);
}

TEST_F(RegistryTest, ARebindIsTheReferenceMadeFromItsIdUnderTheName)
{
  CUnitLike unit(CID(4713, 8));
  // Made from the object (its pointer kept), from an id, and empty; each rebound to the same
  // and to another session name.
  CRef<CUnitLike> const starts[] = {CRef<CUnitLike>(&unit), CRef<CUnitLike>(CID(4713, 8), CString("first")),
                                    CRef<CUnitLike>(CString("first"))};
  for (CRef<CUnitLike> const& start : starts)
    for (char const* name : {"", "first", "second"})
    {
      CRef<CUnitLike> rebound = start;
      rebound.Rebind(CString(name));
      CRef<CUnitLike> const made(start.GetID(), CString(name));
      EXPECT_EQ(rebound.GetID(), made.GetID());
      EXPECT_EQ(rebound.GetSessionName(), made.GetSessionName());
      // Asked before GetPtr, so that the null shows the state Rebind left behind and not the
      // outcome of a lookup.
      EXPECT_EQ(rebound.GetLastPtr(), nullptr);
      EXPECT_EQ(rebound.GetPtr(), made.GetPtr());
    }
}

TEST_F(RegistryTest, AnIdIsWrittenAsAReferenceAndReadOnAnotherMachine)
{
  CUnitLike object(CID(4713, 5));
  CBlob blob;
  {
    // The inner scope ends the writer before the blob is read.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_BINARY));
    object.WriteMembers(writer);
  }
  std::vector<unsigned char> const expected = {0x0B, 0x00, 0x01, 0x00, 0x03, 0x00, 0x0B, 0x00, 0x01, 0x00,
                                               0x14, 0x00, 0x05, 0x00, 0x00, 0x00, 0x15, 0x00, 0x01, 0x00,
                                               0x14, 0x00, 0x69, 0x12, 0x00, 0x00, 0x04, 0x00};
  EXPECT_EQ(Bytes(blob), expected);

  // The other machine has its own object under the same id.
  CReferenceObject::TotalInit(0, 2);
  CUnitLike theirs(CID(4713, 5));
  CReader reader(new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY)), "session");
  // Moves the reader onto the written statement, whose value the next Read then takes.
  reader.ReadSimpleStatement();
  CRef<CUnitLike> reference;
  reader.Read(reference);
  EXPECT_TRUE(reader.IsOk());
  EXPECT_EQ(reference.GetID(), CID(4713, 5));
  // The session name comes from the reader's second argument; the id alone comes from the blob.
  EXPECT_EQ(reference.GetSessionName().GetStdString(), "session");
  EXPECT_EQ(reference.GetPtr(), &theirs);
}

TEST_F(RegistryTest, ReadingAnIdDoesNotRegister)
{
  CBlob blob;
  {
    // The source dies with this scope and frees its id, so the null lookup further down can only
    // mean that reading did not register the copy.
    CUnitLike source(CID(4713, 12));
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    writer.WriteTopLevelList(source);
  }
  std::string text(blob.GetData(), blob.GetData() + blob.GetSize());
  EXPECT_NE(text.find("id=12"), std::string::npos) << text;
  EXPECT_NE(text.find("idtype=4713"), std::string::npos) << text;

  CUnitLike copy;
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "loaded");
  copy.Read(reader);
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
  EXPECT_EQ(copy.GetID(), CID(4713, 12));
  EXPECT_EQ(copy.GetSessionName().GetStdString(), "loaded");
  EXPECT_FALSE(copy.IsCreated());
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(4713, 12)), nullptr);
  // Registration is a step of its own after reading, done here with the id that was read.
  EXPECT_TRUE(copy.Create(copy.GetID(), CString()));
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(4713, 12)), &copy);
}

// Names are compared with case, and of two sessions with the same name the one added first is
// found, the reverse of the rule for objects with the same id.
TEST_F(RegistryTest, SessionsByName)
{
  CSession first("game"), second("game"), other("lobby");
  CReferenceObject::AddSession(&first);
  CReferenceObject::AddSession(&second);
  CReferenceObject::AddSession(&other);
  EXPECT_EQ(CReferenceObject::GetSession("game"), &first);
  EXPECT_EQ(CReferenceObject::GetSession("Game"), nullptr);
  EXPECT_EQ(CReferenceObject::GetSession("lobby"), &other);

  // Removing by pointer takes out that very session, even under a shared name.
  CReferenceObject::RemoveSession(&first);
  EXPECT_EQ(CReferenceObject::GetSession("game"), &second);
  CReferenceObject::RemoveSession(CString("game"));
  EXPECT_EQ(CReferenceObject::GetSession("game"), nullptr);

  // A restart forgets the list.
  CReferenceObject::TotalInit(0, 1);
  EXPECT_EQ(CReferenceObject::GetSession("lobby"), nullptr);
}
