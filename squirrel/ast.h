#pragma once
// The syntax tree the parser builds and the code generator walks.

#include <memory>
#include <string>
#include <vector>

#include "squirrel/value.h"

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
    Literal,
    Root,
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
    TempAssign,
    PreIncr,
    PostIncr,
    TempIncr,
    Parent,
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

// Where a name found by an Ident node lives (its `op`); the parser decides, as the original compiler
// does, while it reads: a constant becomes a Literal then and there.
enum NameKind : int32_t { kNameGlobal, kNameLocal, kNameOuter };
// Call nodes (`op`): a call of a member (`a.f()`, `a[k]()`, `f()`, `::f()`) passes the object it was
// found in as `this`; a call of any other value passes the caller's own `this`.
enum CallKind : int32_t { kCallMember, kCallValue };

struct Node {
    NodeKind kind;
    int32_t line = 0;
    int32_t op = 0;  // operator token, increment amount, or flags
    int32_t intValue = 0;
    float floatValue = 0;
    std::string text;  // identifier or string contents
    Value literal;     // Literal nodes: the constant's value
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
//   Ident: (text = name, op = NameKind)  Literal: (literal = value)  Root: the root table
//   Dot: object (text = member)          Index: object, key          Call: callee, args... (op = CallKind)
//   Parent: object (its delegate or base class)
//   TempAssign: expression, value (op = '=' or compound): the expression's value is computed into a
//          temporary that the assignment then changes, as the original compiler does when the left side
//          is no place (`-x = 5` is 5); the result is the temporary
//   PreIncr/PostIncr: place (op = +1 or -1)   TempIncr: expression (op = +1 or -1, intValue = 1 when postfix),
//          the increment done on a temporary holding the expression's value (`--1` is 0)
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
