#pragma once
// The register bytecode. An instruction is 32 bits: opcode (8), A (8), B (8), C (8); Bx is the 16 bits
// of B and C together, sBx the same biased by kBiasSBx. R[x] is register x of the running frame
// (R[0] is `this`), K[x] a constant of the function, U[x] its free variable x.

#include <cstdint>

namespace squirrel {

enum OpCode : uint8_t {
    OP_LOADK,       // A Bx     R[A] = K[Bx]
    OP_LOADINT,     // A sBx    R[A] = sBx
    OP_LOADNULL,    // A B      R[A .. A+B] = null
    OP_LOADBOOL,    // A B      R[A] = (B != 0)
    OP_MOVE,        // A B      R[A] = R[B]
    OP_GETOUTER,    // A B      R[A] = U[B]
    OP_GETENV,      // A Bx     R[A] = this[K[Bx]], else root[K[Bx]], else error
    OP_SETENV,      // A Bx     this[K[Bx]] = R[A] (root when `this` lacks the key), else error
    OP_GETROOT,     // A Bx     R[A] = root[K[Bx]]
    OP_ROOT,        // A        R[A] = the root table
    OP_NEWTABLE,    // A B      R[A] = {} sized for B slots
    OP_NEWARRAY,    // A B      R[A] = [] with room for B items
    OP_APPEND,      // A B      R[A].append(R[B])
    OP_GET,         // A B C    R[A] = R[B][R[C]]
    OP_GETK,        // A B C    R[A] = R[B][K[C]]
    OP_SET,         // A B C    R[A][R[B]] = R[C]
    OP_SETK,        // A B C    R[A][K[B]] = R[C]
    OP_NEWSLOT,     // A B C    R[A][R[B]] <- R[C]
    OP_DELETE,      // A B C    R[A] = delete R[B][R[C]]
    OP_ADD,         // A B C    R[A] = R[B] + R[C]
    OP_SUB,         // A B C    R[A] = R[B] - R[C]
    OP_MUL,         // A B C    R[A] = R[B] * R[C]
    OP_DIV,         // A B C    R[A] = R[B] / R[C]
    OP_MOD,         // A B C    R[A] = R[B] % R[C]
    OP_ADDK,        // A B C    R[A] = R[B] + K[C]
    OP_SUBK,        // A B C    R[A] = R[B] - K[C]
    OP_MULK,        // A B C    R[A] = R[B] * K[C]
    OP_DIVK,        // A B C    R[A] = R[B] / K[C]
    OP_MODK,        // A B C    R[A] = R[B] % K[C]
    OP_ADDI,        // A B C    R[A] = R[B] + (signed 8-bit C)
    OP_BITAND,      // A B C    R[A] = R[B] & R[C]
    OP_BITOR,       // A B C    R[A] = R[B] | R[C]
    OP_BITXOR,      // A B C    R[A] = R[B] ^ R[C]
    OP_SHL,         // A B C    R[A] = R[B] << R[C]
    OP_SHR,         // A B C    R[A] = R[B] >> R[C]
    OP_USHR,        // A B C    R[A] = R[B] >>> R[C]
    OP_BITANDK,     // A B C    R[A] = R[B] & K[C]
    OP_BITORK,      // A B C    R[A] = R[B] | K[C]
    OP_BITXORK,     // A B C    R[A] = R[B] ^ K[C]
    OP_SHLK,        // A B C    R[A] = R[B] << K[C]
    OP_SHRK,        // A B C    R[A] = R[B] >> K[C]
    OP_USHRK,       // A B C    R[A] = R[B] >>> K[C]
    OP_UNM,         // A B      R[A] = -R[B]
    OP_NOT,         // A B      R[A] = !R[B]
    OP_BITNOT,      // A B      R[A] = ~R[B]
    OP_EQ,          // A B C    R[A] = R[B] == R[C]
    OP_NE,          // A B C    R[A] = R[B] != R[C]
    OP_LT,          // A B C    R[A] = R[B] < R[C]
    OP_LE,          // A B C    R[A] = R[B] <= R[C]
    OP_GT,          // A B C    R[A] = R[B] > R[C]
    OP_GE,          // A B C    R[A] = R[B] >= R[C]
    OP_JCMP,        // A B C    if (R[A] <op C&7> R[B]) != (C & kCmpInvert) skip the next word (a JMP)
    OP_JCMPI,       // A B C    if (R[A] <op C&7> signed 8-bit B) != (C & kCmpInvert) skip the next word (a JMP)
    OP_JMP,         // sBx      pc += sBx
    OP_JMPF,        // A sBx    if !R[A] then pc += sBx
    OP_JMPT,        // A sBx    if R[A] then pc += sBx
    OP_CALL,        // A B C    R[A] = F(this = R[A+1], args R[A+2 .. A+B]); F = R[(C>>1) - 1] if C>>1, else R[A];
                    //          first R[A+1] = R[0] if C & 1
    OP_TAILCALL,    // A B C    return F(this = R[A+1], args R[A+2 .. A+B]), reusing this frame; F and C as CALL
    OP_PREPCALL,    // A B C    R[A] = R[B][R[C]]; R[A+1] = R[B] (the caller's `this` when R[B] is a class)
    OP_PREPCALLK,   // A B C    R[A] = R[B][K[C]]; R[A+1] = R[B] (the caller's `this` when R[B] is a class)
    OP_RETURN,      // A B      return B ? R[A] : null
    OP_CLOSURE,     // A Bx     R[A] = closure of nested function Bx; defaults then free values from R[A+1 ..]
    OP_YIELD,       // A B      suspend the generator, handing out B ? R[A] : null
    OP_RESUME,      // A B      R[A] = resume R[B]
    OP_FOREACH,     // A B C    next step of iterating R[A] (state in R[A+1]): R[B] = key, R[C] = value and
                    //          go to the following JMP's target; when done, skip that JMP
    OP_TYPEOF,      // A B      R[A] = typeof R[B]
    OP_INSTANCEOF,  // A B C    R[A] = R[B] instanceof R[C]
    OP_IN,          // A B C    R[A] = R[B] in R[C]
    OP_CLONE,       // A B      R[A] = clone R[B]
    OP_DELEGATE,    // A B C    R[A] = delegate R[B] : R[C]
    OP_CLASS,       // A B C    R[A] = new class, base R[B] (B = 255: none), attributes R[C] (C = 255: none)
    OP_MEMBER,      // A B C    class R[A] member R[B] = R[B+1] with attributes R[B+2]; C = 1 when static
    OP_THROW,       // A        throw R[A]
    OP_PUSHTRAP,    // A sBx    on error: R[A] = error, pc += sBx
    OP_POPTRAP,     //          drop the innermost trap
    OP_VARGC,       // A        R[A] = number of variable arguments
    OP_VARGV,       // A B      R[A] = vargv[R[B]]
    OP_LINE,        //          a new source line begins: the debug hook's 'l' event, when a hook is set
    OP_COUNT
};

constexpr int32_t kBiasSBx = 0x8000;

// Comparison kinds of OP_JCMP.
enum CompareKind : uint8_t { kCmpLt, kCmpLe, kCmpGt, kCmpGe, kCmpEq, kCmpNe };
constexpr uint32_t kCmpInvert = 8;  // or-ed into C: skip the JMP when the comparison does not hold
constexpr int32_t kNoReg = 255;
constexpr int32_t kMaxCalleeLocal = 127;  // OP_CALL's C names a local below this as the function

inline uint32_t encodeABC(OpCode op, uint32_t a, uint32_t b, uint32_t c) {
    return op | (a << 8) | (b << 16) | (c << 24);
}
inline uint32_t encodeABx(OpCode op, uint32_t a, uint32_t bx) {
    return op | (a << 8) | (bx << 16);
}
inline OpCode opOf(uint32_t i) {
    return static_cast<OpCode>(i & 0xFF);
}
inline uint32_t argA(uint32_t i) {
    return (i >> 8) & 0xFF;
}
inline uint32_t argB(uint32_t i) {
    return (i >> 16) & 0xFF;
}
inline uint32_t argC(uint32_t i) {
    return i >> 24;
}
inline uint32_t argBx(uint32_t i) {
    return i >> 16;
}
inline int32_t argSBx(uint32_t i) {
    return static_cast<int32_t>(i >> 16) - kBiasSBx;
}

}  // namespace squirrel
