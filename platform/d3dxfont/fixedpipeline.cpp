/*
 * Start records and switches off the active programs, and Clean restores just those, once per
 * Start.
 */
#include "platform/d3dxfont/fixedpipeline.h"

#include <epoxy/gl.h>

namespace Halvik {

void SuspendedPrograms::Start() {
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  mProgram = program;
  if (mProgram) glUseProgram(0);
  // Checked once and kept; without the extension, glIsEnabled would raise an error for an unknown
  // enum.
  static const bool arbVertexPrograms = epoxy_has_gl_extension("GL_ARB_vertex_program");
  mVertexProgram = arbVertexPrograms && glIsEnabled(GL_VERTEX_PROGRAM_ARB);
  if (mVertexProgram) glDisable(GL_VERTEX_PROGRAM_ARB);
  mStarted = true;
}

void SuspendedPrograms::Clean() {
  if (!mStarted) return;
  if (mVertexProgram) glEnable(GL_VERTEX_PROGRAM_ARB);
  if (mProgram) glUseProgram(GLuint(mProgram));
  mStarted = false;
}

}  // namespace Halvik
