// Code generation: walks the syntax tree and emits register bytecode. Locals live in fixed registers;
// temporaries are allocated above them like a stack and released when an expression is done.

#include "squirrel/compiler.h"

#include <cstring>
#include <unordered_map>

#include "squirrel/opcodes.h"
#include "squirrel/parser.h"

namespace squirrel {

namespace {

// Compiles a parsed chunk into FuncProto objects holding register bytecode. CodeGen keeps one
// FuncState per function being compiled, each linked to its enclosing one through parent, with fs_
// pointing at the innermost. Statements save freeReg on entry and restore it on exit, so
// temporaries never outlive a statement, while declared locals raise the floor that localTop
// reports. Forward jumps are emitted with a zero offset and patched once their target is known;
// break and continue jumps are collected per loop and patched by endLoop. Errors are thrown as
// CompileError, and compileChunk turns them into a false return. kMaxRegisters caps one function's
// registers.
constexpr int32_t kMaxRegisters = 250;

// A name visible in the current function and its register; hidden locals have an empty name, so
// lookups by a real name pass over them while they still hold their register below localTop.
struct LocalVar {
    std::string name;
    int32_t reg;
    int32_t infoIndex;  // into proto->locals, or -1 for hidden locals
};

// The pending jumps of one loop or switch, patched by endLoop. trapDepth is the try nesting when
// the loop began, so a break or continue from inside try blocks first pops the traps opened since
// then.
struct LoopInfo {
    bool isSwitch;
    int32_t trapDepth;
    std::vector<size_t> breaks;
    std::vector<size_t> continues;
};

// The compilation state of one function; a nested function literal gets its own, with parent set
// to the enclosing one for the duration.
struct FuncState {
    FuncState* parent = nullptr;
    FuncProto* proto = nullptr;
    Value protoRef;
    std::vector<LocalVar> locals;
    std::vector<std::string> outers;
    std::vector<LoopInfo> loops;
    // The next free register; beginFunction resets it to 0 before allocating `this` and the
    // parameters.
    int32_t freeReg = 1;
    // The number of try blocks open at the current point of the function.
    int32_t trapDepth = 0;
    // The source line given to new instructions, to the line table and to errors raised without a
    // node.
    int32_t line = 0;
    int32_t markedLine = -1;  // the line of the last OP_LINE (with debug information)
    // Deduplication maps: a literal seen before reuses its index in proto->constants instead of
    // adding a new entry.
    std::unordered_map<std::string, uint32_t> stringConsts;
    std::unordered_map<uint64_t, uint32_t> numberConsts;
};

class CodeGen {
public:
    // debugInfo_ is read from the machine once, so the whole chunk is compiled with or without
    // OP_LINE marks.
    CodeGen(Vm& vm, std::string_view sourceName)
        : vm_(vm), sourceName_(makeString(sourceName)), debugInfo_(vm.debugInfo) {}

    // Compiles the chunk as a function named main whose only parameter is `this`. Its top block is
    // not closed as a scope, so endFunction closes the debug range of every top-level local.
    Value compileMain(Node* chunk) {
        FuncState fs;
        beginFunction(fs, nullptr, "main", {}, false);
        block(chunk, false);
        return endFunction();
    }

private:
    // Uses the node's line when one is given, else the current line; the column is always 0.
    [[noreturn]] void error(const std::string& message, const Node* n = nullptr) {
        throw CompileError{message, n ? n->line : fs_->line, 0};
    }

    // --- emission ---
    size_t pc() const { return fs_->proto->code.size(); }
    // markedLine changes only when an OP_LINE is actually written, so a line mark held back after
    // a compare or FOREACH is written at the next emit instead.
    size_t emit(uint32_t instr) {
        // With debug information every new source line starts with OP_LINE, though never between an
        // instruction and the jump it may skip.
        if (debugInfo_ && fs_->line != fs_->markedLine && !skipsNextWord()) {
            fs_->markedLine = fs_->line;
            append(OP_LINE);
        }
        return append(instr);
    }
    size_t append(uint32_t instr) {
        FuncProto* p = fs_->proto;
        if (p->lines.empty() || p->lines.back().line != fs_->line)
            p->lines.push_back({static_cast<uint32_t>(pc()), fs_->line});
        p->code.push_back(instr);
        return p->code.size() - 1;
    }
    bool skipsNextWord() const {
        const std::vector<uint32_t>& code = fs_->proto->code;
        if (code.empty()) return false;
        OpCode last = opOf(code.back());
        return last == OP_JCMP || last == OP_JCMPI || last == OP_FOREACH;
    }
    size_t emitABC(OpCode op, int32_t a, int32_t b, int32_t c) {
        return emit(encodeABC(op, static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)));
    }
    size_t emitABx(OpCode op, int32_t a, uint32_t bx) { return emit(encodeABx(op, static_cast<uint32_t>(a), bx)); }
    size_t emitJump(OpCode op, int32_t a) { return emitABx(op, a, 0); }
    // Offsets count from the word after the jump: a jump at 10 aimed at 14 stores 3. The signed
    // offset is stored with kBiasSBx added in the upper 16 bits, and the low 16 bits of the word
    // are kept as they were.
    void patchTo(size_t at, size_t target) {
        int32_t offset = static_cast<int32_t>(target) - static_cast<int32_t>(at) - 1;
        if (offset < -kBiasSBx || offset >= kBiasSBx) error("jump too long");
        uint32_t& instr = fs_->proto->code[at];
        instr = (instr & 0xFFFF) | (static_cast<uint32_t>(offset + kBiasSBx) << 16);
    }
    void patchHere(size_t at) { patchTo(at, pc()); }

    // Returns the old freeReg. maxRegs follows the highest freeReg reached, which is the register
    // count the function needs. With freeReg at 249, the call returns 249 and leaves freeReg at
    // 250, which is allowed; the next call fails.
    int32_t allocReg() {
        int32_t r = fs_->freeReg++;
        if (fs_->freeReg > kMaxRegisters) error("too many locals or temporaries");
        if (fs_->freeReg > fs_->proto->maxRegs) fs_->proto->maxRegs = static_cast<uint16_t>(fs_->freeReg);
        return r;
    }
    // One past the highest register held by any declared local, hidden ones included, and never
    // below nParams. Registers at or above it are temporaries that code may overwrite freely.
    int32_t localTop() const {
        int32_t top = static_cast<int32_t>(fs_->proto->nParams);
        for (const LocalVar& l : fs_->locals) top = std::max(top, l.reg + 1);
        return top;
    }

