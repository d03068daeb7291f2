// One table gives the operand kinds of every opcode (what opcodes.h says each field means); a
// worklist walk over the code then follows every path and tracks how many traps it has pushed.

#include "squirrel/bytecode_verifier.h"

#include <array>
#include <vector>

#include "squirrel/opcodes.h"

namespace squirrel {

namespace {

// What an operand field holds.
enum Operand : uint8_t {
    kUnused,
    kReg,        // a register
    kRegOrNone,  // a register, or kNoReg
    kConst,      // a constant index
    kNumber,     // a plain number
    kOuter,      // a free-variable index
    kProto,      // a nested-function index (Bx)
    kJump,       // a jump offset (sBx) from the next instruction
};

// How the instruction continues.
enum Flow : uint8_t {
    kNext,      // on to the next instruction
    kSkipNext,  // the next instruction, or the one after it
    kBranch,    // the next instruction, or the jump target
    kGoto,      // only the jump target
    kEnd,       // leaves the function
    kPushTrap,  // the next instruction with one more trap; the target (the handler) without it
    kPopTrap,   // the next instruction with one trap fewer
};

struct Shape {
    Operand a, b, c;  // for Bx/sBx forms, b holds the kind and c is kUnused
    Flow flow;
    bool wide;  // B and C together form Bx / sBx
};

constexpr std::array<Shape, OP_COUNT> makeShapes() {
    std::array<Shape, OP_COUNT> s{};
    auto abc = [&](OpCode op, Operand a, Operand b, Operand c) { s[op] = {a, b, c, kNext, false}; };
    auto wide = [&](OpCode op, Operand a, Operand bx) { s[op] = {a, bx, kUnused, kNext, true}; };
    wide(OP_LOADK, kReg, kConst);
    wide(OP_LOADINT, kReg, kNumber);
    abc(OP_LOADNULL, kReg, kNumber, kUnused);
    abc(OP_LOADBOOL, kReg, kNumber, kUnused);
    abc(OP_MOVE, kReg, kReg, kUnused);
    abc(OP_GETOUTER, kReg, kOuter, kUnused);
    wide(OP_GETENV, kReg, kConst);
    wide(OP_SETENV, kReg, kConst);
    wide(OP_GETROOT, kReg, kConst);
    abc(OP_ROOT, kReg, kUnused, kUnused);
    abc(OP_NEWTABLE, kReg, kNumber, kUnused);
    abc(OP_NEWARRAY, kReg, kNumber, kUnused);
    abc(OP_APPEND, kReg, kReg, kUnused);
    for (OpCode op : {OP_GET, OP_SET,    OP_NEWSLOT, OP_DELETE, OP_ADD, OP_SUB,        OP_MUL,  OP_DIV,
                      OP_MOD, OP_BITAND, OP_BITOR,   OP_BITXOR, OP_SHL, OP_SHR,        OP_USHR, OP_EQ,
                      OP_NE,  OP_LT,     OP_LE,      OP_GT,     OP_GE,  OP_INSTANCEOF, OP_IN,   OP_DELEGATE})
        abc(op, kReg, kReg, kReg);
    for (OpCode op : {OP_GETK, OP_ADDK, OP_SUBK, OP_MULK, OP_DIVK, OP_MODK, OP_BITANDK, OP_BITORK, OP_BITXORK, OP_SHLK,
                      OP_SHRK, OP_USHRK})
        abc(op, kReg, kReg, kConst);
    abc(OP_ADDI, kReg, kReg, kNumber);
    abc(OP_SETK, kReg, kConst, kReg);
    for (OpCode op : {OP_UNM, OP_NOT, OP_BITNOT, OP_RESUME, OP_TYPEOF, OP_CLONE, OP_VARGV})
        abc(op, kReg, kReg, kUnused);
    s[OP_JCMP] = {kReg, kReg, kNumber, kSkipNext, false};
    s[OP_JCMPI] = {kReg, kNumber, kNumber, kSkipNext, false};
    s[OP_JMP] = {kUnused, kJump, kUnused, kGoto, true};
    s[OP_JMPF] = {kReg, kJump, kUnused, kBranch, true};
    s[OP_JMPT] = {kReg, kJump, kUnused, kBranch, true};
    abc(OP_CALL, kReg, kNumber, kNumber);
    s[OP_TAILCALL] = {kReg, kNumber, kNumber, kEnd, false};
    abc(OP_PREPCALL, kReg, kReg, kReg);
    abc(OP_PREPCALLK, kReg, kReg, kConst);
    s[OP_RETURN] = {kReg, kNumber, kUnused, kEnd, false};
    wide(OP_CLOSURE, kReg, kProto);
    abc(OP_YIELD, kReg, kNumber, kUnused);
    s[OP_FOREACH] = {kReg, kReg, kReg, kSkipNext, false};
    abc(OP_CLASS, kReg, kRegOrNone, kRegOrNone);
    abc(OP_MEMBER, kReg, kReg, kNumber);
    s[OP_THROW] = {kReg, kUnused, kUnused, kEnd, false};
    s[OP_PUSHTRAP] = {kReg, kJump, kUnused, kPushTrap, true};
    s[OP_POPTRAP] = {kUnused, kUnused, kUnused, kPopTrap, false};
    abc(OP_VARGC, kReg, kUnused, kUnused);
    abc(OP_LINE, kUnused, kUnused, kUnused);
    return s;
}

constexpr std::array<Shape, OP_COUNT> kShapes = makeShapes();

class Verifier {
public:
    explicit Verifier(const FuncProto& p) : p_(p), size_(static_cast<int64_t>(p.code.size())) {}

