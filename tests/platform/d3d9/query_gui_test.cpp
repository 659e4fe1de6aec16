// The device's queries: which types exist, the answer before and after Issue, and a buffer
// smaller than the record.
#define LAYER_LOG_NAME "query"
#include "devicefixture.h"

#include <cstring>

#include "platform/d3d9/query.h"

using namespace Windows;

namespace {

using QueriesOnDisplay = DeviceOnDisplay;

TEST_F(QueriesOnDisplay, OnlyTheResourceManagerQueryExists) {
  IDirect3DQuery9* query = nullptr;
  EXPECT_EQ(sDevice->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(query, nullptr);
  EXPECT_EQ(sDevice->CreateQuery(D3DQUERYTYPE_RESOURCEMANAGER, nullptr), 0);
  EXPECT_NE(LogText().find("does not support requested query type"), std::string::npos);
}

TEST_F(QueriesOnDisplay, DataIsThereOnlyAfterIssueAndNeverOverrunsTheBuffer) {
  IDirect3DQuery9* query = nullptr;
  ASSERT_EQ(sDevice->CreateQuery(D3DQUERYTYPE_RESOURCEMANAGER, &query), 0);
  uint8_t buffer[400];
  std::memset(buffer, 0xAB, sizeof buffer);
  EXPECT_EQ(query->GetData(buffer, 352, 0), 1);
  EXPECT_EQ(query->GetDataSize(), 0u);
  EXPECT_EQ(query->Issue(1), 0);
  EXPECT_EQ(query->GetDataSize(), 352u);
  EXPECT_EQ(query->GetData(buffer, 0, 0), 0);
  EXPECT_EQ(buffer[0], 0xAB);  // a size of 0 copies nothing
  // A 16-byte buffer gets 16 bytes: the bytes after it stay as they were.
  EXPECT_EQ(query->GetData(buffer, 16, 0), 0);
  EXPECT_EQ(buffer[15], 0);
  EXPECT_EQ(buffer[16], 0xAB);
  EXPECT_EQ(query->GetData(buffer, sizeof buffer, 0), 0);
  EXPECT_EQ(buffer[351], 0);
  EXPECT_EQ(buffer[352], 0xAB);
  query->Release();
}

}  // namespace