    // Strings are deduplicated by content. Numbers are deduplicated by their type together with
    // the first four bytes of their stored value, so an integer and a float with the same bits get
    // separate entries. Other values always get a new entry. The returned index is not
    // range-checked here.
    uint32_t constant(const Value& v) {
        auto& consts = fs_->proto->constants;
        if (v.type == Type::String) {
            std::string key(asString(v)->view());
            auto it = fs_->stringConsts.find(key);
            if (it != fs_->stringConsts.end()) return it->second;
            consts.push_back(v);
            return fs_->stringConsts[key] = static_cast<uint32_t>(consts.size() - 1);
        }
        if (v.type == Type::Integer || v.type == Type::Float) {
            uint32_t bits;
            std::memcpy(&bits, &v.i, 4);
            uint64_t key = (static_cast<uint64_t>(v.type) << 32) | bits;
            auto it = fs_->numberConsts.find(key);
            if (it != fs_->numberConsts.end()) return it->second;
            consts.push_back(v);
            return fs_->numberConsts[key] = static_cast<uint32_t>(consts.size() - 1);
        }
        consts.push_back(v);
        return static_cast<uint32_t>(consts.size() - 1);
    }
    uint32_t stringConstant(const std::string& s) { return constant(makeString(s)); }
    // An index above 0xFFFF does not fit the 16-bit constant operand of LOADK, GETENV or SETENV.
    void checkConstIndex(uint32_t k) {
        if (k > 0xFFFF) error("too many constants");
    }
    void loadConstant(const Value& v, int32_t target) {
        uint32_t k = constant(v);
        checkConstIndex(k);
        emitABx(OP_LOADK, target, k);
    }

    // --- scopes ---
    void declareLocal(const std::string& name, int32_t reg) {
        FuncProto* p = fs_->proto;
        p->locals.push_back({makeString(name), static_cast<uint32_t>(pc()), 0xFFFFFFFFu, static_cast<uint16_t>(reg)});
        fs_->locals.push_back({name, reg, static_cast<int32_t>(p->locals.size() - 1)});
    }
    void declareHidden(int32_t reg) { fs_->locals.push_back({"", reg, -1}); }
    struct Scope {
        size_t locals;
        int32_t freeReg;
    };
    // A snapshot of the declared locals and freeReg, to be restored by closeScope.
    Scope openScope() const { return {fs_->locals.size(), fs_->freeReg}; }
    // Pops every local declared since the snapshot, ending the debug range of each named one at
    // the current pc, then restores freeReg, which releases their registers.
    void closeScope(const Scope& s) {
        while (fs_->locals.size() > s.locals) {
            const LocalVar& l = fs_->locals.back();
            if (l.infoIndex >= 0)
                fs_->proto->locals[static_cast<size_t>(l.infoIndex)].endPc = static_cast<uint32_t>(pc());
            fs_->locals.pop_back();
        }
        fs_->freeReg = s.freeReg;
    }
    // Searches from the newest declaration, so an inner local shadows an outer one of the same
    // name; -1 when the name is not declared.
    int32_t findLocal(const std::string& name) const {
        for (size_t i = fs_->locals.size(); i-- > 0;)
            if (fs_->locals[i].name == name) return fs_->locals[i].reg;
        return -1;
    }
    // The position of the name in the function's free-variable list, which is the index GETOUTER
    // takes; -1 when absent.
    int32_t findOuter(const std::string& name) const {
        for (size_t i = 0; i < fs_->outers.size(); ++i)
            if (fs_->outers[i] == name) return static_cast<int32_t>(i);
        return -1;
    }

    // --- functions ---
    void beginFunction(FuncState& fs, Node* fn, const std::string& name, const std::vector<std::string>& params,
                       bool varargs) {
        fs.parent = fs_;
        auto* proto = new FuncProto();
        fs.protoRef = Value(static_cast<Object*>(proto));
        fs.proto = proto;
        fs.line = fn ? fn->line : 1;
        proto->sourceName = sourceName_;
        if (!name.empty() && name != "main") proto->name = makeString(name);
        if (name == "main") proto->name = makeString("main");
        fs_ = &fs;
        proto->nParams = static_cast<uint16_t>(params.size() + 1);
        proto->varargs = varargs;
        fs.freeReg = 0;
        proto->maxRegs = 1;
        declareLocal("this", allocReg());
        proto->paramNames.push_back(makeString("this"));
        for (const std::string& p : params) {
            declareLocal(p, allocReg());
            proto->paramNames.push_back(makeString(p));
        }
        if (varargs) proto->paramNames.push_back(makeString("..."));
    }
    // Appends a bare RETURN so every path ends in one, closes the debug range of each local still
    // open, and makes the parent function current again. The finished proto is returned as a
    // Value.
    Value endFunction() {
        emitABC(OP_RETURN, 0, 0, 0);
        for (LocalInfo& l : fs_->proto->locals)
            if (l.endPc == 0xFFFFFFFFu) l.endPc = static_cast<uint32_t>(pc());
        Value result = fs_->protoRef;
        fs_ = fs_->parent;
        return result;
    }

    // The child function is compiled completely first and appended to the parent's protos; its
    // index must fit 16 bits. The kids after the body are evaluated into the registers right after
    // t, then OP_CLOSURE builds the closure into t, which is copied to target when they differ.
    void functionLiteral(Node* fn, int32_t target) {
        FuncState child;
        child.outers = fn->freeVars;
        FuncState* parent = fs_;
        beginFunction(child, fn, fn->text, fn->params, fn->varargs);
        child.proto->nDefaults = static_cast<uint16_t>(fn->op);
        child.proto->nOuters = static_cast<uint16_t>(fn->freeVars.size());
        block(fn->kid(0), false);
        Value proto = endFunction();
        (void)parent;
        fs_->proto->protos.push_back(proto);
        size_t index = fs_->proto->protos.size() - 1;
        if (index > 0xFFFF) error("too many functions");
        int32_t save = fs_->freeReg;
        int32_t t = allocReg();
        for (size_t i = 1; i < fn->kids.size(); ++i) exprTo(fn->kid(i), allocReg());
        emitABx(OP_CLOSURE, t, static_cast<uint32_t>(index));
        if (t != target) emitABC(OP_MOVE, target, t, 0);
        fs_->freeReg = save;
    }

    // --- statements ---
    void block(Node* n, bool scoped = true) {
        Scope s = openScope();
        for (auto& k : n->kids) statement(k.get());
        if (scoped) closeScope(s);
    }

    // Restoring freeReg afterwards means no temporary of one statement survives into the next; a
    // local statement returns before that restore because its new registers now hold variables.
    void statement(Node* n) {
        fs_->line = n->line;
        int32_t save = fs_->freeReg;
        switch (n->kind) {
            case NodeKind::Empty:
                break;
            case NodeKind::Block:
                block(n);
                break;
            case NodeKind::ExprStmt:
                exprDiscard(n->kid(0));
                break;
            case NodeKind::Local:
                localStatement(n);
                return;  // keeps its registers
            case NodeKind::If:
                ifStatement(n);
                break;
            case NodeKind::While:
                whileStatement(n);
                break;
            case NodeKind::DoWhile:
                doWhileStatement(n);
                break;
            case NodeKind::For:
                forStatement(n);
                break;
            case NodeKind::Foreach:
                foreachStatement(n);
                break;
            case NodeKind::Switch:
                switchStatement(n);
                break;
            case NodeKind::Break:
                breakContinue(n, true);
                break;
            case NodeKind::Continue:
                breakContinue(n, false);
                break;
            case NodeKind::Return:
                returnStatement(n);
                break;
            case NodeKind::Yield: {
                // Any yield makes the whole function a generator; from then on, a return in it is
                // not compiled as a tail call.
                fs_->proto->generator = true;
                // B is 1 when a value is yielded from register A, and 0 for a bare yield.
                if (n->kid(0))
                    emitABC(OP_YIELD, exprAny(n->kid(0)), 1, 0);
                else
                    emitABC(OP_YIELD, 0, 0, 0);
                break;
            }
            case NodeKind::Try:
                tryStatement(n);
                break;
            case NodeKind::Throw:
                emitABC(OP_THROW, exprAny(n->kid(0)), 0, 0);
                break;
            default:
                exprDiscard(n);
                break;
        }
        fs_->freeReg = save;
    }

