#pragma once
// Recursive-descent parser from tokens to the syntax tree. It reads the language as the original
// compiler does in its single pass: the same precedence levels, the same rules for where a statement may
// end, names resolved while reading (locals, free variables, constants, which are registered as soon as
// they are declared) and every compile error raised at the token where the original raises it.
// Nesting is bounded so malicious input cannot exhaust the C++ stack.

#include "squirrel/ast.h"
#include "squirrel/lexer.h"

namespace squirrel {

struct Vm;

class Parser {
public:
    Parser(std::string_view source, Vm& vm) : lex_(source), vm_(vm) {}
    // Parses a whole chunk into a Block node; throws CompileError.
    NodePtr parseChunk();

private:
    // How the expression being read can be assigned: not at all, as a local's register, as a temporary
    // holding a copy (free variables and constants), or as a slot of an object.
    enum class Deref : uint8_t { None, Local, Temp, Field };
    struct ExpState {
        Deref deref = Deref::None;
        bool freeVar = false;        // the last name read was a free variable or a constant
        bool classOrDelete = false;  // reading the target of `class`, `delete` or prefix ++/--
    };
    // An operand, with `pending` set when it is a slot whose value was not fetched because an assignment,
    // a call or an increment follows: the original keeps the object and the key apart then.
    struct Operand {
        NodePtr node;
        bool pending = false;
        bool name = false;  // a bare name of a local, free variable or constant, nothing applied yet
    };
    // The names a function sees while it is being read.
    struct FuncScope {
        FuncScope* parent = nullptr;
        std::vector<std::string> locals;
        std::vector<std::string> outers;
        int32_t breakTargets = 0;
        int32_t continueTargets = 0;
    };

    [[noreturn]] void error(const std::string& message) const { lex_.fail(message); }
    void expect(int32_t tok);
    std::string expectName();
    bool endOfStatement() const;
    void optionalSemicolon();
    NodePtr node(NodeKind kind) { return std::make_unique<Node>(kind, lex_.line); }
    ExpState& state() { return states_.back(); }
    bool needGet() const;

    NodePtr statement();
    NodePtr statements();
    NodePtr localStatement();
    NodePtr ifStatement();
    NodePtr loopBody();
    NodePtr whileStatement();
    NodePtr doWhileStatement();
    NodePtr forStatement();
    NodePtr foreachStatement();
    NodePtr switchStatement();
    NodePtr functionStatement();
    NodePtr classStatement();
    NodePtr constStatement();
    NodePtr enumStatement();
    NodePtr tryStatement();
    Value scalarConstant();

    NodePtr commaExpr();
    NodePtr expression();
    Operand logicalOr();
    Operand logicalAnd();
    Operand bitOr();
    Operand bitXor();
    Operand bitAnd();
    Operand comparison();
    Operand shift();
    Operand additive();
    Operand multiplicative();
    Operand prefixed();
    Operand factor();
    Operand unaryOp(NodeKind kind, int32_t op);
    NodePtr prefixIncrement(int32_t tok);
    NodePtr deleteExpr();
    NodePtr callArguments(NodePtr callee, CallKind kind);
    NodePtr functionLiteral(const std::string& name);
    NodePtr classBody(NodePtr base, NodePtr attributes);
    NodePtr classExpr();
    NodePtr tableLiteral(int32_t terminator);
    Operand nameOperand(const std::string& name);
    Operand binary(Operand lhs, int32_t op, Operand rhs);
    NodePtr assignment(Operand lhs, const ExpState& es, int32_t op, NodePtr rhs, int32_t line);
    NodePtr targetOf(const std::string& what, Operand target);

    int32_t findLocal(const std::string& name) const;
    void declareLocal(const std::string& name) { scope_->locals.push_back(name); }
    void enter();
    void leave() { --depth_; }

    Lexer lex_;
    Vm& vm_;
    FuncScope* scope_ = nullptr;
    std::vector<ExpState> states_;
    int32_t depth_ = 0;
};

}  // namespace squirrel
