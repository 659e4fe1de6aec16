/*
 * Turns a pass's GLSL stages into a linked OpenGL program and feeds its uniforms from cached
 * effect parameters. The constructor compiles and links, then fills a table from parameter name to
 * uniform; Send and SetSamplerUnit return at once for a name it lacks. Send compares versions
 * before it hands a value to Upload, which reshapes the data to the type OpenGL reported for the
 * uniform. Both paths end in glUniform calls, which act on the program in use, so Use has to come
 * first. A failed build leaves the program name 0 and the table empty.
 */
#include "platform/d3dxeffect/effectprogram.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Halvik {

namespace {

// Counts calls of Upload over all programs; sampler units set by SetSamplerUnit are not in it.
uint64_t gUploads = 0;

// Returns 0 on failure, after adding the driver's message to the log under the stage's name; the
// shader object is already deleted then. On success the caller owns the shader.
GLuint CompileShader(GLenum kind, const std::string& source, std::string& log) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0, length = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  if (!ok) {
    std::string message(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    log += (kind == GL_VERTEX_SHADER ? "vertex program: " : "fragment program: ") + std::string(message.c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Components of one element of a uniform type: {floats or integers per column, columns,
// integer kind}. Matrices count OpenGL columns, which are the rows of the effect's matrix.
struct STypeShape {
  int rows, columns;
  char base;  // 'f' float, 'i' int or bool, 'u' unsigned, 's' sampler
};

// A type not listed counts as a sampler, and Send uploads nothing to those.
STypeShape ShapeOf(GLenum type) {
  switch (type) {
    case GL_FLOAT: return {1, 1, 'f'};
    case GL_FLOAT_VEC2: return {2, 1, 'f'};
    case GL_FLOAT_VEC3: return {3, 1, 'f'};
    case GL_FLOAT_VEC4: return {4, 1, 'f'};
    case GL_INT: case GL_BOOL: return {1, 1, 'i'};
    case GL_INT_VEC2: case GL_BOOL_VEC2: return {2, 1, 'i'};
    case GL_INT_VEC3: case GL_BOOL_VEC3: return {3, 1, 'i'};
    case GL_INT_VEC4: case GL_BOOL_VEC4: return {4, 1, 'i'};
    case GL_UNSIGNED_INT: return {1, 1, 'u'};
    case GL_UNSIGNED_INT_VEC2: return {2, 1, 'u'};
    case GL_UNSIGNED_INT_VEC3: return {3, 1, 'u'};
    case GL_UNSIGNED_INT_VEC4: return {4, 1, 'u'};
    case GL_FLOAT_MAT2: return {2, 2, 'f'};
    case GL_FLOAT_MAT3: return {3, 3, 'f'};
    case GL_FLOAT_MAT4: return {4, 4, 'f'};
    // OpenGL names a matrix by columns first, so GL_FLOAT_MAT2x3 is two columns of three floats:
    // rows 3, columns 2.
    case GL_FLOAT_MAT2x3: return {3, 2, 'f'};
    case GL_FLOAT_MAT2x4: return {4, 2, 'f'};
    case GL_FLOAT_MAT3x2: return {2, 3, 'f'};
    case GL_FLOAT_MAT3x4: return {4, 3, 'f'};
    case GL_FLOAT_MAT4x2: return {2, 4, 'f'};
    case GL_FLOAT_MAT4x3: return {3, 4, 'f'};
    default: return {1, 1, 's'};
  }
}

// A fragment program without a vertex program follows fixed-function vertex processing,
// which writes the colours and texture coordinates: its inputs read those by semantic
// (COLOR0, COLOR1, TEXCOORDn) instead of varyings no stage writes; any other input reads 0.
std::string FeedFromFixedFunction(const std::string& glsl) {
  // The lines kept go to "out", and each input declaration taken out becomes a macro in "defines",
  // so the shader's body can go on using the names unchanged. For example "in vec2
  // fx_v_TEXCOORD3;" becomes "#define fx_v_TEXCOORD3 (gl_TexCoord[3].xy)".
  std::string out, defines;
  size_t start = 0;
  while (start < glsl.size()) {
    size_t end = glsl.find('\n', start);
    if (end == std::string::npos) end = glsl.size();
    const std::string line = glsl.substr(start, end - start);
    start = end + 1;
    const size_t name = line.find("fx_v_");
    const size_t in = line.find("in ");
    // Only a plain declaration passes: "in " before the name, a semicolon at the end and no
    // parenthesis. Testing the name first also keeps back() from being called on an empty line.
    if (name == std::string::npos || in == std::string::npos || in > name || line.back() != ';' ||
        line.find('(') != std::string::npos) {
      out += line + "\n";
      continue;
    }
    const std::string variable = line.substr(name, line.size() - 1 - name);
    const std::string semantic = variable.substr(5);
    const size_t typeStart = line.find_first_not_of(' ', in + 3);
    const std::string type = line.substr(typeStart, line.find(' ', typeStart) - typeStart);
    // The fixed-function inputs have four components, so a narrower declaration takes only the
    // leading ones; a vec4 needs no swizzle.
    const char* swizzle = type == "float" ? ".x" : type == "vec2" ? ".xy" : type == "vec3" ? ".xyz" : "";
    std::string source;
    if (semantic == "COLOR0")
      source = "gl_Color";
    else if (semantic == "COLOR1")
      source = "gl_SecondaryColor";
    else if (semantic.rfind("TEXCOORD", 0) == 0 && semantic.size() == 9 && semantic[8] >= '0' && semantic[8] <= '7')
      source = "gl_TexCoord[" + semantic.substr(8) + "]";
    defines += "#define " + variable + " " + (source.empty() ? type + "(0.0)" : "(" + source + swizzle + ")") + "\n";
  }
  // A #version line must come before other code, so the macros go in after the first line.
  const size_t afterVersion = out.find('\n') + 1;
  out.insert(afterVersion, defines);
  return out;
}

}  // namespace

uint64_t CEffectProgram::UploadCount() { return gUploads; }

CEffectProgram::CEffectProgram(const SEffectStageCode* vertex, const SEffectStageCode* fragment) {
  GLuint shaders[2] = {};
  if (vertex) shaders[0] = CompileShader(GL_VERTEX_SHADER, vertex->glsl, mLog);
  if (fragment)
    shaders[1] = CompileShader(GL_FRAGMENT_SHADER, vertex ? fragment->glsl : FeedFromFixedFunction(fragment->glsl), mLog);
  // Also taken when neither stage is given, which leaves the program invalid with an empty log. A
  // shader that did compile is deleted here, since no program holds it yet.
  if ((vertex && !shaders[0]) || (fragment && !shaders[1]) || (!vertex && !fragment)) {
    for (GLuint s : shaders)
      if (s) glDeleteShader(s);
    return;
  }
  const GLuint program = glCreateProgram();
  for (GLuint s : shaders)
    if (s) glAttachShader(program, s);
  // Attribute and output locations take effect only at link time, so they are bound before
  // glLinkProgram.
  if (vertex)
    for (const auto& [name, location] : vertex->attributeLocations) glBindAttribLocation(program, location, name.c_str());
  if (fragment)
    for (const auto& [name, index] : fragment->fragmentOutputs) glBindFragDataLocation(program, index, name.c_str());
  glLinkProgram(program);
  // The linked program keeps its own code, and detaching lets the delete free the shaders at once.
  // This runs before the link check, so both outcomes release them.
  for (GLuint s : shaders)
    if (s) {
      glDetachShader(program, s);
      glDeleteShader(s);
    }
  GLint ok = 0, length = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string message(size_t(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, message.data());
    mLog += "link: " + std::string(message.c_str());
    glDeleteProgram(program);
    return;
  }
  mProgram = program;
  GLint count = 0, longest = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  std::vector<char> buffer(size_t(std::max(longest, 1)) + 1);
  for (GLint i = 0; i < count; ++i) {
    SUniform u;
    GLsizei length = 0;
    glGetActiveUniform(program, GLuint(i), GLsizei(buffer.size()), &length, &u.size, &u.type, buffer.data());
    std::string name(buffer.data(), size_t(length));
    if (name.rfind("gl_", 0) == 0) continue;
    // The location is asked for with the full name, before the array suffix and the "fx." prefix
    // are cut off: "fx.Bones[0]" is looked up as such and then filed under "Bones".
    u.location = glGetUniformLocation(program, name.c_str());
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
    if (name.rfind("fx.", 0) == 0) name.erase(0, 3);
    const auto live = [&](const SEffectStageCode* stage) {
      return stage && std::find(stage->liveParameters.begin(), stage->liveParameters.end(), name) !=
                          stage->liveParameters.end();
    };
    // A uniform is kept when at least one stage lists it as live; one without a location, such as
    // a member of a uniform block, is left out.
    if (u.location >= 0 && (live(vertex) || live(fragment))) mUniforms[name] = u;
  }
}

CEffectProgram::~CEffectProgram() {
  if (mProgram) glDeleteProgram(mProgram);
}

void CEffectProgram::Send(const std::string& name, const QLDX_CachedShaderParameter& parameter) {
  if (parameter.Type() == kQLDXNoValue || parameter.Version() == 0) return;
  const auto uniform = mUniforms.find(name);
  if (uniform == mUniforms.end() || ShapeOf(uniform->second.type).base == 's') return;
  // A new entry starts at 0, and version 0 was turned away above, so the first value that gets
  // here always counts as unseen.
  uint64_t& sent = mSent[name];
  if (sent == parameter.Version()) return;
  sent = parameter.Version();
  Upload(uniform->second, parameter);
}

void CEffectProgram::SetSamplerUnit(const std::string& sampler, int unit) {
  const auto uniform = mUniforms.find(sampler);
  // The unit starts at -1, so the first call sends even unit 0.
  if (uniform == mUniforms.end() || uniform->second.unit == unit) return;
  uniform->second.unit = unit;
  glUniform1i(uniform->second.location, unit);
}

void CEffectProgram::Upload(const SUniform& uniform, const QLDX_CachedShaderParameter& parameter) {
  const STypeShape shape = ShapeOf(uniform.type);
  const int perElement = shape.rows * shape.columns;
  // The value as floats (an integer value converted), in the order the effect's matrices
  // are stored: row by row, which is OpenGL's column by column for the transposed layout
  // the compiler gives a matrix.
  std::vector<float> values;
  const uint32_t words = parameter.Size() / 4;
  if (parameter.Type() == kQLDXInteger) {
    int32_t i = 0;
    std::memcpy(&i, parameter.Data(), 4);
    values.push_back(float(i));
  } else if (parameter.Type() == kQLDXMatrix && shape.columns > 1) {
    // A 4 x 4 value for a smaller matrix: its upper left part.
    const float* m = reinterpret_cast<const float*>(parameter.Data());
    // Steps of 4 skip the unused tail of each stored row: a mat3 takes floats 0, 1, 2, 4, 5, 6, 8,
    // 9 and 10.
    for (int column = 0; column < shape.columns; ++column)
      for (int row = 0; row < shape.rows; ++row) values.push_back(m[column * 4 + row]);
  } else {
    values.resize(words);
    std::memcpy(values.data(), parameter.Data(), size_t(words) * 4);
  }
  // Only whole elements are sent: 6 floats for a vec4 uniform give 1 element and the last 2 are
  // dropped. Less than one element, such as 3 floats or a single integer for a vec4, is filled up
  // with zeros so that the setter does not read past the buffer.
  int elements = int(values.size()) / perElement;
  if (elements == 0) {
    values.resize(size_t(perElement), 0.0f);
    elements = 1;
  }
  // OpenGL rejects a count above 1 for a uniform that is not an array, so the count is held to the
  // active size.
  elements = std::min(elements, uniform.size);
  const GLint at = uniform.location;
  ++gUploads;
  if (shape.base == 'f' && shape.columns > 1) {
    using Setter = void (*)(GLint, GLsizei, GLboolean, const GLfloat*);
    Setter setter = nullptr;
    switch (uniform.type) {
      case GL_FLOAT_MAT2: setter = glUniformMatrix2fv; break;
      case GL_FLOAT_MAT3: setter = glUniformMatrix3fv; break;
      case GL_FLOAT_MAT4: setter = glUniformMatrix4fv; break;
      case GL_FLOAT_MAT2x3: setter = glUniformMatrix2x3fv; break;
      case GL_FLOAT_MAT2x4: setter = glUniformMatrix2x4fv; break;
      case GL_FLOAT_MAT3x2: setter = glUniformMatrix3x2fv; break;
      case GL_FLOAT_MAT3x4: setter = glUniformMatrix3x4fv; break;
      case GL_FLOAT_MAT4x2: setter = glUniformMatrix4x2fv; break;
      case GL_FLOAT_MAT4x3: setter = glUniformMatrix4x3fv; break;
      default: return;
    }
    setter(at, elements, GL_FALSE, values.data());
    return;
  }
  if (shape.base == 'f') {
    switch (shape.rows) {
      case 1: glUniform1fv(at, elements, values.data()); break;
      case 2: glUniform2fv(at, elements, values.data()); break;
      case 3: glUniform3fv(at, elements, values.data()); break;
      default: glUniform4fv(at, elements, values.data()); break;
    }
    return;
  }
  // Integers, Booleans and the unsigned integers the compiler makes of Booleans; a float
  // value converts as the effect's own conversion would.
  std::vector<GLint> integers(size_t(elements) * size_t(perElement));
  for (size_t i = 0; i < integers.size() && i < values.size(); ++i) integers[i] = GLint(values[i]);
  if (shape.base == 'u') {
    std::vector<GLuint> u(integers.begin(), integers.end());
    switch (shape.rows) {
      case 1: glUniform1uiv(at, elements, u.data()); break;
      case 2: glUniform2uiv(at, elements, u.data()); break;
      case 3: glUniform3uiv(at, elements, u.data()); break;
      default: glUniform4uiv(at, elements, u.data()); break;
    }
    return;
  }
  switch (shape.rows) {
    case 1: glUniform1iv(at, elements, integers.data()); break;
    case 2: glUniform2iv(at, elements, integers.data()); break;
    case 3: glUniform3iv(at, elements, integers.data()); break;
    default: glUniform4iv(at, elements, integers.data()); break;
  }
}

}  // namespace Halvik