    // Each variable's register is taken before its initialiser is compiled, but the name is
    // declared only afterwards, so findLocal cannot resolve the initialiser to the variable being
    // declared. A variable without an initialiser is set to null.
    void localStatement(Node* n) {
        for (auto& k : n->kids) {
            int32_t reg = allocReg();
            fs_->line = k->line;
            if (k->kid(0))
                exprTo(k->kid(0), reg);
            else
                emitABC(OP_LOADNULL, reg, 0, 0);
            declareLocal(k->text, reg);
        }
    }

    // Emits a jump taken when `cond` is false (or true when `onTrue`); returns its position.
    size_t conditionJump(Node* cond, bool onTrue) {
        int32_t save = fs_->freeReg;
        int32_t kind = -1;
        if (cond->kind == NodeKind::Binary) {
            switch (cond->op) {
                case '<':
                    kind = kCmpLt;
                    break;
                case kTokLe:
                    kind = kCmpLe;
                    break;
                case '>':
                    kind = kCmpGt;
                    break;
                case kTokGe:
                    kind = kCmpGe;
                    break;
                case kTokEq:
                    kind = kCmpEq;
                    break;
                case kTokNe:
                    kind = kCmpNe;
                    break;
                default:
                    break;
            }
        }
        Node* rhs = kind >= 0 ? cond->kid(1) : nullptr;
        if (rhs && rhs->kind == NodeKind::Integer && rhs->intValue >= -128 && rhs->intValue < 128) {
            int32_t a = exprAny(cond->kid(0));
            fs_->line = cond->line;
            emitABC(OP_JCMPI, a, rhs->intValue & 0xFF, kind | (onTrue ? kCmpInvert : 0));
            fs_->freeReg = save;
            return emitJump(OP_JMP, 0);
        }
        if (kind >= 0) {
            int32_t a = exprAny(cond->kid(0));
            int32_t b = exprAny(cond->kid(1));
            fs_->line = cond->line;
            emitABC(OP_JCMP, a, b, kind | (onTrue ? kCmpInvert : 0));
            fs_->freeReg = save;
            return emitJump(OP_JMP, 0);
        }
        int32_t r = exprAny(cond);
        fs_->freeReg = save;
        return emitJump(onTrue ? OP_JMPT : OP_JMPF, r);
    }

    // Without else, the false jump lands right after the then-branch; with else, the then-branch
    // ends with a jump over the else-branch.
    void ifStatement(Node* n) {
        size_t jf = conditionJump(n->kid(0), false);
        scopedStatement(n->kid(1));
        if (n->kid(2)) {
            size_t jend = emitJump(OP_JMP, 0);
            patchHere(jf);
            scopedStatement(n->kid(2));
            patchHere(jend);
        } else {
            patchHere(jf);
        }
    }

    // Gives a lone branch or loop body its own scope, so a local it declares ends with it.
    void scopedStatement(Node* n) {
        Scope s = openScope();
        statement(n);
        closeScope(s);
    }

    // Records the current try nesting with the loop, for breakContinue.
    void beginLoop(bool isSwitch) { fs_->loops.push_back({isSwitch, fs_->trapDepth, {}, {}}); }
    // Breaks go to breakTarget and continues to continueTarget; both lists are patched only now,
    // when the targets are known.
    void endLoop(size_t continueTarget, size_t breakTarget) {
        LoopInfo loop = std::move(fs_->loops.back());
        fs_->loops.pop_back();
        for (size_t b : loop.breaks) patchTo(b, breakTarget);
        for (size_t c : loop.continues) patchTo(c, continueTarget);
    }

    // Loops test their condition at the bottom: one jump per iteration instead of two.
    void whileStatement(Node* n) {
        size_t toCond = emitJump(OP_JMP, 0);
        size_t body = pc();
        beginLoop(false);
        scopedStatement(n->kid(1));
        size_t condPc = pc();
        patchHere(toCond);
        fs_->line = n->kid(0)->line;
        patchTo(conditionJump(n->kid(0), true), body);
        endLoop(condPc, pc());
    }

    // The body comes first with no entry jump, so it always runs once; continue goes to the
    // condition.
    void doWhileStatement(Node* n) {
        size_t start = pc();
        beginLoop(false);
        scopedStatement(n->kid(0));
        size_t condPc = pc();
        fs_->line = n->kid(1)->line;
        patchTo(conditionJump(n->kid(1), true), start);
        endLoop(condPc, pc());
    }

    // The init statement runs in a scope that encloses the whole loop, so its locals last until
    // the loop ends. Continue goes to the step, which comes before the condition; with no
    // condition, the loop jumps back unconditionally.
    void forStatement(Node* n) {
        Scope s = openScope();
        if (n->kid(0)) statement(n->kid(0));
        size_t toCond = emitJump(OP_JMP, 0);
        size_t body = pc();
        beginLoop(false);
        scopedStatement(n->kid(3));
        size_t stepPc = pc();
        if (n->kid(2)) {
            int32_t save = fs_->freeReg;
            exprDiscard(n->kid(2));
            fs_->freeReg = save;
        }
        patchHere(toCond);
        if (n->kid(1)) {
            fs_->line = n->kid(1)->line;
            patchTo(conditionJump(n->kid(1), true), body);
        } else {
            patchTo(emitJump(OP_JMP, 0), body);
        }
        endLoop(stepPc, pc());
        closeScope(s);
    }

    void foreachStatement(Node* n) {
        Scope s = openScope();
        // The container, the iteration state, the key and the value get four consecutive registers
        // in that order. The container and state are also declared hidden, which keeps their
        // registers below localTop for the whole loop.
        int32_t container = allocReg();
        exprTo(n->kid(0), container);
        declareHidden(container);
        int32_t state = allocReg();
        declareHidden(state);
        emitABC(OP_LOADNULL, state, 0, 0);
        int32_t keyReg = allocReg();
        int32_t valReg = allocReg();
        emitABC(OP_LOADNULL, keyReg, 1, 0);
        // Named as the original names them, so that error reports list them alike: the key (@INDEX@ when
        // the loop has no key variable), the value, and the iteration state (@ITERATOR@).
        declareLocal(n->params.empty() ? "@INDEX@" : n->params[0], keyReg);
        declareLocal(n->text, valReg);
        declareLocal("@ITERATOR@", state);
        // The step sits at the bottom, with the jump back into the body after it (see OP_FOREACH).
        size_t toStep = emitJump(OP_JMP, 0);
        size_t body = pc();
        beginLoop(false);
        scopedStatement(n->kid(1));
        size_t stepPc = pc();
        fs_->line = n->line;
        // Entering the loop goes straight to the step, past the line mark the body's end runs into.
        patchTo(toStep, emitABC(OP_FOREACH, container, keyReg, valReg));
        patchTo(emitJump(OP_JMP, 0), body);
        endLoop(stepPc, pc());
        closeScope(s);
    }

