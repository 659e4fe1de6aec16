/*
 * Reads an effect's text into a description of its techniques, parameters and functions, and makes
 * the copy of the text that the HLSL compiler gets. A recursive-descent parser with one token of
 * lookahead dispatches on the first token of each top-level construct. While reading, it notes the
 * ranges that the compiler must not see, and Run overwrites them with spaces at the end. Syntax
 * errors are thrown from any depth and caught around the construct, where the offset becomes a
 * line number. The lookups at the end work on the finished description.
 */
#include "platform/d3dxeffect/effectparser.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/d3dxeffect/effecttokenizer.h"

namespace Halvik {

namespace {

// Looks at the first character alone; an empty token is no word.
bool IsWord(const SEffectToken& t) {
  const unsigned char c = t.text.empty() ? 0 : static_cast<unsigned char>(t.text[0]);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsModifier(const SEffectToken& t) {
  for (std::string_view m : {"static", "uniform", "const", "extern", "shared", "volatile", "inline", "row_major",
                             "column_major", "precise", "nointerpolation", "linear", "centroid", "noperspective",
                             "groupshared"})
    if (t.IsKeyword(m)) return true;
  return false;
}

// Tests the head of the text only, so "sampler2D" passes for "sampler". The offset 0 is a filler,
// as the token serves just for the comparison.
bool StartsWithKeyword(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  SEffectToken head{text.substr(0, lowerPrefix.size()), 0};
  return head.IsKeyword(lowerPrefix);
}

// Serves one Run, which moves the result out. It holds views into the text, so the text must
// outlive the parser.
class CEffectParser {
 public:
  explicit CEffectParser(std::string_view text) : mText(text), mTokens(text) {
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') mLineEnds.push_back(i);
  }

  SEffectDescription Run() {
    SEffectToken t;
    // The error check also catches an unterminated string, which Peek records without throwing.
    while (mResult.errors.empty() && Peek(t)) {
      if (t.Is(';')) {
        Take(t);
      } else if (t.Is('#')) {
        // The parser ignores preprocessor lines, but they stay in the text for the compiler.
        SkipLine(t.offset);
      } else if (t.IsKeyword("technique")) {
        Guard(&CEffectParser::Technique);
      } else if (t.IsKeyword("struct")) {
        Guard(&CEffectParser::Struct);
      } else if (t.IsKeyword("typedef")) {
        Guard(&CEffectParser::SkipStatement);
      } else {
        Guard(&CEffectParser::Declaration);
      }
    }
    mResult.compilerText.assign(mText);
    // Line breaks are left alone and the length does not change, so lines and columns in compiler
    // messages still fit the source. Ranges may overlap, since blanking a character twice does no
    // harm.
    for (auto [from, to] : mBlanks)
      for (size_t i = from; i < to && i < mResult.compilerText.size(); ++i)
        if (mResult.compilerText[i] != '\n' && mResult.compilerText[i] != '\r') mResult.compilerText[i] = ' ';
    return std::move(mResult);
  }

 private:
  struct SyntaxError {
    size_t offset;
    std::string message;
  };

  // Runs one top-level construct. The first error ends the reading: an effect with one
  // does not compile, and the reading after it would only guess.
  void Guard(void (CEffectParser::*construct)()) {
    try {
      (this->*construct)();
    } catch (const SyntaxError& error) {
      mResult.errors.push_back({LineOf(error.offset), error.message});
    }
  }

  int LineOf(size_t offset) const {
    return 1 + int(std::lower_bound(mLineEnds.begin(), mLineEnds.end(), offset) - mLineEnds.begin());
  }

  bool Peek(SEffectToken& t) {
    if (!mHavePeek) {
      if (!mTokens.Next(mPeek)) return false;
      // The token is widened here to the whole string with both quotes, and the tokenizer is moved
      // past it. Otherwise a ';' or '}' inside a string would be taken for syntax.
      if (mPeek.Is('"')) {
        size_t close = mText.find('"', mPeek.offset + 1);
        if (close == std::string_view::npos) {
          mResult.errors.push_back({LineOf(mPeek.offset), "unterminated string"});
          // The string then runs to the end of the text, so the tokenizer has nothing left to
          // read.
          close = mText.size() - 1;
        }
        mPeek.text = mText.substr(mPeek.offset, close + 1 - mPeek.offset);
        mTokens.Seek(close + 1);
      }
      mHavePeek = true;
    }
    t = mPeek;
    return true;
  }
  // Running out of text is an error here, whereas Peek just returns false. Loops that call this
  // therefore cannot spin at the end.
  void Take(SEffectToken& t) {
    if (!Peek(t)) throw SyntaxError{mText.size(), "unexpected end of the text"};
    mHavePeek = false;
    mLast = t;
  }
  SEffectToken Take() {
    SEffectToken t;
    Take(t);
    return t;
  }
  bool PeekIs(char c) {
    SEffectToken t;
    return Peek(t) && t.Is(c);
  }
  void Expect(char c, const char* where) {
    const SEffectToken t = Take();
    if (!t.Is(c)) throw SyntaxError{t.offset, std::string("expected '") + c + "' " + where + ", found '" +
                                                  std::string(t.text) + "'"};
  }
  std::string Word(const char* what) {
    const SEffectToken t = Take();
    if (!IsWord(t)) throw SyntaxError{t.offset, std::string("expected ") + what + ", found '" + std::string(t.text) + "'"};
    return std::string(t.text);
  }
  std::string Raw(size_t from, size_t to) const { return std::string(mText.substr(from, to - from)); }
  void SkipLine(size_t offset) {
    const size_t end = mText.find('\n', offset);
    // The lookahead still holds the '#'; if it were kept, Run would meet the same token again.
    mHavePeek = false;
    mTokens.Seek(end == std::string_view::npos ? mText.size() : end + 1);
  }

  // Tokens up to (not including) one of the stop characters at depth 0 of (), [] and {};
  // the raw text between. An empty value is an error.
  std::string Value(std::string_view stops, const char* where) {
    SEffectToken t;
    int depth = 0;
    size_t from = 0, to = 0;
    bool any = false;
    for (;;) {
      if (!Peek(t)) throw SyntaxError{mText.size(), std::string("unexpected end of the text in ") + where};
      // Checked before the brackets are counted, so a closing bracket can itself be a stop. With
      // the stops ",)" the text "f(a, b), c" yields "f(a, b)": the inner comma and bracket are met
      // at depth 1.
      if (depth == 0 && t.text.size() == 1 && stops.find(t.text[0]) != std::string_view::npos) break;
      Take(t);
      if (t.Is('(') || t.Is('{') || t.Is('[')) ++depth;
      // The depth drops only for a closing bracket, because && skips the decrement otherwise.
      // Below zero means it closes something opened outside the value.
      if ((t.Is(')') || t.Is('}') || t.Is(']')) && --depth < 0)
        throw SyntaxError{t.offset, std::string("unbalanced '") + std::string(t.text) + "' in " + where};
      if (!any) from = t.offset;
      to = t.End();
      any = true;
    }
    if (!any) throw SyntaxError{t.offset, std::string("missing value in ") + where};
    return Raw(from, to);
  }

  // The opening brace must have been taken already, hence the depth of 1. The matching closing
  // brace is taken too.
  void SkipBlockBody() {
    int depth = 1;
    SEffectToken t;
    while (depth > 0) {
      Take(t);
      if (t.Is('{')) ++depth;
      if (t.Is('}')) --depth;
    }
  }

  // A semicolon inside braces does not end the statement: "typedef struct { float a; } S;" is
  // skipped up to the last one.
  void SkipStatement() {
    SEffectToken t;
    int depth = 0;
    do {
      Take(t);
      if (t.Is('{')) ++depth;
      if (t.Is('}')) --depth;
    } while (!(t.Is(';') && depth <= 0));
  }

  // The caller must have seen the '<' as the next token, as it is taken unchecked.
  std::vector<SEffectAnnotation> Annotations() {
    std::vector<SEffectAnnotation> list;
    const size_t from = Take().offset;  // "<"
    while (!PeekIs('>')) {
      SEffectAnnotation a;
      a.type = Word("an annotation type");
      a.name = Word("an annotation name");
      Expect('=', "in an annotation");
      a.value = Value(";", "an annotation");
      // Strips the quotes that Peek left on a string; other values stay as written.
      if (a.value.size() >= 2 && a.value.front() == '"' && a.value.back() == '"')
        a.value = a.value.substr(1, a.value.size() - 2);
      Expect(';', "after an annotation");
      list.push_back(std::move(a));
    }
    // Blanks the list from '<' through '>', so the compiler sees a plain declaration.
    mBlanks.emplace_back(from, Take().End());
    return list;
  }

  // One `name [index] = value;` statement.
  SEffectState State() {
    SEffectState s;
    const SEffectToken first = Take();
    if (!IsWord(first)) throw SyntaxError{first.offset, "expected a state name, found '" + std::string(first.text) + "'"};
    s.name = std::string(first.text);
    s.line = LineOf(first.offset);
    if (PeekIs('[')) {
      Take();
      s.index = std::atoi(Value("]", "a state index").c_str());
      Expect(']', "after a state index");
    }
    Expect('=', ("after the state " + s.name).c_str());
    SEffectToken t;
    // For "compile p main(1, float2(0, 1))" the profile is "p", the value "main", and the
    // arguments are "1" and "float2(0, 1)".
    if (Peek(t) && t.IsKeyword("compile")) {
      Take();
      s.isProgram = true;
      s.profile = Word("a profile");
      s.value = Word("an entry function");
      Expect('(', "after the entry function");
      while (!PeekIs(')')) {
        s.arguments.push_back(Value(",)", "a program argument"));
        if (PeekIs(',')) Take();
      }
      Take();
    } else {
      // Stops only at a semicolon, so the last state before a closing brace needs one too; without
      // it the brace is reported as unbalanced.
      s.value = Value(";", ("the state " + s.name).c_str());
    }
    Expect(';', ("after the state " + s.name).c_str());
    return s;
  }

  void Technique() {
    const size_t from = Take().offset;
    SEffectTechnique technique;
    SEffectToken t;
    // The name is optional: a '<' or '{' is no word and is left for the next checks.
    if (Peek(t) && IsWord(t)) technique.name = Word("a technique name");
    if (PeekIs('<')) technique.annotations = Annotations();
    Expect('{', "to open the technique");
    while (!PeekIs('}')) {
      Take(t);
      if (!t.IsKeyword("pass")) throw SyntaxError{t.offset, "expected 'pass', found '" + std::string(t.text) + "'"};
      SEffectPass pass;
      SEffectToken n;
      if (Peek(n) && IsWord(n)) pass.name = Word("a pass name");
      if (PeekIs('<')) pass.annotations = Annotations();
      Expect('{', "to open the pass");
      while (!PeekIs('}')) pass.states.push_back(State());
      Take();
      technique.passes.push_back(std::move(pass));
    }
    // The whole block, from the keyword to the closing brace, is hidden from the compiler.
    mBlanks.emplace_back(from, Take().End());
    mResult.techniques.push_back(std::move(technique));
  }

  // Only steps over the structure, whose text stays for the compiler. The final skip takes
  // everything from the closing brace to the semicolon.
  void Struct() {
    Take();
    Word("a structure name");
    Expect('{', "to open the structure");
    SkipBlockBody();
    SkipStatement();
  }

  // Called with the '(' as the next token. Bodies are skipped, not read; only the signature is
  // kept.
  void Function(std::string returnType, std::string name) {
    SEffectFunction f;
    f.name = std::move(name);
    f.returnType = std::move(returnType);
    Take();  // "("
    while (!PeekIs(')')) {
      SEffectFunctionParameter p;
      SEffectToken t;
      int depth = 0;
      size_t from = 0, to = 0;
      bool any = false, named = false;
      while (Peek(t) && !(depth == 0 && (t.Is(',') || t.Is(')')))) {
        Take(t);
        if (t.Is('(')) ++depth;
        if (t.Is(')')) --depth;
        if (!any) from = t.offset;
        any = true;
        to = t.End();
        if (t.IsKeyword("uniform")) p.isUniform = true;
        // The name is the last word before the first ':', '=' or '['. In "uniform float3 dir :
        // TEXCOORD0" it moves from "uniform" to "float3" to "dir" and then stays.
        if (depth == 0 && (t.Is(':') || t.Is('=') || t.Is('['))) named = true;
        if (!named && IsWord(t)) p.name = std::string(t.text);
      }
      // Reached by a stray comma and also at the end of the text, where this throw ends the outer
      // loop.
      if (!any) throw SyntaxError{t.offset, "empty parameter in " + f.name};
      p.text = Raw(from, to);
      f.parameters.push_back(std::move(p));
      if (PeekIs(',')) Take();
    }
    Take();
    if (PeekIs(':')) {
      Take();
      f.semantic = Word("a semantic");
    }
    // A prototype is recorded just like a definition, so a function declared first appears twice.
    const SEffectToken t = Take();
    if (t.Is('{'))
      SkipBlockBody();
    else if (!t.Is(';'))
      throw SyntaxError{t.offset, "expected the body of " + f.name + ", found '" + std::string(t.text) + "'"};
    mResult.functions.push_back(std::move(f));
  }

  void Declaration() {
    SEffectToken t;
    Peek(t);
    const size_t from = t.offset;
    SEffectParameter base;
    while (Peek(t) && IsModifier(t)) {
      Take(t);
      base.isStatic |= t.IsKeyword("static");
      base.isConst |= t.IsKeyword("const");
      base.isUniform |= t.IsKeyword("uniform");
      if (t.IsKeyword("shared")) {
        base.isShared = true;
        // Only the keyword is blanked; the rest of the declaration still reaches the compiler, and
        // the flag keeps the information.
        mBlanks.emplace_back(t.offset, t.End());
      }
    }
    const SEffectToken type = Take();
    if (!IsWord(type)) throw SyntaxError{type.offset, "expected a declaration, found '" + std::string(type.text) + "'"};
    base.type = std::string(type.text);
    if (PeekIs('<')) {  // vector<float, 4> and the like
      Take();
      const std::string inner = Value(">", "a template type");
      Expect('>', "after a template type");
      base.type += "<" + inner + ">";
    }
    std::string name = Word("a name");
    // The '(' after the name is all that tells a function from a variable. The modifiers read so
    // far are dropped.
    if (PeekIs('(')) return Function(base.type, name);
    // Texture and string declarations are kept in the description but taken out of the compiler's
    // text.
    const bool removed = base.IsTexture() || type.IsKeyword("string");
    for (;;) {
      // Each declarator starts from a copy of the shared part, so in "float a, b[2];" both get the
      // type but only b the array size.
      SEffectParameter p = base;
      p.name = std::move(name);
      while (PeekIs('[')) {
        Take();
        const int n = std::atoi(Value("]", "an array size").c_str());
        // Several dimensions are multiplied into one count: [2][3] gives 2, then 6.
        p.elements = p.elements ? p.elements * n : n;
        Expect(']', "after an array size");
      }
      while (PeekIs(':')) {
        Take();
        const std::string word = Word("a semantic");
        // Register and packing clauses are read past and not stored, so they don't replace a real
        // semantic.
        if (SEffectToken{word, 0}.IsKeyword("register") || SEffectToken{word, 0}.IsKeyword("packoffset")) {
          Expect('(', "after register");
          Value(")", "a register");
          Expect(')', "after a register");
        } else {
          p.semantic = word;
        }
      }
      if (PeekIs('<')) p.annotations = Annotations();
      if (PeekIs('=')) {
        const size_t equals = Take().offset;
        if (Peek(t) && t.IsKeyword("sampler_state")) {
          Take();
          Expect('{', "to open sampler_state");
          while (!PeekIs('}')) p.samplerStates.push_back(State());
          // Blanks from the '=' to the closing brace, leaving the compiler a bare sampler
          // declaration such as "sampler2D s ;".
          mBlanks.emplace_back(equals, Take().End());
          for (const SEffectState& s : p.samplerStates)
            if (SEffectToken{s.name, 0}.IsKeyword("texture")) {
              std::string v = s.value;
              // The texture may be written as "<name>" or "(name)"; dropping brackets and spaces
              // leaves the bare name.
              v.erase(std::remove_if(v.begin(), v.end(), [](char c) { return c == '<' || c == '>' || c == '(' || c == ')' || c == ' '; }), v.end());
              p.texture = v;
            }
        } else {
          // Commas inside brackets don't end the value, so "float3(1, 0, 0)" stays whole while a
          // comma outside starts the next declarator.
          p.initializer = Value(",;", ("the value of " + p.name).c_str());
        }
      }
      mResult.parameters.push_back(std::move(p));
      const SEffectToken next = Take();
      if (next.Is(';')) {
        // Runs from the first modifier to the semicolon and so covers every declarator of the
        // statement.
        if (removed) mBlanks.emplace_back(from, next.End());
        return;
      }
      if (!next.Is(',')) throw SyntaxError{next.offset, "expected ';' after the declaration, found '" + std::string(next.text) + "'"};
      name = Word("a name");
    }
  }

  std::string_view mText;
  CEffectTokenizer mTokens;
  SEffectToken mPeek, mLast;
  bool mHavePeek = false;
  std::vector<std::pair<size_t, size_t>> mBlanks;
  std::vector<size_t> mLineEnds;  // offsets of the line feeds
  SEffectDescription mResult;
};

// Gives the first state that has a matching name and a compile expression; a plain assignment to
// the same name is passed over. The pointer goes into the caller's vector and lasts only while
// that is unchanged.
const SEffectState* ProgramOf(const std::vector<SEffectState>& states, std::initializer_list<std::string_view> names) {
  for (const SEffectState& s : states)
    for (std::string_view n : names)
      if (s.isProgram && SEffectToken{s.name, 0}.IsKeyword(n)) return &s;
  return nullptr;
}

}  // namespace

const SEffectState* SEffectPass::VertexProgram() const { return ProgramOf(states, {"vertexprogram", "vertexshader"}); }
const SEffectState* SEffectPass::FragmentProgram() const {
  return ProgramOf(states, {"fragmentprogram", "pixelshader", "pixelprogram"});
}

bool SEffectParameter::IsTexture() const { return StartsWithKeyword(type, "texture"); }
bool SEffectParameter::IsSampler() const { return StartsWithKeyword(type, "sampler"); }

// Compares names exactly and gives the first match, or null. The pointer is invalid once the
// parameter vector changes.
const SEffectParameter* SEffectDescription::FindParameter(std::string_view name) const {
  for (const SEffectParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

const SEffectFunction* SEffectDescription::FindFunction(std::string_view name) const {
  for (const SEffectFunction& f : functions)
    if (f.name == name) return &f;
  return nullptr;
}

// Lists each entry function once, in order of first use, though several passes may share it. The
// names carry no stage.
std::vector<std::string> SEffectDescription::EntryNames() const {
  std::vector<std::string> names;
  auto add = [&](const SEffectState* s) {
    if (s && std::find(names.begin(), names.end(), s->value) == names.end()) names.push_back(s->value);
  };
  for (const SEffectTechnique& t : techniques)
    for (const SEffectPass& p : t.passes) {
      add(p.VertexProgram());
      add(p.FragmentProgram());
    }
  return names;
}

SEffectDescription ParseEffect(std::string_view text) { return CEffectParser(text).Run(); }

int LineOfOffset(std::string_view text, size_t offset) {
  if (offset > text.size()) offset = text.size();
  return 1 + int(std::count(text.begin(), text.begin() + offset, '\n'));
}

}  // namespace Halvik