    bool run() {
        if (p_.nParams < 1 || p_.nParams > p_.maxRegs || p_.nDefaults >= p_.nParams) return false;
        // The names of the parameters, `this` first, then "..." for a function with variable arguments.
        if (p_.paramNames.size() != p_.nParams + (p_.varargs ? 1u : 0u) || size_ == 0) return false;
        for (const Value& name : p_.paramNames)
            if (name.type != Type::String) return false;
        for (const LocalInfo& local : p_.locals)
            if (local.name.type != Type::String || local.reg >= p_.maxRegs) return false;
        for (int64_t pc = 0; pc < size_; ++pc)
            if (!operandsValid(pc)) return false;
        return flowValid();
    }

private:
    bool reg(uint32_t r) const { return r < p_.maxRegs; }

    bool operandValid(Operand kind, uint32_t value, int64_t pc, bool wide) const {
        switch (kind) {
            case kUnused:
            case kNumber:
                return true;
            case kReg:
                return reg(value);
            case kRegOrNone:
                return value == static_cast<uint32_t>(kNoReg) || reg(value);
            case kConst:
                return value < p_.constants.size();
            case kOuter:
                return value < p_.nOuters;
            case kProto:
                return value < p_.protos.size();
            case kJump: {
                int64_t target = pc + 1 + (wide ? static_cast<int64_t>(value) - kBiasSBx : 0);
                return target >= 0 && target < size_;
            }
        }
        return false;
    }

    bool operandsValid(int64_t pc) const {
        uint32_t i = p_.code[static_cast<size_t>(pc)];
        if (opOf(i) >= OP_COUNT) return false;
        const Shape& s = kShapes[opOf(i)];
        uint32_t a = argA(i), b = s.wide ? argBx(i) : argB(i), c = argC(i);
        if (!operandValid(s.a, a, pc, s.wide) || !operandValid(s.b, b, pc, s.wide) ||
            (!s.wide && !operandValid(s.c, c, pc, false)))
            return false;
        // Register runs that the single-register checks above do not cover.
        switch (opOf(i)) {
            case OP_LOADNULL:
                return reg(a + b);
            case OP_CALL:
            case OP_TAILCALL:
                return reg(a + b) && reg(a + 1) && ((c >> 1) == 0 || reg((c >> 1) - 1));
            case OP_PREPCALL:
            case OP_PREPCALLK:
                return reg(a + 1);
            case OP_FOREACH:  // takes its loop's jump from the JMP after it
                return reg(a + 1) && pc + 1 < size_ && opOf(p_.code[static_cast<size_t>(pc) + 1]) == OP_JMP;
            case OP_MEMBER:
                return reg(b + 2);
            case OP_CLOSURE: {
                auto* nested = static_cast<const FuncProto*>(p_.protos[b].o);
                return reg(a + nested->nDefaults + nested->nOuters);
            }
            case OP_JCMP:
            case OP_JCMPI:
                return (c & ~(7u | kCmpInvert)) == 0 && (c & 7) <= kCmpNe;
            default:
                return true;
        }
    }

    // Follows every path from the start; each instruction must be reached with one trap depth.
    bool flowValid() {
        depth_.assign(static_cast<size_t>(size_), -1);
        if (!reach(0, 0)) return false;
        while (!work_.empty()) {
            int64_t pc = work_.back();
            work_.pop_back();
            uint32_t i = p_.code[static_cast<size_t>(pc)];
            const Shape& s = kShapes[opOf(i)];
            int32_t d = depth_[static_cast<size_t>(pc)];
            int64_t target = pc + 1 + (s.wide ? argSBx(i) : 0);
            bool ok = true;
            switch (s.flow) {
                case kNext:
                    ok = reach(pc + 1, d);
                    break;
                case kSkipNext:
                    ok = reach(pc + 1, d) && reach(pc + 2, d);
                    break;
                case kBranch:
                    ok = reach(pc + 1, d) && reach(target, d);
                    break;
                case kGoto:
                    ok = reach(target, d);
                    break;
                case kEnd:
                    break;
                case kPushTrap:
                    ok = reach(pc + 1, d + 1) && reach(target, d);
                    break;
                case kPopTrap:
                    ok = d > 0 && reach(pc + 1, d - 1);
                    break;
            }
            if (!ok) return false;
        }
        return true;
    }

    bool reach(int64_t pc, int32_t depth) {
        if (pc < 0 || pc >= size_ || depth > static_cast<int32_t>(size_)) return false;
        int32_t& known = depth_[static_cast<size_t>(pc)];
        if (known == depth) return true;
        if (known != -1) return false;
        known = depth;
        work_.push_back(pc);
        return true;
    }

    const FuncProto& p_;
    int64_t size_;
    std::vector<int32_t> depth_;
    std::vector<int64_t> work_;
};

}  // namespace

bool verifyFunction(const FuncProto& proto) {
    return Verifier(proto).run();
}

}  // namespace squirrel