    // Each case value is compared with the subject by EQ into a temporary, and JMPF goes on to the
    // next test. Each body ends with a jump that is patched past the next case's test into the
    // next body, which gives fall-through. After the last case, both pending jumps land where the
    // default body (present when op is 1) begins.
    void switchStatement(Node* n) {
        int32_t save = fs_->freeReg;
        int32_t subject = allocReg();
        exprTo(n->kid(0), subject);
        beginLoop(true);
        // Kids are the subject, a value and body per case, then the default if present: a subject,
        // three cases and a default make 8 kids, and (8 - 1 - 1) / 2 = 3.
        size_t caseCount = (n->kids.size() - 1 - (n->op == 1 ? 1 : 0)) / 2;
        size_t pendingTest = SIZE_MAX;  // jump to the next case's test
        size_t pendingBody = SIZE_MAX;  // fall-through jump into the next body
        for (size_t i = 0; i < caseCount; ++i) {
            if (pendingTest != SIZE_MAX) patchHere(pendingTest);
            int32_t t = allocReg();
            exprTo(n->kid(1 + i * 2), t);
            emitABC(OP_EQ, t, subject, t);
            pendingTest = emitJump(OP_JMPF, t);
            // Releases the case value's temporary and keeps the subject's register reserved.
            fs_->freeReg = subject + 1;
            if (pendingBody != SIZE_MAX) patchHere(pendingBody);
            scopedStatement(n->kid(2 + i * 2));
            pendingBody = emitJump(OP_JMP, 0);
        }
        if (pendingTest != SIZE_MAX) patchHere(pendingTest);
        if (pendingBody != SIZE_MAX) patchHere(pendingBody);
        if (n->op == 1) scopedStatement(n->kids.back().get());
        fs_->freeReg = save;
        // `continue` inside a switch belongs to the enclosing loop.
        LoopInfo sw = std::move(fs_->loops.back());
        fs_->loops.pop_back();
        for (size_t b : sw.breaks) patchHere(b);
        for (size_t c : sw.continues) {
            LoopInfo* outer = enclosingLoop(false);
            outer->continues.push_back(c);
        }
    }

    // A break takes the innermost loop or switch, and a continue takes the innermost real loop,
    // passing over switches; null when there is none.
    LoopInfo* enclosingLoop(bool forBreak) {
        for (size_t i = fs_->loops.size(); i-- > 0;)
            if (forBreak || !fs_->loops[i].isSwitch) return &fs_->loops[i];
        return nullptr;
    }

    // Emits one POPTRAP for each try block entered since the loop began, so the jump leaves the
    // trap stack as it was at loop entry: a break inside two nested trys of a loop begun outside
    // any try gives two POPTRAPs.
    void breakContinue(Node* n, bool isBreak) {
        LoopInfo* loop = enclosingLoop(isBreak);
        if (!loop) error(isBreak ? "'break' has to be in a loop block" : "'continue' has to be in a loop block", n);
        for (int32_t i = loop->trapDepth; i < fs_->trapDepth; ++i) emitABC(OP_POPTRAP, 0, 0, 0);
        size_t j = emitJump(OP_JMP, 0);
        (isBreak ? loop->breaks : loop->continues).push_back(j);
    }

    // A bare return gives RETURN with B 0; with a value, B is 1 and A is the value's register.
    void returnStatement(Node* n) {
        Node* value = n->kid(0);
        if (!value) {
            emitABC(OP_RETURN, 0, 0, 0);
            return;
        }
        // A tail call is used only outside any try block and in a function not yet known to be a
        // generator.
        if (value->kind == NodeKind::Call && fs_->trapDepth == 0 && !fs_->proto->generator) {
            // A tail call falls back to an ordinary call when the callee is not a script function.
            int32_t base = callExpr(value, -1, true);
            emitABC(OP_RETURN, base, 1, 0);
            return;
        }
        emitABC(OP_RETURN, exprAny(value), 1, 0);
    }

    // errReg is reserved before PUSHTRAP names it as A, and the trap's forward jump is patched to
    // the catch code. The catch variable is declared over that same register. trapDepth counts the
    // open try so that break and continue pop it. The normal path pops the trap and jumps over the
    // catch.
    void tryStatement(Node* n) {
        Scope s = openScope();
        int32_t errReg = allocReg();
        declareHidden(errReg);
        size_t trap = emitJump(OP_PUSHTRAP, errReg);
        ++fs_->trapDepth;
        // The protected statement opens no scope of its own (a `local` there stays visible after the try).
        statement(n->kid(0));
        --fs_->trapDepth;
        emitABC(OP_POPTRAP, 0, 0, 0);
        size_t jend = emitJump(OP_JMP, 0);
        patchHere(trap);
        Scope catchScope = openScope();
        declareLocal(n->text, errReg);
        scopedStatement(n->kid(1));
        closeScope(catchScope);
        patchHere(jend);
        closeScope(s);
    }

    // Any node that is neither an integer nor a float is taken as a string made from its text.
    static Value literalValue(const Node* n) {
        switch (n->kind) {
            case NodeKind::Integer:
                return Value(n->intValue);
            case NodeKind::Float:
                return Value(n->floatValue);
            default:
                return makeString(n->text);
        }
    }

    // --- expressions ---
    void exprDiscard(Node* n) {
        int32_t save = fs_->freeReg;
        switch (n->kind) {
            case NodeKind::Assign:
                assign(n, -1);
                break;
            case NodeKind::PostIncr:
            case NodeKind::PreIncr:
                increment(n, -1, true);
                break;
            case NodeKind::Comma:
                for (auto& k : n->kids) exprDiscard(k.get());
                break;
            default:
                exprTo(n, allocReg());
                break;
        }
        fs_->freeReg = save;
    }

    // Where a name the parser resolved lives: a local's register or a free variable's index.
    int32_t nameIndex(const Node* n) {
        int32_t index = n->op == kNameLocal ? findLocal(n->text) : n->op == kNameOuter ? findOuter(n->text) : 0;
        if (index < 0) error("internal error: unknown name " + n->text, n);
        return index;
    }
    static bool isLocal(const Node* n) { return n->kind == NodeKind::Ident && n->op == kNameLocal; }

    // A register holding the value of `n`: a local's own register, or a new temporary.
    int32_t exprAny(Node* n) {
        if (isLocal(n)) return nameIndex(n);
        int32_t t = allocReg();
        exprTo(n, t);
        return t;
    }

