#pragma once
// The fixture of the tests that write and read orders: the tests' prototypes filed for the
// test, and the log lines kept for it to look at.

#include <gtest/gtest.h>

#include "testcommands.h"

class COrderTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pLogger = new CCaptureLogger();
    CLogger::SetInstance(m_pLogger);
  }
  void TearDown() override { CLogger::SetInstance(nullptr); }

  COrderRegistration m_Orders;
  CCaptureLogger* m_pLogger = nullptr;
};
