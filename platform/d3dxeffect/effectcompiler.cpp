/*
 * Compiles in two library stages and then edits text: glslang parses, links and emits SPIR-V,
 * SPIRV-Cross reflects on that module, has its inputs and outputs renamed, and prints GLSL. The
 * small helpers turn a semantic into a base and index, and from there into a built-in attribute, a
 * generic location or a reading expression. CompileEffectStage runs the steps in a fixed order,
 * since names, decorations and options count only if set before the GLSL is printed. A failing
 * step returns early with ok still false and the messages gathered so far.
 */
#include "platform/d3dxeffect/effectcompiler.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross_c.h>

#include <cctype>
#include <memory>

namespace Halvik {

namespace {

// Ties glslang's process-wide setup to an object's lifetime, so the finalize call pairs with the
// initialize call.
struct SProcess {
  SProcess() { glslang::InitializeProcess(); }
  ~SProcess() { glslang::FinalizeProcess(); }
};

// The function-local static is built on the first call only, and C++ makes that one-time
// construction hold across threads. Its destructor runs at program exit.
void EnsureProcess() { static SProcess process; }

// "TEXCOORD" and "TEXCOORD0" alike: the upper-case base and the index.
std::pair<std::string, int> SplitSemantic(const char* semantic) {
  // A null semantic is read as an empty one and yields an empty base with index 0.
  std::string s = semantic ? semantic : "";
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  // Walks back over the trailing digits: "texcoord12" ends with digits at 8, giving "TEXCOORD" and
  // 12. With no digits the index is 0.
  size_t digits = s.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1]))) --digits;
  const int index = digits < s.size() ? std::atoi(s.c_str() + digits) : 0;
  return {s.substr(0, digits), index};
}

// The conventional attribute of a vertex input, with its component count; null for none.
const char* ConventionalInput(const std::string& base, int index, unsigned* size) {
  *size = 4;
  if (base == "POSITION" && index == 0) return "gl_Vertex";
  // The comma operator sets the size before the name is returned, because gl_Normal has three
  // components where the other attributes have four.
  if (base == "NORMAL" && index == 0) return *size = 3, "gl_Normal";
  if (base == "COLOR" && index == 0) return "gl_Color";
  if (base == "COLOR" && index == 1) return "gl_SecondaryColor";
  static const char* const texcoords[] = {"gl_MultiTexCoord0", "gl_MultiTexCoord1", "gl_MultiTexCoord2",
                                          "gl_MultiTexCoord3", "gl_MultiTexCoord4", "gl_MultiTexCoord5",
                                          "gl_MultiTexCoord6", "gl_MultiTexCoord7"};
  // TEXCOORD8 and above get null, and the caller then writes no macro for them.
  if (base == "TEXCOORD" && index >= 0 && index < 8) return texcoords[index];
  return nullptr;
}

// A result of -1 means no fixed location; the caller then records nothing for the input.
int GenericInputLocation(const std::string& base) {
  if (base == "BLENDWEIGHT") return 6;
  if (base == "BLENDINDICES") return 7;
  if (base == "TANGENT") return 14;
  return -1;
}

// The expression that reads a conventional attribute as a value of `want` floats.
std::string Widen(const char* builtin, unsigned have, unsigned want) {
  if (want == have) return builtin;
  // GLSL has no vec1, so a single float is read with a swizzle instead of a constructor.
  if (want == 1) return std::string(builtin) + ".x";
  if (want < have) return "vec" + std::to_string(want) + "(" + builtin + ")";
  std::string e = "vec" + std::to_string(want) + "(" + builtin;
  // Missing components are filled as in a homogeneous vector, with only the fourth set to one:
  // gl_Normal read as four floats becomes "vec4(gl_Normal, 1.0)".
  for (unsigned i = have; i < want; ++i) e += i == 3 ? ", 1.0" : ", 0.0";
  return e + ")";
}

// Destroying a SPIRV-Cross context frees all that was made from it: the IR, the compiler, the
// resource lists and the returned strings. It must therefore outlive each use of them, and the
// destructor covers the early returns.
struct SContext {
  spvc_context context = nullptr;
  ~SContext() {
    if (context) spvc_context_destroy(context);
  }
};

}  // namespace

// CompileEffectStage passes its text on as given, so a caller that needs these macros must prepend
// them itself.
const char* EffectPrelude() {
  return "#define fixed half\n#define fixed2 half2\n#define fixed3 half3\n#define fixed4 half4\n"
         "#define fixed3x3 half3x3\n#define fixed4x4 half4x4\n#line 1\n";
}

const char* EffectCompilerVersion() {
  // The string is static so that the returned pointer stays valid for the rest of the program.
  static const std::string version = std::string("glslang ") + glslang::GetGlslVersionString() + " spirv-cross-c " +
                                     std::to_string(SPVC_C_API_VERSION_MAJOR) + "." +
                                     std::to_string(SPVC_C_API_VERSION_MINOR) + "." +
                                     std::to_string(SPVC_C_API_VERSION_PATCH);
  return version.c_str();
}