    // The expression kinds that exprToSafe routes through a temporary when the target is a
    // declared local.
    bool writesEarly(const Node* n) const {
        switch (n->kind) {
            case NodeKind::And:
            case NodeKind::Or:
            case NodeKind::Ternary:
            case NodeKind::Table:
            case NodeKind::Array:
            case NodeKind::Class:
            case NodeKind::Comma:
            case NodeKind::Call:
            case NodeKind::Function:
                return true;
            default:
                return false;
        }
    }

    // Compiles into `target`, going through a temporary when `target` is a live local that the
    // expression might still read after a first write.
    void exprToSafe(Node* n, int32_t target) {
        // A target below localTop is a declared local; for those kinds, the value is built in a
        // temporary and then moved in one step.
        if (target < localTop() && writesEarly(n)) {
            int32_t save = fs_->freeReg;
            int32_t t = allocReg();
            exprTo(n, t);
            emitABC(OP_MOVE, target, t, 0);
            fs_->freeReg = save;
        } else {
            exprTo(n, target);
        }
    }

    // Leaves the value in target and releases every temporary it took by restoring freeReg, so
    // target must be a register the caller already holds.
    void exprTo(Node* n, int32_t target) {
        int32_t save = fs_->freeReg;
        switch (n->kind) {
            case NodeKind::Integer:
                // An integer in [-kBiasSBx, kBiasSBx) is encoded in the instruction with the bias
                // added; 0 is stored as kBiasSBx. Larger ones go to the constant table.
                if (n->intValue >= -kBiasSBx && n->intValue < kBiasSBx)
                    emitABx(OP_LOADINT, target, static_cast<uint32_t>(n->intValue + kBiasSBx));
                else
                    loadConstant(Value(n->intValue), target);
                break;
            case NodeKind::Float:
                loadConstant(Value(n->floatValue), target);
                break;
            case NodeKind::String:
                loadConstant(makeString(n->text), target);
                break;
            case NodeKind::Null:
                emitABC(OP_LOADNULL, target, 0, 0);
                break;
            case NodeKind::True:
            case NodeKind::False:
                emitABC(OP_LOADBOOL, target, n->kind == NodeKind::True, 0);
                break;
            case NodeKind::Literal:
                if (n->literal.type == Type::Null)
                    emitABC(OP_LOADNULL, target, 0, 0);
                else
                    loadConstant(n->literal, target);
                break;
            case NodeKind::Root:
                emitABC(OP_ROOT, target, 0, 0);
                break;
            case NodeKind::Ident:
                if (n->op == kNameLocal) {
                    int32_t idx = nameIndex(n);
                    if (idx != target) emitABC(OP_MOVE, target, idx, 0);
                } else if (n->op == kNameOuter) {
                    emitABC(OP_GETOUTER, target, nameIndex(n), 0);
                } else {
                    uint32_t k = stringConstant(n->text);
                    checkConstIndex(k);
                    emitABx(OP_GETENV, target, k);
                }
                break;
            case NodeKind::Parent: {
                int32_t obj = exprAny(n->kid(0));
                fs_->line = n->line;
                emitABC(OP_GETPARENT, target, obj, 0);
                break;
            }
            case NodeKind::RootIdent: {
                uint32_t k = stringConstant(n->text);
                checkConstIndex(k);
                emitABx(OP_GETROOT, target, k);
                break;
            }
            case NodeKind::Dot: {
                int32_t obj = exprAny(n->kid(0));
                fs_->line = n->line;
                uint32_t k = stringConstant(n->text);
                // A constant index below 256 goes directly in C; otherwise the key is loaded into
                // a register for GET.
                if (k < 256) {
                    emitABC(OP_GETK, target, obj, static_cast<int32_t>(k));
                } else {
                    int32_t key = allocReg();
                    loadConstant(makeString(n->text), key);
                    emitABC(OP_GET, target, obj, key);
                }
                break;
            }
            case NodeKind::Index: {
                int32_t obj = exprAny(n->kid(0));
                int32_t key = exprAny(n->kid(1));
                fs_->line = n->line;
                emitABC(OP_GET, target, obj, key);
                break;
            }
            case NodeKind::Call:
                callExpr(n, target, false);
                break;
            case NodeKind::Unary: {
                int32_t a = exprAny(n->kid(0));
                fs_->line = n->line;
                emitABC(n->op == '-' ? OP_UNM : n->op == '!' ? OP_NOT : OP_BITNOT, target, a, 0);
                break;
            }
            case NodeKind::Binary:
                binary(n, target);
                break;
            case NodeKind::And:
            case NodeKind::Or: {
                // A local target gets a temporary so that it keeps its old value while the right
                // operand runs. Writing directly into it would make `x = y && x` read the y
                // already stored in x.
                int32_t t = target < localTop() ? allocReg() : target;
                exprTo(n->kid(0), t);
                size_t j = emitJump(n->kind == NodeKind::And ? OP_JMPF : OP_JMPT, t);
                exprTo(n->kid(1), t);
                patchHere(j);
                if (t != target) emitABC(OP_MOVE, target, t, 0);
                break;
            }
            case NodeKind::Ternary: {
                int32_t t = target < localTop() ? allocReg() : target;
                size_t jf = conditionJump(n->kid(0), false);
                exprTo(n->kid(1), t);
                size_t jend = emitJump(OP_JMP, 0);
                patchHere(jf);
                exprTo(n->kid(2), t);
                patchHere(jend);
                if (t != target) emitABC(OP_MOVE, target, t, 0);
                break;
            }
            case NodeKind::Assign:
                assign(n, target);
                break;
            case NodeKind::TempAssign:
                tempAssign(n, target);
                break;
            case NodeKind::PreIncr:
            case NodeKind::PostIncr:
                increment(n, target, false);
                break;
            case NodeKind::TempIncr:
                tempIncrement(n, target);
                break;
            case NodeKind::Function:
                functionLiteral(n, target);
                break;
            case NodeKind::Class:
                classExpr(n, target);
                break;
            case NodeKind::Table: {
                int32_t t = target < localTop() ? allocReg() : target;
                // One slot is created per key/value pair of kids, and the pair count is passed
                // with NEWTABLE, capped at 0xFFFF.
                emitABx(OP_NEWTABLE, t, static_cast<uint32_t>(std::min<size_t>(n->kids.size() / 2, 0xFFFF)));
                for (size_t i = 0; i + 1 < n->kids.size(); i += 2) {
                    int32_t s2 = fs_->freeReg;
                    int32_t k = exprAny(n->kid(i));
                    int32_t v = exprAny(n->kid(i + 1));
                    fs_->line = n->kid(i)->line;
                    emitABC(OP_NEWSLOT, t, k, v);
                    fs_->freeReg = s2;
                }
                if (t != target) emitABC(OP_MOVE, target, t, 0);
                break;
            }
            case NodeKind::Array: {
                int32_t t = target < localTop() ? allocReg() : target;
                // The item count passed with NEWARRAY is capped at 255; every item is still
                // appended.
                emitABC(OP_NEWARRAY, t, static_cast<int32_t>(std::min<size_t>(n->kids.size(), 255)), 0);
                for (auto& item : n->kids) {
                    int32_t s2 = fs_->freeReg;
                    emitABC(OP_APPEND, t, exprAny(item.get()), 0);
                    fs_->freeReg = s2;
                }
                if (t != target) emitABC(OP_MOVE, target, t, 0);
                break;
            }
            case NodeKind::Delete: {
                Node* e = n->kid(0);
                int32_t obj, key;
                objectAndKey(e, obj, key);
                fs_->line = n->line;
                emitABC(OP_DELETE, target, obj, key);
                break;
            }
            case NodeKind::Typeof:
                emitABC(OP_TYPEOF, target, exprAny(n->kid(0)), 0);
                break;
            case NodeKind::Clone: {
                int32_t a = exprAny(n->kid(0));
                fs_->line = n->line;
                emitABC(OP_CLONE, target, a, 0);
                break;
            }
            case NodeKind::Resume: {
                int32_t a = exprAny(n->kid(0));
                fs_->line = n->line;
                emitABC(OP_RESUME, target, a, 0);
                break;
            }
            case NodeKind::Instanceof:
            case NodeKind::In: {
                int32_t a = exprAny(n->kid(0));
                int32_t b = exprAny(n->kid(1));
                fs_->line = n->line;
                emitABC(n->kind == NodeKind::In ? OP_IN : OP_INSTANCEOF, target, a, b);
                break;
            }
            case NodeKind::Delegate: {
                int32_t a = exprAny(n->kid(0));
                int32_t b = exprAny(n->kid(1));
                fs_->line = n->line;
                emitABC(OP_DELEGATE, target, a, b);
                break;
            }
            case NodeKind::Vargc:
                emitABC(OP_VARGC, target, 0, 0);
                break;
            case NodeKind::Vargv: {
                int32_t i = exprAny(n->kid(0));
                fs_->line = n->line;
                emitABC(OP_VARGV, target, i, 0);
                break;
            }
            case NodeKind::Comma: {
                for (size_t i = 0; i + 1 < n->kids.size(); ++i) exprDiscard(n->kid(i));
                exprTo(n->kids.back().get(), target);
                break;
            }
            default:
                error("expression expected", n);
        }
        fs_->freeReg = save;
    }

