#pragma once
// The syntax tree the parser builds and the code generator walks.

#include <memory>
#include <string>
#include <vector>

namespace squirrel {

enum class NodeKind : uint8_t {
    // expressions
    Integer,
    Float,
    String,
    Null,
    True,
    False,
    Ident,
    This,
    RootIdent,
    Dot,
    Index,
    Call,
    Unary,
    Binary,
    And,
    Or,
    Ternary,
    Assign,
    PreIncr,
    PostIncr,
    Function,
    Class,
    Table,
    Array,
    Delete,
    Typeof,
    Clone,
    Resume,
    Instanceof,
    In,
    Delegate,
    Vargc,
    Vargv,
    Comma,
    Constant,
    // statements
    Block,
    ExprStmt,
    Local,
    If,
    While,
    DoWhile,
    For,
    Foreach,
    Switch,
    Break,
    Continue,
    Return,
    Yield,
    Try,
    Throw,
    Empty,
};

struct Node;
using NodePtr = std::unique_ptr<Node>;

struct Node {
    NodeKind kind;
    int32_t line = 0;
    int32_t op = 0;  // operator token, increment amount, or flags
    int32_t intValue = 0;
    float floatValue = 0;
    std::string text;  // identifier or string contents
    std::vector<NodePtr> kids;
    // Function literals.
    std::vector<std::string> params;
    std::vector<std::string> freeVars;
    bool varargs = false;
    bool isStatic = false;

    Node(NodeKind k, int32_t l) : kind(k), line(l) {}
    Node* kid(size_t i) const { return i < kids.size() ? kids[i].get() : nullptr; }
};

// Layouts of `kids` per kind:
//   Dot: object (text = member)          Index: object, key          Call: callee, args...
//   Unary/Binary: operands (op = token)  Assign: target, value (op = '=', kTokNewSlot or compound)
//   Function: body block, defaults... (params, freeVars: free var expressions follow the defaults)
//   Class: base or Null node, attributes or Null node, then members: Assign nodes with op kTokNewSlot
//          whose optional third kid is the member's attributes (isStatic marks statics)
//   Table: key, value pairs              Array: items
//   Local: name nodes (Ident) each with an optional initialiser as its only kid
//   If: cond, then, else?   While: cond, body   DoWhile: body, cond   For: init?, cond?, step?, body
//   Foreach: container, body (text = value name, params[0] = key name if any)
//   Switch: subject, then case pairs (value, block) and a default block last when op == 1
//   Try: body, handler (text = catch variable)   Return/Yield/Throw: optional value

}  // namespace squirrel
