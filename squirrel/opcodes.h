#pragma once
// The register bytecode. An instruction is 32 bits: opcode (8), A (8), B (8), C (8); Bx is the 16 bits
// of B and C together, sBx the same biased by kBiasSBx. R[x] is register x of the running frame
// (R[0] is `this`), K[x] a constant of the function, U[x] its free variable x.
//
// SQ_OPCODES is the one list of opcodes. Each entry gives the opcode's name, what each operand field
// holds (kinds below), how the code continues after it and whether B and C form one wide field; the
// enum, the names, the bytecode verifier's shapes, the disassembler and the interpreter's jump table
// are all made from it, so no table can miss an opcode.

#include <cstdint>

namespace squirrel {

// What an operand field holds.
enum OperandKind : uint8_t {
    kUnused,
    kReg,        // a register
    kRegOrNone,  // a register, or kNoReg
    kConst,      // a constant index
    kNumber,     // a plain number
    kInt,        // a number biased by kBiasSBx (wide) or a signed byte
    kOuter,      // a free-variable index
    kProto,      // a nested-function index (Bx)
    kJump,       // a jump offset (sBx) from the next instruction
};

// How the code continues after an instruction.
enum Flow : uint8_t {
    kNext,      // on to the next instruction
    kSkipNext,  // the next instruction, or the one after it
    kBranch,    // the next instruction, or the jump target
    kGoto,      // only the jump target
    kEnd,       // leaves the function
    kPushTrap,  // the next instruction with one more trap; the target (the handler) without it
    kPopTrap,   // the next instruction with one trap fewer
};

// X(NAME, A, B, C, flow, wide): for a wide opcode B is the kind of Bx / sBx and C is kUnused.
#define SQ_OPCODES(X)                                                                                        \
    X(LOADK, kReg, kConst, kUnused, kNext, true)      /* R[A] = K[Bx] */                                     \
    X(LOADINT, kReg, kInt, kUnused, kNext, true)      /* R[A] = sBx */                                       \
    X(LOADNULL, kReg, kNumber, kUnused, kNext, false) /* R[A .. A+B] = null */                               \
    X(LOADBOOL, kReg, kNumber, kUnused, kNext, false) /* R[A] = (B != 0) */                                  \
    X(MOVE, kReg, kReg, kUnused, kNext, false)        /* R[A] = R[B] */                                      \
    X(GETOUTER, kReg, kOuter, kUnused, kNext, false)  /* R[A] = U[B] */                                      \
    X(GETENV, kReg, kConst, kUnused, kNext, true)     /* R[A] = this[K[Bx]], else root[K[Bx]], else error */ \
    X(SETENV, kReg, kConst, kUnused, kNext, true)     /* this[K[Bx]] = R[A] (root when `this` lacks it) */   \
    X(GETROOT, kReg, kConst, kUnused, kNext, true)    /* R[A] = root[K[Bx]] */                               \
    X(ROOT, kReg, kUnused, kUnused, kNext, false)     /* R[A] = the root table */                            \
    X(GETPARENT, kReg, kReg, kUnused, kNext, false)   /* R[A] = R[B].parent: delegate or base class */       \
    X(NEWTABLE, kReg, kNumber, kUnused, kNext, true)  /* R[A] = {} sized for Bx slots */                     \
    X(NEWARRAY, kReg, kNumber, kUnused, kNext, false) /* R[A] = [] with room for B items */                  \
    X(APPEND, kReg, kReg, kUnused, kNext, false)      /* R[A].append(R[B]) */                                \
    X(GET, kReg, kReg, kReg, kNext, false)            /* R[A] = R[B][R[C]] */                                \
    X(GETK, kReg, kReg, kConst, kNext, false)         /* R[A] = R[B][K[C]] */                                \
    X(SET, kReg, kReg, kReg, kNext, false)            /* R[A][R[B]] = R[C] */                                \
    X(SETK, kReg, kConst, kReg, kNext, false)         /* R[A][K[B]] = R[C] */                                \
    /* as SET and SETK, but a failure is ignored (the store of an increment or a compound assignment) */     \
    X(SETQ, kReg, kReg, kReg, kNext, false)                                                                  \
    X(SETKQ, kReg, kConst, kReg, kNext, false)                                                               \
    X(NEWSLOT, kReg, kReg, kReg, kNext, false)   /* R[A][R[B]] <- R[C] */                                    \
    X(DELETE, kReg, kReg, kReg, kNext, false)    /* R[A] = delete R[B][R[C]] */                              \
    X(ADD, kReg, kReg, kReg, kNext, false)       /* R[A] = R[B] + R[C] */                                    \
    X(SUB, kReg, kReg, kReg, kNext, false)       /* R[A] = R[B] - R[C] */                                    \
    X(MUL, kReg, kReg, kReg, kNext, false)       /* R[A] = R[B] * R[C] */                                    \
    X(DIV, kReg, kReg, kReg, kNext, false)       /* R[A] = R[B] / R[C] */                                    \
    X(MOD, kReg, kReg, kReg, kNext, false)       /* R[A] = R[B] % R[C] */                                    \
    X(ADDK, kReg, kReg, kConst, kNext, false)    /* R[A] = R[B] + K[C] */                                    \
    X(SUBK, kReg, kReg, kConst, kNext, false)    /* R[A] = R[B] - K[C] */                                    \
    X(MULK, kReg, kReg, kConst, kNext, false)    /* R[A] = R[B] * K[C] */                                    \
    X(DIVK, kReg, kReg, kConst, kNext, false)    /* R[A] = R[B] / K[C] */                                    \
    X(MODK, kReg, kReg, kConst, kNext, false)    /* R[A] = R[B] % K[C] */                                    \
    X(ADDI, kReg, kReg, kInt, kNext, false)      /* R[A] = R[B] + (signed 8-bit C) */                        \
    X(SUBI, kReg, kReg, kInt, kNext, false)      /* R[A] = R[B] - (signed 8-bit C) */                        \
    X(BITAND, kReg, kReg, kReg, kNext, false)    /* R[A] = R[B] & R[C] */                                    \
    X(BITOR, kReg, kReg, kReg, kNext, false)     /* R[A] = R[B] | R[C] */                                    \
    X(BITXOR, kReg, kReg, kReg, kNext, false)    /* R[A] = R[B] ^ R[C] */                                    \
    X(SHL, kReg, kReg, kReg, kNext, false)       /* R[A] = R[B] << R[C] */                                   \
    X(SHR, kReg, kReg, kReg, kNext, false)       /* R[A] = R[B] >> R[C] */                                   \
    X(USHR, kReg, kReg, kReg, kNext, false)      /* R[A] = R[B] >>> R[C] */                                  \
    X(BITANDK, kReg, kReg, kConst, kNext, false) /* R[A] = R[B] & K[C] */                                    \
    X(BITORK, kReg, kReg, kConst, kNext, false)  /* R[A] = R[B] | K[C] */                                    \
    X(BITXORK, kReg, kReg, kConst, kNext, false) /* R[A] = R[B] ^ K[C] */                                    \
    X(SHLK, kReg, kReg, kConst, kNext, false)    /* R[A] = R[B] << K[C] */                                   \
    X(SHRK, kReg, kReg, kConst, kNext, false)    /* R[A] = R[B] >> K[C] */                                   \
    X(USHRK, kReg, kReg, kConst, kNext, false)   /* R[A] = R[B] >>> K[C] */                                  \
    X(UNM, kReg, kReg, kUnused, kNext, false)    /* R[A] = -R[B] */                                          \
    X(NOT, kReg, kReg, kUnused, kNext, false)    /* R[A] = !R[B] */                                          \
    X(BITNOT, kReg, kReg, kUnused, kNext, false) /* R[A] = ~R[B] */                                          \
    X(EQ, kReg, kReg, kReg, kNext, false)        /* R[A] = R[B] == R[C] */                                   \
    X(NE, kReg, kReg, kReg, kNext, false)        /* R[A] = R[B] != R[C] */                                   \
    X(LT, kReg, kReg, kReg, kNext, false)        /* R[A] = R[B] < R[C] */                                    \
    X(LE, kReg, kReg, kReg, kNext, false)        /* R[A] = R[B] <= R[C] */                                   \
    X(GT, kReg, kReg, kReg, kNext, false)        /* R[A] = R[B] > R[C] */                                    \
    X(GE, kReg, kReg, kReg, kNext, false)        /* R[A] = R[B] >= R[C] */                                   \
    /* if (R[A] <op C&7> R[B]) != (C & kCmpInvert) skip the next word, a JMP, else take that JMP */          \
    X(JCMP, kReg, kReg, kNumber, kSkipNext, false)                                                           \
    /* as JCMP, with signed 8-bit B for R[B] */                                                              \
    X(JCMPI, kReg, kInt, kNumber, kSkipNext, false)                                                          \
    X(JMP, kUnused, kJump, kUnused, kGoto, true) /* pc += sBx */                                             \
    X(JMPF, kReg, kJump, kUnused, kBranch, true) /* if !R[A] then pc += sBx */                               \
    X(JMPT, kReg, kJump, kUnused, kBranch, true) /* if R[A] then pc += sBx */                                \
    /* R[A] = F(this = R[A+1], args R[A+2 .. A+B]); F = R[(C>>1) - 1] if C>>1, else R[A];                    \
       first R[A+1] = R[0] if C & 1 */                                                                       \
    X(CALL, kReg, kNumber, kNumber, kNext, false)                                                            \
    /* return F(this = R[A+1], args R[A+2 .. A+B]), reusing this frame; F and C as CALL */                   \
    X(TAILCALL, kReg, kNumber, kNumber, kEnd, false)                                                         \
    /* R[A] = R[B][R[C]]; R[A+1] = R[B] (the caller's `this` when R[B] is a class) */                        \
    X(PREPCALL, kReg, kReg, kReg, kNext, false)                                                              \
    X(PREPCALLK, kReg, kReg, kConst, kNext, false) /* as PREPCALL, with the key K[C] */                      \
    X(RETURN, kReg, kNumber, kUnused, kEnd, false) /* return B ? R[A] : null */                              \
    /* R[A] = closure of nested function Bx; defaults then free values from R[A+1 ..] */                     \
    X(CLOSURE, kReg, kProto, kUnused, kNext, true)                                                           \
    X(YIELD, kReg, kNumber, kUnused, kNext, false) /* suspend the generator, handing out B ? R[A] : null */  \
    X(RESUME, kReg, kReg, kUnused, kNext, false)   /* R[A] = resume R[B] */                                  \
    /* next step of iterating R[A] (state in R[A+1]): R[B] = key, R[C] = value and go to the following       \
       JMP's target; when done, skip that JMP */                                                             \
    X(FOREACH, kReg, kReg, kReg, kSkipNext, false)                                                           \
    X(TYPEOF, kReg, kReg, kUnused, kNext, false)  /* R[A] = typeof R[B] */                                   \
    X(INSTANCEOF, kReg, kReg, kReg, kNext, false) /* R[A] = R[B] instanceof R[C] */                          \
    X(IN, kReg, kReg, kReg, kNext, false)         /* R[A] = R[B] in R[C] */                                  \
    X(CLONE, kReg, kReg, kUnused, kNext, false)   /* R[A] = clone R[B] */                                    \
    X(DELEGATE, kReg, kReg, kReg, kNext, false)   /* R[A] = delegate R[B] : R[C] */                          \
    /* R[A] = new class, base R[B] (B = 255: none), attributes R[C] (C = 255: none) */                       \
    X(CLASS, kReg, kRegOrNone, kRegOrNone, kNext, false)                                                     \
    /* class R[A] member R[B] = R[B+1] with attributes R[B+2]; C = 1 when static */                          \
    X(MEMBER, kReg, kReg, kNumber, kNext, false)                                                             \
    X(THROW, kReg, kUnused, kUnused, kEnd, false)          /* throw R[A] */                                  \
    X(PUSHTRAP, kReg, kJump, kUnused, kPushTrap, true)     /* on error: R[A] = error, pc += sBx */           \
    X(POPTRAP, kUnused, kUnused, kUnused, kPopTrap, false) /* drop the innermost trap */                     \
    X(VARGC, kReg, kUnused, kUnused, kNext, false)         /* R[A] = number of variable arguments */         \
    X(VARGV, kReg, kReg, kUnused, kNext, false)            /* R[A] = vargv[R[B]] */                          \
    /* a new source line begins: the debug hook's 'l' event, when a hook is set */                           \
    X(LINE, kUnused, kUnused, kUnused, kNext, false)

enum OpCode : uint8_t {
#define SQ_OPCODE_ENUM(name, a, b, c, flow, wide) OP_##name,
    SQ_OPCODES(SQ_OPCODE_ENUM)
#undef SQ_OPCODE_ENUM
        OP_COUNT
};

// What an opcode's fields hold and how the code goes on after it.
struct OpShape {
    OperandKind a, b, c;  // for wide forms, b is the kind of Bx / sBx and c is kUnused
    Flow flow;
    bool wide;  // B and C together form Bx / sBx
};

inline constexpr OpShape kOpShapes[OP_COUNT] = {
#define SQ_OPCODE_SHAPE(name, a, b, c, flow, wide) {a, b, c, flow, wide},
    SQ_OPCODES(SQ_OPCODE_SHAPE)
#undef SQ_OPCODE_SHAPE
};

inline constexpr const char* kOpNames[OP_COUNT] = {
#define SQ_OPCODE_NAME(name, a, b, c, flow, wide) #name,
    SQ_OPCODES(SQ_OPCODE_NAME)
#undef SQ_OPCODE_NAME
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
