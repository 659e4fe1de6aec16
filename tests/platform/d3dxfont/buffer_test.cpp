// The D3DX buffer takes over memory from malloc once; handing it other memory afterwards is
// refused and changes nothing.
#include "platform/d3dxfont/buffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

TEST(D3DXBuffer, TakesMemoryOnceAndRefusesOther) {
  auto* buffer = new Halvik::ID3DXBufferImp();
  EXPECT_EQ(buffer->GetBufferPointer(), nullptr);
  EXPECT_EQ(buffer->GetBufferSize(), 0u);
  void* block = std::malloc(64);
  buffer->SetContent(block, 64);
  buffer->SetContent(block, 32);
  EXPECT_EQ(buffer->GetBufferPointer(), block);
  EXPECT_EQ(buffer->GetBufferSize(), 32u) << "the same pointer again only updates the size";
  void* other = std::malloc(16);
  try {
    buffer->SetContent(other, 16);
    ADD_FAILURE() << "another block was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Setting content to a buffer that is already filled");
  }
  std::free(other);
  EXPECT_EQ(buffer->GetBufferPointer(), block);
  EXPECT_EQ(buffer->GetBufferSize(), 32u);
  EXPECT_EQ(buffer->Release(), 0u);  // frees the block; the leak check would see it otherwise
}
