// The operand kinds and flow of every opcode come from the opcode list (opcodes.h); a worklist walk over
// the code follows every path and tracks how many traps it has pushed.

#include "squirrel/bytecode_verifier.h"

#include <array>
#include <vector>

#include "squirrel/opcodes.h"

namespace squirrel {

namespace {

// Checks one function in three passes. run() checks the header counts and names, then checks every
// instruction's operands on its own, then flowValid() walks every path. depth_ holds the trap
// depth at which each instruction was reached, with -1 meaning not yet reached.
class Verifier {
public:
    explicit Verifier(const FuncProto& p) : p_(p), size_(static_cast<int64_t>(p.code.size())) {}

    bool run() {
        // Slot 0 is `this`, so at least one parameter is needed. nDefaults < nParams leaves `this`
        // without a default: enterClosure's firstDefault = nParams - nDefaults is then at least 1.
        // All parameters must also fit in maxRegs.
        if (p_.nParams < 1 || p_.nParams > p_.maxRegs || p_.nDefaults >= p_.nParams) return false;
        // The names of the parameters, `this` first, then "..." for a function with variable arguments.
        if (p_.paramNames.size() != p_.nParams + (p_.varargs ? 1u : 0u) || size_ == 0) return false;
        for (const Value& name : p_.paramNames)
            if (name.type != Type::String) return false;
        for (const LocalInfo& local : p_.locals)
            if (local.name.type != Type::String || local.reg >= p_.maxRegs) return false;
        // Unreachable instructions are checked too, not just the ones flowValid() reaches.
        for (int64_t pc = 0; pc < size_; ++pc)
            if (!operandsValid(pc)) return false;
        return flowValid();
    }

private:
    bool reg(uint32_t r) const { return r < p_.maxRegs; }

    // Checks one operand against what its kind may name. kNumber and kInt values are accepted as
    // they stand.
    bool operandValid(OperandKind kind, uint32_t value, int64_t pc, bool wide) const {
        switch (kind) {
            case kUnused:
            case kNumber:
            case kInt:
                return true;
            case kReg:
                return reg(value);
            case kRegOrNone:
                // kNoReg is the only value outside the registers that is allowed.
                return value == static_cast<uint32_t>(kNoReg) || reg(value);
            case kConst:
                return value < p_.constants.size();
            case kOuter:
                return value < p_.nOuters;
            case kProto:
                return value < p_.protos.size();
            case kJump: {
                // Targets are relative to the next instruction. Only wide forms carry an offset,
                // biased by kBiasSBx: at pc 5, a value of kBiasSBx + 3 lands on 9. A non-wide jump
                // operand means pc + 1.
                int64_t target = pc + 1 + (wide ? static_cast<int64_t>(value) - kBiasSBx : 0);
                return target >= 0 && target < size_;
            }
        }
        // Reached only for a kind not handled above, which fails.
        return false;
    }

    bool operandsValid(int64_t pc) const {
        uint32_t i = p_.code[static_cast<size_t>(pc)];
        // An opcode past the table fails here, before kOpShapes is indexed.
        if (opOf(i) >= OP_COUNT) return false;
        const OpShape& s = kOpShapes[opOf(i)];
        // Wide forms hold Bx where B and C would be, so C is not checked for them.
        uint32_t a = argA(i), b = s.wide ? argBx(i) : argB(i), c = argC(i);
        if (!operandValid(s.a, a, pc, s.wide) || !operandValid(s.b, b, pc, s.wide) ||
            (!s.wide && !operandValid(s.c, c, pc, false)))
            return false;
        // Register runs that the single-register checks above do not cover.
        switch (opOf(i)) {
            case OP_LOADNULL:
                // The run from register a through a + b must end inside the registers.
                return reg(a + b);
            case OP_CALL:
            case OP_TAILCALL:
                // Both a + b and a + 1 must be registers. When the upper bits of C are non-zero,
                // that number less one must be a register as well.
                return reg(a + b) && reg(a + 1) && ((c >> 1) == 0 || reg((c >> 1) - 1));
            case OP_PREPCALL:
            case OP_PREPCALLK:
                return reg(a + 1);
            case OP_FOREACH:  // takes its loop's jump from the JMP after it
                return reg(a + 1) && pc + 1 < size_ && opOf(p_.code[static_cast<size_t>(pc) + 1]) == OP_JMP;
            case OP_MEMBER:
                return reg(b + 2);
            case OP_CLOSURE: {
                // Reads the nested function's counts: the run of nDefaults + nOuters slots after a
                // must fit.
                auto* nested = static_cast<const FuncProto*>(p_.protos[b].o);
                return reg(a + nested->nDefaults + nested->nOuters);
            }
            case OP_JCMP:
            case OP_JCMPI:  // takes the JMP after it when it does not skip it
                // The low three bits choose the comparison, at most kCmpNe, and kCmpInvert is the
                // only other bit allowed.
                return (c & ~(7u | kCmpInvert)) == 0 && (c & 7) <= kCmpNe && pc + 1 < size_ &&
                       opOf(p_.code[static_cast<size_t>(pc) + 1]) == OP_JMP;
            default:
                return true;
        }
    }

    // Follows every path from the start; each instruction must be reached with one trap depth.
    bool flowValid() {
        // Reset on every call so each check starts with nothing reached.
        depth_.assign(static_cast<size_t>(size_), -1);
        if (!reach(0, 0)) return false;
        while (!work_.empty()) {
            int64_t pc = work_.back();
            work_.pop_back();
            uint32_t i = p_.code[static_cast<size_t>(pc)];
            const OpShape& s = kOpShapes[opOf(i)];
            int32_t d = depth_[static_cast<size_t>(pc)];
            // Meaningful only for wide forms; for the others it equals pc + 1.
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
                    // The protected path runs with one more trap, while the target is reached at
                    // the current depth.
                    ok = reach(pc + 1, d + 1) && reach(target, d);
                    break;
                case kPopTrap:
                    // A pop at depth 0 fails, so traps must be pushed before they are popped.
                    ok = d > 0 && reach(pc + 1, d - 1);
                    break;
            }
            if (!ok) return false;
        }
        return true;
    }

    bool reach(int64_t pc, int32_t depth) {
        // Paths that leave the code, including falling off the last instruction, fail. So does a
        // depth larger than the instruction count.
        if (pc < 0 || pc >= size_ || depth > static_cast<int32_t>(size_)) return false;
        int32_t& known = depth_[static_cast<size_t>(pc)];
        // Reaching an instruction again at the same depth ends that path. Reaching it at a
        // different depth fails: a loop whose body pushes a trap and jumps back arrives at depth 1
        // where it first had 0.
        if (known == depth) return true;
        if (known != -1) return false;
        known = depth;
        // Each instruction enters the worklist at most once, so the walk is linear in the code
        // size.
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