    // The register of a binary operation's left operand: the target itself when the target is a
    // fresh temporary (saves a register), else wherever exprAny puts it.
    int32_t firstOperand(Node* operand, int32_t target) {
        // freshTemp holds only when target is the newest register allocated, so writing the left
        // operand into it clobbers nothing. A local operand is still read in place, with no copy.
        bool freshTemp = target >= localTop() && target == fs_->freeReg - 1;
        if (!freshTemp || isLocal(operand)) return exprAny(operand);
        exprTo(operand, target);
        return target;
    }

    // Uses one of three encodings. ADDI or SUBI takes a byte immediate for a small integer right
    // operand of + or -. A K form indexes a constant below 256 for another numeric literal right
    // operand of an arithmetic or bitwise operator. The register form covers everything else,
    // comparisons included. For example, `a - 5` gives SUBI, and `a * 2.5` gives MULK when the
    // constant index fits.
    void binary(Node* n, int32_t target) {
        OpCode op;
        switch (n->op) {
            case '+':
                op = OP_ADD;
                break;
            case '-':
                op = OP_SUB;
                break;
            case '*':
                op = OP_MUL;
                break;
            case '/':
                op = OP_DIV;
                break;
            case '%':
                op = OP_MOD;
                break;
            case '&':
                op = OP_BITAND;
                break;
            case '|':
                op = OP_BITOR;
                break;
            case '^':
                op = OP_BITXOR;
                break;
            case kTokShl:
                op = OP_SHL;
                break;
            case kTokShr:
                op = OP_SHR;
                break;
            case kTokUShr:
                op = OP_USHR;
                break;
            case kTokEq:
                op = OP_EQ;
                break;
            case kTokNe:
                op = OP_NE;
                break;
            case '<':
                op = OP_LT;
                break;
            case kTokLe:
                op = OP_LE;
                break;
            case '>':
                op = OP_GT;
                break;
            case kTokGe:
                op = OP_GE;
                break;
            default:
                error("unknown operator", n);
        }
        Node* rhs = n->kid(1);
        if ((op == OP_ADD || op == OP_SUB) && rhs->kind == NodeKind::Integer && rhs->intValue >= -128 &&
            rhs->intValue < 128) {
            int32_t a = firstOperand(n->kid(0), target);
            fs_->line = n->line;
            emitABC(op == OP_ADD ? OP_ADDI : OP_SUBI, target, a, rhs->intValue & 0xFF);
            return;
        }
        bool arithmetic = op >= OP_ADD && op <= OP_MOD, bitwiseOp = op >= OP_BITAND && op <= OP_USHR;
        if ((arithmetic || bitwiseOp) && (rhs->kind == NodeKind::Integer || rhs->kind == NodeKind::Float)) {
            uint32_t k = constant(literalValue(rhs));
            if (k < 256) {
                int32_t a = firstOperand(n->kid(0), target);
                fs_->line = n->line;
                // The K opcode is found by its offset from OP_ADDK or OP_BITANDK, so both K groups
                // must list their operators in the same order as OP_ADD to OP_MOD and OP_BITAND to
                // OP_USHR.
                OpCode withK = arithmetic ? static_cast<OpCode>(OP_ADDK + (op - OP_ADD))
                                          : static_cast<OpCode>(OP_BITANDK + (op - OP_BITAND));
                emitABC(withK, target, a, static_cast<int32_t>(k));
                return;
            }
        }
        int32_t a = firstOperand(n->kid(0), target);
        int32_t b = exprAny(rhs);
        fs_->line = n->line;
        emitABC(op, target, a, b);
    }

    // For `obj.name` with a name among the first 256 constants: evaluates the object into a register and
    // gives the constant's index, for GETK and SETK. False (nothing emitted) for any other target.
    bool objectAndConstantKey(Node* e, int32_t& obj, int32_t& k) {
        // The name string is entered in the constant table even when the method then returns
        // false.
        if (e->kind != NodeKind::Dot) return false;
        uint32_t index = stringConstant(e->text);
        if (index >= 256) return false;
        obj = exprAny(e->kid(0));
        k = static_cast<int32_t>(index);
        return true;
    }

    // Evaluates the object and key of an indexing expression into registers.
    void objectAndKey(Node* e, int32_t& obj, int32_t& key) {
        // Named keys are loaded into a register as string constants; a root name first loads the
        // root table into a temporary to serve as the object.
        switch (e->kind) {
            case NodeKind::Dot:
                obj = exprAny(e->kid(0));
                key = allocReg();
                loadConstant(makeString(e->text), key);
                break;
            case NodeKind::Index:
                obj = exprAny(e->kid(0));
                key = exprAny(e->kid(1));
                break;
            case NodeKind::RootIdent:
                obj = allocReg();
                emitABC(OP_ROOT, obj, 0, 0);
                key = allocReg();
                loadConstant(makeString(e->text), key);
                break;
            case NodeKind::Ident:  // a global name: a slot of `this`
                obj = 0;
                key = allocReg();
                loadConstant(makeString(e->text), key);
                break;
            default:
                error("internal error: not a slot", e);
        }
    }

