// Named critical sections: shared by name, counted, and usable before the system made the
// registries.
#include "engine/foundation/criticalsection.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#include "engine/foundation/log.h"

namespace {

class CCollectingLogger : public CLogger {
 public:
  explicit CCollectingLogger(std::vector<CString>* texts) : m_pTexts(texts) {}
  using CLogger::Log;
  // The override alone would hide the base class's other Log overloads, which is why the using
  // declaration stands above it.
  void Log(int category, CString const&, int, CString const& text) override {
    if (category == 0) m_pTexts->push_back(text);
  }

 private:
  std::vector<CString>* m_pTexts;
};

TEST(NamedCriticalSection, SectionsOfOneNameAreShared) {
  CWinCriticalSection::CreateRegistries();
  CString name("KELDANE_LEXER_MUTEX");
  auto first = std::make_unique<CWinCriticalSection>(name);
  auto second = std::make_unique<CWinCriticalSection>(name);
  CWinCriticalSection other(CString("KELDANE_SYSTEM_MUTEX"));
  EXPECT_EQ(CWinCriticalSection::GetRefCount(name), 2);
  EXPECT_EQ(first->GetName(), name);

  first->Acquire();
  bool entered = true;
  // The try is made on another thread because the holder may enter its own section again, so here
  // it would succeed. The join makes sure entered is written before it is read.
  std::thread([&] { entered = second->Acquire(0); }).join();
  EXPECT_FALSE(entered);  // the same lock under the other object
  std::thread([&] {
    bool otherEntered = other.Acquire(5);
    EXPECT_TRUE(otherEntered);
    other.Release();
  }).join();
  first->Release();

  first.reset();
  EXPECT_EQ(CWinCriticalSection::GetRefCount(name), 1);
  // Destroying the first object leaves the shared lock usable through the second.
  EXPECT_TRUE(second->Acquire(1000));  // held by this thread: a matching Release is needed
  EXPECT_TRUE(second->Acquire(0));     // and it may be entered again
  second->Release();
  second->Release();
  // Close does not give up the object's share in the name: the count stays 1 until the object is
  // destroyed, and then the entry leaves the registry too.
  second->Close();
  EXPECT_EQ(CWinCriticalSection::GetRefCount(name), 1);
  second.reset();
  EXPECT_EQ(CWinCriticalSection::GetRefCount(name), 0);
  EXPECT_EQ(CWinCriticalSection::_CriticalSections->count(name), 0u);
  CWinCriticalSection::DeleteRegistries();
}

TEST(NamedCriticalSection, CreatedBeforeTheRegistriesWarnsOnce) {
  // Declared before the logger that points to it, and the logger is taken out again before this
  // vector goes away.
  std::vector<CString> texts;
  CLogger::SetInstance(new CCollectingLogger(&texts));
  CWinCriticalSection::DeleteRegistries();
  {
    CWinCriticalSection early(CString("EARLY"));
    CWinCriticalSection again(CString("EARLY"));
    early.Acquire();
    early.Release();
  }
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], CString("Warning: Critical section created before system initialized. Memory may leak. \n"));
  // The early section made the registries itself, so two sections of one name give a single
  // warning.
  ASSERT_NE(CWinCriticalSection::_CriticalSections, nullptr);
  CWinCriticalSection::DeleteRegistries();
  CLogger::SetInstance(nullptr);
}

}  // namespace