SEffectStageCode CompileEffectStage(const std::string& text, const std::string& entry, EEffectStage stage,
                                    int glslVersion) {
  EnsureProcess();
  SEffectStageCode out;
  const EShLanguage language = stage == EEffectStage::Vertex ? EShLangVertex : EShLangFragment;
  glslang::TShader shader(language);
  const char* strings[] = {text.c_str()};
  // glslang keeps the pointers, not copies, so the array and the text must live until the parse is
  // done.
  shader.setStrings(strings, 1);
  shader.setEntryPoint(entry.c_str());
  shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
  shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
  shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
  // Makes glslang write the HLSL semantics into the SPIR-V as decorations. The loops below read
  // them back; without this they would find only empty semantics.
  shader.setEnvTargetHlslFunctionality1();
  shader.setAutoMapLocations(true);
  shader.setAutoMapBindings(true);
  const EShMessages messages = EShMessages(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules);
  const bool parsed = shader.parse(GetDefaultResources(), 100, false, messages);
  // Taken before the result is checked, so the warnings of a successful parse are kept as well.
  out.listing = shader.getInfoLog();
  if (!parsed) return out;
  // Declared after the shader so that it is destroyed first, as the program holds a pointer to the
  // shader.
  glslang::TProgram program;
  program.addShader(&shader);
  if (!program.link(messages)) {
    out.listing += program.getInfoLog();
    return out;
  }
  if (program.buildReflection())
    for (int i = 0; i < program.getNumUniformVariables(); ++i) {
      std::string name = program.getUniformName(i);
      // Keeps only what follows the last dot: "block.tint" becomes "tint", and a name without a
      // dot stays whole.
      const size_t dot = name.rfind('.');
      if (dot != std::string::npos) name.erase(0, dot + 1);
      out.liveParameters.push_back(name);
    }
  std::vector<unsigned> spirv;
  glslang::SpvOptions options;
  options.disableOptimizer = true;
  glslang::GlslangToSpv(*program.getIntermediate(language), spirv, &options);

  SContext holder;
  if (spvc_context_create(&holder.context) != SPVC_SUCCESS) return out;
  spvc_parsed_ir ir = nullptr;
  spvc_compiler compiler = nullptr;
  spvc_compiler_options glslOptions = nullptr;
  // The calls depend on one another, and the short circuit stops at the first failure. The error
  // text belongs to the context, so it is appended to the listing before the holder goes.
  if (spvc_context_parse_spirv(holder.context, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
      spvc_context_create_compiler(holder.context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                   &compiler) != SPVC_SUCCESS ||
      spvc_compiler_create_compiler_options(compiler, &glslOptions) != SPVC_SUCCESS) {
    out.listing += spvc_context_get_last_error_string(holder.context);
    return out;
  }
  spvc_compiler_options_set_uint(glslOptions, SPVC_COMPILER_OPTION_GLSL_VERSION, unsigned(glslVersion));
  spvc_compiler_options_set_bool(glslOptions, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
  spvc_compiler_options_set_bool(glslOptions, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
  // Writes the uniform buffer as an ordinary uniform of structure type, which is what makes a
  // parameter reachable as a member of "fx".
  spvc_compiler_options_set_bool(glslOptions, SPVC_COMPILER_OPTION_GLSL_EMIT_UNIFORM_BUFFER_AS_PLAIN_UNIFORMS,
                                 SPVC_TRUE);
  spvc_compiler_install_compiler_options(compiler, glslOptions);

  spvc_resources resources = nullptr;
  spvc_compiler_create_shader_resources(compiler, &resources);
  // Copies the list into a vector of its own, so the loops don't walk the library's array while
  // they change names and decorations.
  auto list = [&](spvc_resource_type type) {
    const spvc_reflected_resource* items = nullptr;
    size_t count = 0;
    spvc_resources_get_resource_list_for_type(resources, type, &items, &count);
    return std::vector<spvc_reflected_resource>(items, items + count);
  };
  // Conventional inputs are read through macros; the declarations SPIRV-Cross writes for
  // them are taken out of the text afterwards.
  std::vector<std::pair<std::string, std::string>> macros;
  for (const spvc_reflected_resource& r : list(SPVC_RESOURCE_TYPE_STAGE_INPUT)) {
    const auto [base, index] = SplitSemantic(spvc_compiler_get_decoration_string(compiler, r.id, SpvDecorationHlslSemanticGOOGLE));
    const std::string semantic = base + std::to_string(index);
    if (stage == EEffectStage::Fragment) {
      // A fragment input with a position semantic is no varying: marked as a built-in, it is
      // printed as gl_FragCoord.
      if (base == "POSITION" || base == "VPOS") {
        spvc_compiler_set_decoration(compiler, r.id, SpvDecorationBuiltIn, SpvBuiltInFragCoord);
      } else {
        // This must be spelled exactly as the vertex branch for outputs spells it, since the two
        // stages are linked by name: both give "fx_v_TEXCOORD0" for TEXCOORD or TEXCOORD0.
        spvc_compiler_set_name(compiler, r.id, ("fx_v_" + semantic).c_str());
      }
      continue;
    }
    spvc_type type = spvc_compiler_get_type_handle(compiler, r.base_type_id);
    unsigned have = 4;
    const char* builtin = ConventionalInput(base, index, &have);
    const std::string name = "fx_in_" + semantic;
    spvc_compiler_set_name(compiler, r.id, name.c_str());
    // The conventional attributes are floating point, so only a float input can be read through a
    // macro. Others fall through to the generic locations.
    if (builtin && spvc_type_get_basetype(type) == SPVC_BASETYPE_FP32) {
      // An input "float3 p : POSITION" gives the macro fx_in_POSITION0 with the expression
      // "vec3(gl_Vertex)".
      macros.emplace_back(name, Widen(builtin, have, spvc_type_get_vector_size(type)));
    } else if (GenericInputLocation(base) >= 0) {
      out.attributeLocations.emplace_back(name, uint32_t(GenericInputLocation(base)));
    }
  }
  for (const spvc_reflected_resource& r : list(SPVC_RESOURCE_TYPE_STAGE_OUTPUT)) {
    const auto [base, index] = SplitSemantic(spvc_compiler_get_decoration_string(compiler, r.id, SpvDecorationHlslSemanticGOOGLE));
    if (stage == EEffectStage::Vertex) {
      if (base == "POSITION" || base == "SV_POSITION")
        spvc_compiler_set_decoration(compiler, r.id, SpvDecorationBuiltIn, SpvBuiltInPosition);
      else if (base == "PSIZE")
        spvc_compiler_set_decoration(compiler, r.id, SpvDecorationBuiltIn, SpvBuiltInPointSize);
      else
        spvc_compiler_set_name(compiler, r.id, ("fx_v_" + base + std::to_string(index)).c_str());
    } else if (base == "DEPTH" || base == "SV_DEPTH") {
      spvc_compiler_set_decoration(compiler, r.id, SpvDecorationBuiltIn, SpvBuiltInFragDepth);
    } else {
      // The semantic's index is also the output's number: COLOR1 becomes fx_FragColor1, recorded
      // with 1.
      const std::string name = "fx_FragColor" + std::to_string(index);
      spvc_compiler_set_name(compiler, r.id, name.c_str());
      out.fragmentOutputs.emplace_back(name, uint32_t(index));
    }
  }
  for (const spvc_reflected_resource& r : list(SPVC_RESOURCE_TYPE_UNIFORM_BUFFER))
    spvc_compiler_set_name(compiler, r.id, "fx");
  for (spvc_resource_type type : {SPVC_RESOURCE_TYPE_SAMPLED_IMAGE, SPVC_RESOURCE_TYPE_SEPARATE_IMAGE,
                                  SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER})
    for (const spvc_reflected_resource& r : list(type)) {
      // Removes the numbers that automatic mapping gave, so they are not carried into the GLSL.
      spvc_compiler_unset_decoration(compiler, r.id, SpvDecorationBinding);
      spvc_compiler_unset_decoration(compiler, r.id, SpvDecorationDescriptorSet);
    }
  const char* source = nullptr;
  if (spvc_compiler_compile(compiler, &source) != SPVC_SUCCESS) {
    out.listing += spvc_context_get_last_error_string(holder.context);
    return out;
  }
  // The source belongs to the context, and the edits below need a string of their own.
  std::string glsl = source;
  std::string defines;
  // Each declaration has to go before its macro comes in: the preprocessor would otherwise expand
  // the name inside it, leaving "in vec3 vec3(gl_Vertex);", which does not compile.
  for (const auto& [name, expression] : macros) {
    // Newer GLSL declares a vertex input with "in", older GLSL with "attribute", so both are
    // tried.
    for (const char* keyword : {"in ", "attribute "}) {
      const size_t at = glsl.find("\n" + std::string(keyword));
      for (size_t line = at; line != std::string::npos; line = glsl.find("\n" + std::string(keyword), line + 1)) {
        const size_t end = glsl.find('\n', line + 1);
        const std::string declaration = glsl.substr(line + 1, end - line - 1);
        // The line must end in a space, the name and a semicolon. For "in vec3 fx_in_NORMAL0;" the
        // name has 13 characters and the space is looked for at 22 - 13 - 2 = 7. Without that
        // check a longer name with the same ending would match.
        if (declaration.size() > name.size() + 1 &&
            declaration.compare(declaration.size() - name.size() - 1, name.size() + 1, name + ";") == 0 &&
            declaration[declaration.size() - name.size() - 2] == ' ') {
          glsl.erase(line + 1, end - line);
          break;
        }
      }
    }
    defines += "#define " + name + " " + expression + "\n";
  }
  // The defines go right after the #version line.
  const size_t afterVersion = glsl.find('\n') + 1;
  // GLSL lets only comments and white space precede #version, and the macros must stand before
  // their first use.
  glsl.insert(afterVersion, defines);
  out.glsl = std::move(glsl);
  out.ok = true;
  return out;
}

}  // namespace Halvik
