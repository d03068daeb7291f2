#pragma once
// Recursive-descent parser from tokens to the syntax tree, with the reference grammar's rules for
// where a statement may end. Nesting is bounded so malicious input cannot exhaust the C++ stack.

#include "squirrel/ast.h"
#include "squirrel/lexer.h"

namespace squirrel {

class Parser {
public:
    explicit Parser(std::string_view source) : lex_(source) {}
    // Parses a whole chunk into a Block node; throws CompileError.
    NodePtr parseChunk();

private:
    [[noreturn]] void error(const std::string& message) const { lex_.fail(message); }
    void expect(int32_t tok);
    std::string expectIdentifier();
    bool endOfStatement() const;
    void optionalSemicolon();
    NodePtr node(NodeKind kind) { return std::make_unique<Node>(kind, lex_.line); }

    NodePtr statement();
    NodePtr block();
    NodePtr statementsUntilBrace(bool stopAtCase = false);
    NodePtr localStatement();
    NodePtr ifStatement();
    NodePtr forStatement();
    NodePtr foreachStatement();
    NodePtr switchStatement();
    NodePtr functionStatement();
    NodePtr classStatement();
    NodePtr constStatement();
    NodePtr enumStatement();
    NodePtr tryStatement();

    NodePtr commaExpr();
    NodePtr expression();
    NodePtr ternary();
    NodePtr logicalOr();
    NodePtr logicalAnd();
    NodePtr bitOr();
    NodePtr bitXor();
    NodePtr bitAnd();
    NodePtr equality();
    NodePtr relational();
    NodePtr shift();
    NodePtr additive();
    NodePtr multiplicative();
    NodePtr unary();
    NodePtr postfix();
    NodePtr primary();
    NodePtr takeToken(NodeKind kind);  // a leaf node from the current token
    NodePtr functionLiteral(const std::string& name);
    NodePtr classBody(NodePtr base, NodePtr attributes);
    NodePtr tableLiteral();
    NodePtr attributesLiteral();
    NodePtr scalarConstant();
    void enter();
    void leave() { --depth_; }

    Lexer lex_;
    int32_t depth_ = 0;
};

}  // namespace squirrel
