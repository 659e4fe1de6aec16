// The system services object: the null system installed on first access, installation with
// a running clock, and the null objects.
#include "engine/foundation/system.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// A clock that runs from Start, to stand in for the platform's.
class CSteadyClock : public CClock {
 public:
  void Start() override {
    m_Start = std::chrono::steady_clock::now();
    m_bRunning = true;
  }
  void Stop() override { m_bRunning = false; }
  void Pause() override {}
  void Resume() override {}
  double GetTime() override {
    // A duration in double counts seconds, the unit the expectations on GetTime below are written
    // in.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
  }
  bool IsRunning() override { return m_bRunning; }

 private:
  std::chrono::steady_clock::time_point m_Start;
  bool m_bRunning = false;
};

// Differs from the null system in its clock alone, so the installation test sees the effect of the
// clock and nothing else.
class CRunningSystem : public CNullSystem {
 public:
  CClock* CreateClock() override { return new CSteadyClock; }
};

class CDummyKeyBoardMaker {
 public:
  // Static because the factory is a plain function pointer and has no object in which to keep a
  // count.
  static int calls;
  static CKeyBoard* Make() {
    ++calls;
    return nullptr;
  }
};
int CDummyKeyBoardMaker::calls = 0;

TEST(System, FirstAccessInstallsTheNullSystem) {
  CSystem* system = CSystem::AccessInstance();
  ASSERT_NE(dynamic_cast<CNullSystem*>(system), nullptr);
  EXPECT_EQ(CSystem::AccessInstance(), system);
  EXPECT_EQ(system->GetTime(), 0.0);
  EXPECT_FALSE(system->FileExists(CString("settings.txt")));
  EXPECT_EQ(system->GetSubFolderNames(CString("mod")).GetSize(), 0);
  EXPECT_EQ(system->GetFileNames(CString("common"), CString(".txt")).GetSize(), 0);
  EXPECT_EQ(system->GetFileNamesExcept(CString("common"), CList<CString>(), CString(".txt")).GetSize(), 0);
  EXPECT_EQ(system->CreateThread(), 0);
  system->DeleteFileA(CString("x"));
  system->SetReadWrite(CString("x"));
  system->CreatePath(CString("x\\y"));
  EXPECT_EQ(system->CreateKeyBoard(), nullptr);  // no null devices registered here
  EXPECT_EQ(system->CreateSound(), nullptr);
  CSystem::Destroy();
  // After shut-down a late access finds a fresh null system, not the deleted one.
  EXPECT_EQ(CSystem::_pInstance, nullptr);
  EXPECT_EQ(CSystem::AccessInstance()->GetTime(), 0.0);
  // Removes the system that the late access has just installed, so that the next test starts
  // without one.
  CSystem::Destroy();
}

TEST(System, InstallationStartsTheSystemClock) {
  CSystem::SetInstance(new CRunningSystem);
  // Nothing here calls Start. Without it m_Start would still be the epoch of the steady clock, and
  // the time read would not count from the installation.
  double first = CSystem::AccessInstance()->GetTime();
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 1.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Asks for 15 of the 20 milliseconds slept, which leaves some slack in the comparison.
  EXPECT_GE(CSystem::AccessInstance()->GetTime(), first + 0.015);
  EXPECT_TRUE(CSystem::_pClock->IsRunning());
  CSystem::Destroy();
}

TEST(System, NullObjects) {
  CNullSystem system;
  std::unique_ptr<TMutex> mutex(system.CreateMutexA(CString("KELDANE_SYSTEM_MUTEX")));
  // Three acquisitions in a row without a release succeed, whatever the timeout: the null mutex
  // holds nothing.
  for (int timeout : {0, 100, -1}) EXPECT_TRUE(mutex->Acquire(timeout));
  mutex->Acquire();
  mutex->Release();
  mutex->Close();
  // The name passed to CreateMutexA is not kept.
  EXPECT_EQ(mutex->GetName(), CString());
  std::unique_ptr<CClock> clock(system.CreateClock());
  clock->Start();
  // Start has no effect on the null clock, so it neither runs nor advances.
  EXPECT_FALSE(clock->IsRunning());
  EXPECT_EQ(clock->GetTime(), 0.0);

  CNullSystem::SNullFactories factories;
  factories.pKeyBoard = &CDummyKeyBoardMaker::Make;
  CNullSystem::SetNullFactories(factories);
  system.CreateKeyBoard();
  CNullSystem::SetNullFactories(CNullSystem::SNullFactories());  // leaves the maker in place
  system.CreateKeyBoard();
  // One call came before the empty set of factories and one after. A null entry therefore does not
  // clear a registered maker, and the registration is static, so it outlasts this test.
  EXPECT_EQ(CDummyKeyBoardMaker::calls, 2);
}

}  // namespace
