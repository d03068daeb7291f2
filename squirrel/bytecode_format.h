#pragma once
// Our compiled-script file: what writeclosuretofile() writes and loadfile()/dofile() read back.
// Little-endian throughout:
//   file     := magic "\xFA\xFA" "PHSQ", u32 version, function, tag "TAIL"
//   function := value name, value sourceName, u16 nParams, u16 nDefaults, u16 nOuters, u16 maxRegs,
//               u8 flags (1 varargs, 2 generator),
//               u32 n, n × u32 instruction      u32 n, n × value constant
//               u32 n, n × value parameterName  u32 n, n × (value name, u32 startPc, u32 endPc, u16 reg)
//               u32 n, n × (u32 pc, i32 line)   u32 n, n × function (nested)
//   value    := u8 type (Null, Integer, Float, Bool, String as squirrel::Type numbers) then i32, f32,
//               u8, or u32 length and the bytes.
// A file that starts with the magic is bytecode; anything else is source text.

#include <cstdint>
#include <string_view>

namespace squirrel {

constexpr std::string_view kBytecodeMagic{"\xFA\xFAPHSQ", 6};
constexpr std::string_view kBytecodeTail{"TAIL"};
constexpr uint32_t kBytecodeVersion = 3;
constexpr uint8_t kBytecodeVarargs = 1;
constexpr uint8_t kBytecodeGenerator = 2;
// Nested functions deeper than this are refused (the compiler's own nesting limit is far lower).
constexpr int kMaxBytecodeNesting = 200;

}  // namespace squirrel