    // Any token other than +=, -=, *= and /= maps to OP_MOD.
    OpCode compoundOp(int32_t tok) {
        switch (tok) {
            case kTokPlusEq:
                return OP_ADD;
            case kTokMinusEq:
                return OP_SUB;
            case kTokMulEq:
                return OP_MUL;
            case kTokDivEq:
                return OP_DIV;
            default:
                return OP_MOD;
        }
    }

    // `dst = src op rhs` of the compound assignment `n` (src is read when the operation runs): a small
    // integer operand of += and -= goes in the instruction, a number literal into the constant form.
    void emitCompound(Node* n, int32_t dst, int32_t src) {
        // `x += 3` gives ADDI x, x, 3, and `x *= 2` gives MULK when the constant index is below
        // 256. The K opcode is again found by its offset from OP_ADDK.
        const OpCode op = compoundOp(n->op);
        Node* rhs = n->kid(1);
        if ((op == OP_ADD || op == OP_SUB) && rhs->kind == NodeKind::Integer && rhs->intValue >= -128 &&
            rhs->intValue < 128) {
            fs_->line = n->line;
            emitABC(op == OP_ADD ? OP_ADDI : OP_SUBI, dst, src, rhs->intValue & 0xFF);
            return;
        }
        if (rhs->kind == NodeKind::Integer || rhs->kind == NodeKind::Float) {
            uint32_t k = constant(literalValue(rhs));
            if (k < 256) {
                fs_->line = n->line;
                emitABC(static_cast<OpCode>(OP_ADDK + (op - OP_ADD)), dst, src, static_cast<int32_t>(k));
                return;
            }
        }
        int32_t v = exprAny(rhs);
        fs_->line = n->line;
        emitABC(op, dst, src, v);
    }

    // Assignment of every form; the result goes to `target` unless it is -1.
    void assign(Node* n, int32_t target) {
        Node* lhs = n->kid(0);
        Node* rhs = n->kid(1);
        int32_t op = n->op;
        if (lhs->kind == NodeKind::Ident) {
            if (lhs->op == kNameLocal) {
                int32_t idx = nameIndex(lhs);
                if (op == '=') {
                    exprToSafe(rhs, idx);
                } else {
                    int32_t save = fs_->freeReg;
                    emitCompound(n, idx, idx);
                    fs_->freeReg = save;
                }
                // For an assignment to a local, the result is the local's register itself, so a
                // move is needed only when the caller wants the value somewhere else.
                if (target >= 0 && target != idx) emitABC(OP_MOVE, target, idx, 0);
                return;
            }
            if (op == '=') {
                int32_t v = exprAny(rhs);
                uint32_t k = stringConstant(lhs->text);
                checkConstIndex(k);
                fs_->line = n->line;
                emitABx(OP_SETENV, v, k);
                if (target >= 0 && target != v) emitABC(OP_MOVE, target, v, 0);
                return;
            }
            if (op != kTokNewSlot) {
                int32_t t = allocReg();
                uint32_t k = stringConstant(lhs->text);
                checkConstIndex(k);
                fs_->line = n->line;
                emitABx(OP_GETENV, t, k);
                emitCompound(n, t, t);
                emitABx(OP_SETENV, t, k);
                if (target >= 0) emitABC(OP_MOVE, target, t, 0);
                return;
            }
        }
        int32_t obj, key;
        bool constantKey = objectAndConstantKey(lhs, obj, key);
        if (constantKey && op == kTokNewSlot) {
            // `obj.name <- v` has no constant-key form: the name goes to a register.
            key = allocReg();
            loadConstant(makeString(lhs->text), key);
            constantKey = false;
        } else if (!constantKey) {
            objectAndKey(lhs, obj, key);
        }
        if (op == '=' || op == kTokNewSlot) {
            int32_t v = exprAny(rhs);
            fs_->line = n->line;
            emitABC(constantKey ? OP_SETK : op == '=' ? OP_SET : OP_NEWSLOT, obj, key, v);
            if (target >= 0 && target != v) emitABC(OP_MOVE, target, v, 0);
            return;
        }
        int32_t t = allocReg();
        fs_->line = n->line;
        emitABC(constantKey ? OP_GETK : OP_GET, t, obj, key);
        emitCompound(n, t, t);
        emitABC(constantKey ? OP_SETKQ : OP_SETQ, obj, key, t);
        if (target >= 0) emitABC(OP_MOVE, target, t, 0);
    }

    // dst = src + amount (amount is +1 or -1): a decrement is a subtraction of 1, for metamethods.
    void emitStep(int32_t dst, int32_t src, int32_t amount) { emitABC(amount < 0 ? OP_SUBI : OP_ADDI, dst, src, 1); }

    // `expr = v` or `expr op= v` where expr is no place: its value is computed into a temporary that the
    // assignment then changes, and the temporary is the result.
    void tempAssign(Node* n, int32_t target) {
        int32_t save = fs_->freeReg;
        int32_t t = allocReg();
        exprTo(n->kid(0), t);
        if (n->op == '=') {
            int32_t v = exprAny(n->kid(1));
            fs_->line = n->line;
            emitABC(OP_MOVE, t, v, 0);
        } else {
            emitCompound(n, t, t);
        }
        if (target >= 0) emitABC(OP_MOVE, target, t, 0);
        fs_->freeReg = save;
    }

    // ++ or -- of a value that is no place (`--1` is 0): done on a temporary holding it.
    void tempIncrement(Node* n, int32_t target) {
        int32_t save = fs_->freeReg;
        int32_t t = allocReg();
        exprTo(n->kid(0), t);
        fs_->line = n->line;
        bool post = n->intValue != 0;
        if (post && target >= 0) emitABC(OP_MOVE, target, t, 0);
        emitStep(t, t, n->op);
        if (!post && target >= 0) emitABC(OP_MOVE, target, t, 0);
        fs_->freeReg = save;
    }

