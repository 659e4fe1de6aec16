#pragma once
// The D3DX helpers draw with the fixed pipeline, possibly in the middle of an effect's pass.
// `SuspendedPrograms` takes the effect's programs off OpenGL for that drawing and puts them
// back afterwards: the linked program in use and an enabled ARB vertex program. The device
// makes its own context current before either call.
#include <cstdint>

namespace Halvik {

class SuspendedPrograms {
 public:
  void Start();
  void Clean();

 private:
  int32_t mProgram = 0;
  bool mVertexProgram = false;
  bool mStarted = false;
};

}  // namespace Halvik
