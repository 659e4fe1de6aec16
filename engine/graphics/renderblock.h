#pragma once
// A render block is one drawable subset of a mesh with its material, texture slots and effect
// parameters. Objects reach the blocks of their type record through a list of pointers; what
// they hand a block directly is the highlight colour, which the block's effect reads.

class CRenderBlock
{
public:
  CRenderBlock() = default;
  virtual ~CRenderBlock() = default;
  CRenderBlock(CRenderBlock const&) = delete;
  CRenderBlock& operator=(CRenderBlock const&) = delete;

  void SetHighLightColor(int colour) { m_nHighLightColor = colour; }
  int GetHighLightColor() const { return m_nHighLightColor; }

private:
  int m_nHighLightColor = 0;
};