    // ++x, --x, x++, x--; `discard` when the value is unused.
    void increment(Node* n, int32_t target, bool discard) {
        Node* e = n->kid(0);
        bool post = n->kind == NodeKind::PostIncr && !discard;
        int32_t amount = n->op;
        if (e->kind == NodeKind::Ident) {
            if (e->op == kNameLocal) {
                int32_t idx = nameIndex(e);
                fs_->line = n->line;
                if (post) emitABC(OP_MOVE, target, idx, 0);
                emitStep(idx, idx, amount);
                if (!post && target >= 0 && target != idx) emitABC(OP_MOVE, target, idx, 0);
                return;
            }
        }
        int32_t t = allocReg();
        if (e->kind == NodeKind::Ident) {  // a global name: read and stored as GETENV and SETENV do
            uint32_t k = stringConstant(e->text);
            checkConstIndex(k);
            fs_->line = n->line;
            emitABx(OP_GETENV, t, k);
            if (post) emitABC(OP_MOVE, target, t, 0);
            emitStep(t, t, amount);
            emitABx(OP_SETENV, t, k);
            if (!post && target >= 0) emitABC(OP_MOVE, target, t, 0);
            return;
        }
        int32_t obj, key;
        bool constantKey = objectAndConstantKey(e, obj, key);
        if (!constantKey) objectAndKey(e, obj, key);
        fs_->line = n->line;
        emitABC(constantKey ? OP_GETK : OP_GET, t, obj, key);
        if (post) emitABC(OP_MOVE, target, t, 0);
        emitStep(t, t, amount);
        emitABC(constantKey ? OP_SETKQ : OP_SETQ, obj, key, t);
        if (!post && target >= 0) emitABC(OP_MOVE, target, t, 0);
    }

    // Whether an assignment or increment of the plain name `name` appears in n's kids from `firstKid` on
    // (at any depth; nested functions included, which errs on the safe side).
    static bool assignsName(const Node* n, const std::string& name, size_t firstKid = 0) {
        for (size_t k = firstKid; k < n->kids.size(); ++k) {
            const Node* kid = n->kids[k].get();
            if (!kid) continue;
            bool writes =
                kid->kind == NodeKind::Assign || kid->kind == NodeKind::PreIncr || kid->kind == NodeKind::PostIncr;
            if (writes && kid->kid(0) && kid->kid(0)->kind == NodeKind::Ident && kid->kid(0)->text == name) return true;
            if (assignsName(kid, name)) return true;
        }
        return false;
    }

    // Emits a call; returns the call's base register. With `tail`, emits a tail call instead.
    int32_t callExpr(Node* n, int32_t target, bool tail) {
        Node* callee = n->kid(0);
        // target is reused as base only when it is the newest temporary; otherwise a fresh
        // register is taken.
        int32_t base = (target >= 0 && target == fs_->freeReg - 1 && target >= localTop()) ? target : allocReg();
        int32_t thisReg = allocReg();
        int32_t save = fs_->freeReg;
        uint32_t thisFromFrame = 0;  // the call itself copies `this` (R[0]) into thisReg
        int32_t calleeLocal = -1;    // the call takes the function from this local rather than from base
        bool member = n->op == kCallMember;
        if (member && callee->kind == NodeKind::Dot) {
            int32_t obj = exprAny(callee->kid(0));
            uint32_t k = stringConstant(callee->text);
            fs_->line = callee->line;
            if (k < 256) {
                emitABC(OP_PREPCALLK, base, obj, static_cast<int32_t>(k));
            } else {
                int32_t key = allocReg();
                loadConstant(makeString(callee->text), key);
                emitABC(OP_PREPCALL, base, obj, key);
            }
        } else if (member && callee->kind == NodeKind::Index) {
            int32_t obj = exprAny(callee->kid(0));
            int32_t key = exprAny(callee->kid(1));
            fs_->line = callee->line;
            emitABC(OP_PREPCALL, base, obj, key);
        } else if (member && callee->kind == NodeKind::RootIdent) {
            exprTo(callee, base);
            emitABC(OP_ROOT, thisReg, 0, 0);
        } else {
            if (isLocal(callee)) calleeLocal = nameIndex(callee);
            // The call reads the local when it runs, after the arguments: none of them may assign it.
            if (calleeLocal < 0 || calleeLocal >= kMaxCalleeLocal || assignsName(n, callee->text, 1)) {
                calleeLocal = -1;
                exprTo(callee, base);
            }
            thisFromFrame = 1;
        }
        // Releases the temporaries used for the object and key, so the arguments start right after
        // thisReg.
        fs_->freeReg = save;
        int32_t nargs = static_cast<int32_t>(n->kids.size()) - 1;
        for (int32_t i = 0; i < nargs; ++i) exprTo(n->kid(static_cast<size_t>(i) + 1), allocReg());
        fs_->line = n->line;
        emitABC(tail ? OP_TAILCALL : OP_CALL, base, nargs + 1,
                static_cast<int32_t>(thisFromFrame | static_cast<uint32_t>(calleeLocal + 1) << 1));
        // The result is left in base, which stays allocated for the caller while everything above
        // it is released.
        fs_->freeReg = base + 1;
        if (!tail && target >= 0 && target != base) emitABC(OP_MOVE, target, base, 0);
        return base;
    }

    // kNoReg stands in for an absent base or attribute operand of OP_CLASS. Each member is
    // evaluated into three consecutive registers holding the key, the value and the attributes,
    // with null for no attributes. MEMBER takes the first of the three as B and has C set to 1 for
    // a static member.
    void classExpr(Node* n, int32_t target) {
        int32_t save = fs_->freeReg;
        int32_t cls = allocReg();
        int32_t base = kNoReg, attrs = kNoReg;
        if (n->kid(0)->kind != NodeKind::Null) {
            base = allocReg();
            exprTo(n->kid(0), base);
        }
        if (n->kid(1)->kind != NodeKind::Null) {
            attrs = allocReg();
            exprTo(n->kid(1), attrs);
        }
        fs_->line = n->line;
        emitABC(OP_CLASS, cls, base, attrs);
        for (size_t i = 2; i < n->kids.size(); ++i) {
            Node* m = n->kid(i);
            int32_t s2 = fs_->freeReg;
            int32_t k = allocReg();
            int32_t v = allocReg();
            int32_t a = allocReg();
            exprTo(m->kid(0), k);
            exprTo(m->kid(1), v);
            if (m->kid(2))
                exprTo(m->kid(2), a);
            else
                emitABC(OP_LOADNULL, a, 0, 0);
            fs_->line = m->line;
            emitABC(OP_MEMBER, cls, k, m->isStatic ? 1 : 0);
            fs_->freeReg = s2;
        }
        if (cls != target) emitABC(OP_MOVE, target, cls, 0);
        fs_->freeReg = save;
    }

    Vm& vm_;
    Value sourceName_;
    bool debugInfo_;
    // The innermost function being compiled; null outside compileMain.
    FuncState* fs_ = nullptr;
};

}  // namespace

// Parses and then compiles the source; on success, protoOut receives main's proto. A CompileError
// from the parser or code generator is copied to error, and running out of memory becomes a line-0
// error; any other exception propagates to the caller.
bool compileChunk(Vm& vm, std::string_view source, std::string_view sourceName, Value& protoOut, CompileError& error) {
    try {
        Parser parser(source, vm);
        NodePtr chunk = parser.parseChunk();
        CodeGen gen(vm, sourceName);
        protoOut = gen.compileMain(chunk.get());
        return true;
    } catch (const CompileError& e) {
        error = e;
        return false;
    } catch (const std::bad_alloc&) {
        error = {"out of memory", 0, 0};
        return false;
    }
}

}  // namespace squirrel
