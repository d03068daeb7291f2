// Parser: statements and expressions of Squirrel 2.2, level by level as the original compiler reads
// them (comparisons share one level; `in` and `instanceof` sit with `&&`; unary operators bind to a
// whole postfix expression).

#include "squirrel/parser.h"

#include "squirrel/objects.h"
#include "squirrel/vm.h"

namespace squirrel {

namespace {

// Upper bound on depth_, which enter() raises on every statement, expression, factor, function,
// class body and table literal, and on each operator step of a binary level; past it the parse
// fails with "nesting too deep".
constexpr int32_t kMaxNesting = 600;

// The tokens expression() treats as an assignment: `=`, `<-` and the five arithmetic compound
// forms; no other compound operator is listed here.
bool isAssignOp(int32_t t) {
    return t == '=' || t == kTokNewSlot || t == kTokPlusEq || t == kTokMinusEq || t == kTokMulEq || t == kTokDivEq ||
           t == kTokModEq;
}

// Names a token for "expected '...'" messages; any token not in the switch is printed as the
// single character its code holds, which suits the punctuation tokens such as ')' or ';'.
std::string tokenName(int32_t tok) {
    switch (tok) {
        case kTokIdentifier:
            return "IDENTIFIER";
        case kTokString:
            return "STRING_LITERAL";
        case kTokInteger:
            return "INTEGER";
        case kTokFloat:
            return "FLOAT";
        case kTokIn:
            return "in";
        case kTokCatch:
            return "catch";
        case kTokWhile:
            return "while";
        default:
            break;
    }
    return std::string(1, static_cast<char>(tok));
}

NodePtr makeNode(NodeKind kind, int32_t line) {
    return std::make_unique<Node>(kind, line);
}

NodePtr stringNode(const std::string& text, int32_t line) {
    NodePtr n = makeNode(NodeKind::String, line);
    n->text = text;
    return n;
}

// Appends `a`, then `b` only when one is given, so a one-child node is made by leaving `b` out.
NodePtr withKids(NodePtr n, NodePtr a, NodePtr b = nullptr) {
    n->kids.push_back(std::move(a));
    if (b) n->kids.push_back(std::move(b));
    return n;
}

// `this` is always a local here, since parseChunk() and functionLiteral() both declare it first in
// each function's scope.
NodePtr thisNode(int32_t line) {
    NodePtr n = makeNode(NodeKind::Ident, line);
    n->text = "this";
    n->op = kNameLocal;
    return n;
}

// The object and the key of a slot expression: `a.b`, `a[k]`, a global name (a slot of `this`), `::name`.
void splitSlot(NodePtr slot, NodePtr& object, NodePtr& key) {
    int32_t line = slot->line;
    switch (slot->kind) {
        case NodeKind::Dot:
            object = std::move(slot->kids[0]);
            key = stringNode(slot->text, line);
            break;
        case NodeKind::Index:
            object = std::move(slot->kids[0]);
            key = std::move(slot->kids[1]);
            break;
        // `::name` reads from the root table, so its object is a Root node.
        case NodeKind::RootIdent:
            object = makeNode(NodeKind::Root, line);
            key = stringNode(slot->text, line);
            break;
        // A bare name is a slot of `this`, so `x` is split into `this` and the string "x".
        default:  // a global name
            object = thisNode(line);
            key = stringNode(slot->text, line);
            break;
    }
}

bool isLocalName(const Node* n) {
    return n->kind == NodeKind::Ident && n->op == kNameLocal;
}

}  // namespace

// Every enter() is undone by leave(), or by a loop that resets depth_ to the value it saved, so
// the count measures current nesting, not total size.
void Parser::enter() {
    if (++depth_ > kMaxNesting) error("nesting too deep");
}

// `constructor` is accepted wherever an identifier is expected, matching expectName(); the
// expected token is consumed.
void Parser::expect(int32_t tok) {
    if (lex_.token != tok && !(tok == kTokIdentifier && lex_.token == kTokConstructor))
        error("expected '" + tokenName(tok) + "'");
    lex_.next();
}

// A name where the grammar wants an identifier; `constructor` is one like any other.
std::string Parser::expectName() {
    if (lex_.token != kTokIdentifier && lex_.token != kTokConstructor) error("expected 'IDENTIFIER'");
    std::string name = lex_.text;
    lex_.next();
    return name;
}

// A newline before the current token ends a statement, as do end of input, '}' and ';'; none of
// them is consumed here.
bool Parser::endOfStatement() const {
    return lex_.newlineBefore || lex_.token == kTokEof || lex_.token == '}' || lex_.token == ';';
}

void Parser::optionalSemicolon() {
    if (lex_.token == ';') {
        lex_.next();
        return;
    }
    if (!endOfStatement()) error("end of statement expected (; or lf)");
}

// Whether a slot just read is fetched now: not when an assignment, a call or an increment follows, and
// in the target of `class`, `delete` and prefix ++/-- only when a further member access follows.
bool Parser::needGet() const {
    switch (lex_.token) {
        case '=':
        case '(':
        case kTokNewSlot:
        case kTokPlusPlus:
        case kTokMinusMinus:
        case kTokPlusEq:
        case kTokMinusEq:
        case kTokMulEq:
        case kTokDivEq:
        case kTokModEq:
            return false;
        default:
            break;
    }
    // With classOrDelete set, the slot stays unfetched unless another '.' or '[' follows: in
    // `delete a.b.c`, `a.b` is fetched and `c` is the key left pending.
    return !states_.back().classOrDelete || lex_.token == '.' || lex_.token == '[';
}

// Searches from the newest local down, so an inner declaration of a name shadows an earlier one;
// only the current function's locals are searched, and names of enclosing functions are found
// through scope_->outers instead.
int32_t Parser::findLocal(const std::string& name) const {
    const std::vector<std::string>& locals = scope_->locals;
    for (size_t i = locals.size(); i-- > 0;)
        if (locals[i] == name) return static_cast<int32_t>(i);
    return -1;
}

// --- statements ---

NodePtr Parser::parseChunk() {
    // The chunk is a function of its own whose local 0 is `this`; the ExpState pushed here is the
    // one outer state its statements see.
    FuncScope main;
    scope_ = &main;
    declareLocal("this");
    states_.push_back({});
    lex_.next();
    NodePtr body = node(NodeKind::Block);
    while (lex_.token != kTokEof) {
        body->kids.push_back(statement());
        // After each statement a ';' or line break is required, unless the statement ended with
        // '}' on the same line: `if (a) {} b = 1` on one line is accepted.
        if (lex_.newlineBefore || lex_.prevToken != '}') optionalSemicolon();
    }
    // `main` ends with this call, so the pointer is cleared rather than left to it.
    scope_ = nullptr;
    return body;
}

// The statements of a block or a switch case, up to the closing brace or the next case.
NodePtr Parser::statements() {
    NodePtr body = node(NodeKind::Block);
    while (lex_.token != '}' && lex_.token != kTokCase && lex_.token != kTokDefault) {
        body->kids.push_back(statement());
        // A statement that already ended with ';' or '}' needs nothing more.
        if (lex_.newlineBefore || (lex_.prevToken != '}' && lex_.prevToken != ';')) optionalSemicolon();
    }
    return body;
}

NodePtr Parser::statement() {
    // enter() and leave() bracket the statement, so nesting of blocks and bodies counts toward
    // kMaxNesting.
    enter();
    NodePtr result;
    switch (lex_.token) {
        case ';':
            result = node(NodeKind::Empty);
            lex_.next();
            break;
        case kTokIf:
            result = ifStatement();
            break;
        case kTokWhile:
            result = whileStatement();
            break;
        case kTokDo:
            result = doWhileStatement();
            break;
        case kTokFor:
            result = forStatement();
            break;
        case kTokForeach:
            result = foreachStatement();
            break;
        case kTokSwitch:
            result = switchStatement();
            break;
        case kTokLocal:
            result = localStatement();
            break;
        case kTokReturn:
        case kTokYield: {
            result = node(lex_.token == kTokReturn ? NodeKind::Return : NodeKind::Yield);
            lex_.next();
            // The value is optional: `return` followed by a line break, ';' or '}' returns
            // nothing.
            if (!endOfStatement()) result->kids.push_back(commaExpr());
            break;
        }
        case kTokBreak:
            // breakTargets is raised by loopBody() and switchStatement(), while continueTargets is
            // raised only by loopBody(), so `continue` directly inside a switch outside any loop
            // is rejected.
            if (scope_->breakTargets == 0) error("'break' has to be in a loop block");
            result = node(NodeKind::Break);
            lex_.next();
            break;
        case kTokContinue:
            if (scope_->continueTargets == 0) error("'continue' has to be in a loop block");
            result = node(NodeKind::Continue);
            lex_.next();
            break;
        case kTokFunction:
            result = functionStatement();
            break;
        case kTokClass:
            result = classStatement();
            break;
        case kTokEnum:
            result = enumStatement();
            break;
        case '{': {
            // Locals declared inside the block are dropped at its '}' by cutting the list back to
            // its size before the block.
            size_t mark = scope_->locals.size();
            lex_.next();
            result = statements();
            expect('}');
            scope_->locals.resize(mark);
            break;
        }
        case kTokTry:
            result = tryStatement();
            break;
        case kTokThrow: {
            result = node(NodeKind::Throw);
            lex_.next();
            result->kids.push_back(commaExpr());
            break;
        }
        case kTokConst:
            result = constStatement();
            break;
        default: {
            result = node(NodeKind::ExprStmt);
            result->kids.push_back(commaExpr());
            break;
        }
    }
    leave();
    return result;
}

NodePtr Parser::ifStatement() {
    NodePtr n = node(NodeKind::If);
    lex_.next();
    expect('(');
    n->kids.push_back(commaExpr());
    expect(')');
    // The mark lets locals declared by a bare branch statement, such as `if (a) local x = 1`, end
    // with that branch.
    size_t mark = scope_->locals.size();
    n->kids.push_back(statement());
    // The then-branch must end with ';' or a line break unless '}' or `else` follows, so `if (a) b
    // = 1 else c = 2` is accepted on one line.
    if (lex_.token != '}' && lex_.token != kTokElse) optionalSemicolon();
    scope_->locals.resize(mark);
    if (lex_.token == kTokElse) {
        lex_.next();
        n->kids.push_back(statement());
        optionalSemicolon();
        scope_->locals.resize(mark);
    }
    return n;
}

// A loop's body: the statement in which break and continue have a target; locals it declares end
// with it.
NodePtr Parser::loopBody() {
    const size_t mark = scope_->locals.size();
    // Both counters rise for the body's duration, so break and continue inside it find a target.
    ++scope_->breakTargets, ++scope_->continueTargets;
    NodePtr body = statement();
    --scope_->breakTargets, --scope_->continueTargets;
    scope_->locals.resize(mark);
    return body;
}

NodePtr Parser::whileStatement() {
    NodePtr n = node(NodeKind::While);
    lex_.next();
    expect('(');
    n->kids.push_back(commaExpr());
    expect(')');
    n->kids.push_back(loopBody());
    return n;
}

NodePtr Parser::doWhileStatement() {
    NodePtr n = node(NodeKind::DoWhile);
    lex_.next();
    n->kids.push_back(loopBody());
    expect(kTokWhile);
    expect('(');
    n->kids.push_back(commaExpr());
    expect(')');
    return n;
}

// Each name is declared only after its initializer has been read, so in `local x = x` the right
// side still resolves `x` to whatever it meant before (an outer, a constant or a slot of `this`).
// The loop's lex_.next() skips `local` the first time and each ',' after.
NodePtr Parser::localStatement() {
    NodePtr n = node(NodeKind::Local);
    do {
        lex_.next();
        NodePtr name = node(NodeKind::Ident);
        name->text = expectName();
        if (lex_.token == '=') {
            lex_.next();
            name->kids.push_back(expression());
        }
        declareLocal(name->text);
        n->kids.push_back(std::move(name));
    } while (lex_.token == ',');
    return n;
}

NodePtr Parser::forStatement() {
    NodePtr n = node(NodeKind::For);
    lex_.next();
    // The mark is taken before the initializer, so `for (local i = 0; ...)` declares `i` for the
    // condition, step and body and drops it after the loop.
    size_t mark = scope_->locals.size();
    expect('(');
    if (lex_.token == kTokLocal) {
        n->kids.push_back(localStatement());
    } else if (lex_.token != ';') {
        NodePtr init = node(NodeKind::ExprStmt);
        init->kids.push_back(commaExpr());
        n->kids.push_back(std::move(init));
    } else {
        // The For node always has four children: initializer, condition, step and body, each
        // absent part a nullptr.
        n->kids.push_back(nullptr);
    }
    expect(';');
    n->kids.push_back(lex_.token != ';' ? commaExpr() : nullptr);
    expect(';');
    n->kids.push_back(lex_.token != ')' ? commaExpr() : nullptr);
    expect(')');
    n->kids.push_back(loopBody());
    scope_->locals.resize(mark);
    return n;
}

NodePtr Parser::foreachStatement() {
    NodePtr n = node(NodeKind::Foreach);
    lex_.next();
    expect('(');
    std::string first = expectName();
    // With two names the first is the key, kept in params, and the second the value; with one name
    // it is the value.
    if (lex_.token == ',') {
        lex_.next();
        n->params.push_back(first);
        n->text = expectName();
    } else {
        n->text = first;
    }
    expect(kTokIn);
    size_t mark = scope_->locals.size();
    n->kids.push_back(expression());
    expect(')');
    // Three locals are declared after the collection expression has been read, so that expression
    // cannot see them: the key (a hidden name when none was given), the value and a hidden
    // iterator, in that order.
    declareLocal(n->params.empty() ? "@INDEX@" : n->params[0]);
    declareLocal(n->text);
    declareLocal("@ITERATOR@");
    n->kids.push_back(loopBody());
    scope_->locals.resize(mark);
    return n;
}

// Children: the subject, then each case's value followed by its statements, then the default's
// statements, whose presence op = 1 marks; only breakTargets is raised, so `break` leaves the
// switch.
NodePtr Parser::switchStatement() {
    NodePtr n = node(NodeKind::Switch);
    lex_.next();
    expect('(');
    n->kids.push_back(commaExpr());
    expect(')');
    expect('{');
    ++scope_->breakTargets;
    while (lex_.token == kTokCase) {
        lex_.next();
        n->kids.push_back(expression());
        expect(':');
        size_t mark = scope_->locals.size();
        n->kids.push_back(statements());
        scope_->locals.resize(mark);
    }
    if (lex_.token == kTokDefault) {
        lex_.next();
        expect(':');
        size_t mark = scope_->locals.size();
        n->kids.push_back(statements());
        scope_->locals.resize(mark);
        n->op = 1;
    }
    expect('}');
    --scope_->breakTargets;
    return n;
}

// `function a::b::c(...)` becomes `this.a.b.c <- function`, each `::` adding a Dot around the
// target so far; the function is named after the last part, here "c".
NodePtr Parser::functionStatement() {
    int32_t line = lex_.line;
    lex_.next();
    std::string name = expectName();
    NodePtr target = makeNode(NodeKind::Dot, line);
    target->text = name;
    target->kids.push_back(thisNode(line));
    while (lex_.token == kTokDoubleColon) {
        lex_.next();
        name = expectName();
        NodePtr dot = node(NodeKind::Dot);
        dot->text = name;
        dot->kids.push_back(std::move(target));
        target = std::move(dot);
    }
    // functionLiteral() starts after the '(', so it is consumed here.
    expect('(');
    NodePtr assign = makeNode(NodeKind::Assign, line);
    assign->op = kTokNewSlot;
    assign = withKids(std::move(assign), std::move(target), functionLiteral(name));
    return withKids(makeNode(NodeKind::ExprStmt, line), std::move(assign));
}

NodePtr Parser::classStatement() {
    int32_t line = lex_.line;
    lex_.next();
    states_.push_back({});
    // Parsing the name with classOrDelete leaves its last slot unfetched; a local or an outer
    // gives a deref other than Field and is rejected, and something not assignable at all gives
    // None.
    state().classOrDelete = true;
    Operand target = prefixed();
    ExpState es = states_.back();
    states_.pop_back();
    if (es.deref == Deref::None) error("invalid class name");
    if (es.deref != Deref::Field) error("cannot create a class in a local with the syntax(class <local>)");
    NodePtr slot = targetOf("invalid class name", std::move(target));
    NodePtr assign = makeNode(NodeKind::Assign, line);
    assign->op = kTokNewSlot;
    assign = withKids(std::move(assign), std::move(slot), classExpr());
    NodePtr stmt = makeNode(NodeKind::ExprStmt, line);
    stmt->kids.push_back(std::move(assign));
    return stmt;
}

Value Parser::scalarConstant() {
    Value v;
    switch (lex_.token) {
        case kTokInteger:
            v = Value(lex_.intValue);
            break;
        case kTokFloat:
            v = Value(lex_.floatValue);
            break;
        case kTokString:
            v = makeString(lex_.text);
            break;
        case '-':
            lex_.next();
            // The negation is done in unsigned arithmetic, so negating the smallest int wraps
            // instead of overflowing.
            if (lex_.token == kTokInteger)
                v = Value(static_cast<int32_t>(0u - static_cast<uint32_t>(lex_.intValue)));
            else if (lex_.token == kTokFloat)
                v = Value(-lex_.floatValue);
            else
                error("scalar expected : integer,float");
            break;
        default:
            error("scalar expected : integer,float or string");
    }
    // Consumes the number or string; in the '-' case the '-' was consumed above.
    lex_.next();
    return v;
}

// Constants are registered as soon as they are read: a later compile error leaves them in place.
NodePtr Parser::constStatement() {
    NodePtr n = node(NodeKind::Empty);
    lex_.next();
    std::string name = expectName();
    expect('=');
    Value value = scalarConstant();
    optionalSemicolon();
    // The constant goes into the VM's table while parsing, so a later use of its name in the same
    // source is read by nameOperand() as a literal.
    if (vm_.constTable.type != Type::Table) error("the const table is not a table");
    static_cast<TableObject*>(vm_.constTable.o)->set(makeString(name), value);
    return n;
}

NodePtr Parser::enumStatement() {
    NodePtr n = node(NodeKind::Empty);
    lex_.next();
    std::string name = expectName();
    expect('{');
    Value members(static_cast<Object*>(newTable()));
    // Only members without a value take and raise the counter, so `enum E { A, B = 10, C }` gives
    // A = 0, B = 10, C = 1.
    int32_t nextValue = 0;
    while (lex_.token != '}') {
        std::string member = expectName();
        Value value;
        if (lex_.token == '=') {
            lex_.next();
            value = scalarConstant();
        } else {
            value = Value(nextValue++);
        }
        static_cast<TableObject*>(members.o)->set(makeString(member), value);
        // Commas between members are optional.
        if (lex_.token == ',') lex_.next();
    }
    if (vm_.constTable.type != Type::Table) error("the const table is not a table");
    static_cast<TableObject*>(vm_.constTable.o)->set(makeString(name), members);
    lex_.next();
    return n;
}

NodePtr Parser::tryStatement() {
    NodePtr n = node(NodeKind::Try);
    lex_.next();
    // The protected statement opens no scope of its own.
    n->kids.push_back(statement());
    expect(kTokCatch);
    expect('(');
    n->text = expectName();
    expect(')');
    // The catch variable is declared only for the catch statement.
    size_t mark = scope_->locals.size();
    declareLocal(n->text);
    n->kids.push_back(statement());
    scope_->locals.resize(mark);
    return n;
}

// --- expressions ---

NodePtr Parser::commaExpr() {
    NodePtr first = expression();
    // A single expression is returned as it is; only a real list becomes a Comma node.
    if (lex_.token != ',') return first;
    NodePtr comma = node(NodeKind::Comma);
    comma->kids.push_back(std::move(first));
    while (lex_.token == ',') {
        lex_.next();
        comma->kids.push_back(expression());
    }
    return comma;
}

NodePtr Parser::expression() {
    enter();
    // A fresh ExpState per expression, so the deref and freeVar flags examined below are those of
    // this expression's left operand only.
    states_.push_back({});
    Operand lhs = logicalOr();
    NodePtr result;
    int32_t t = lex_.token;
    if (isAssignOp(t)) {
        ExpState es = state();
        if (es.deref == Deref::None) error("can't assign expression");
        int32_t line = lex_.line;
        lex_.next();
        // The right side is a whole expression, so assignments group to the right: `a = b = c`
        // sets b first.
        NodePtr rhs = expression();
        result = assignment(std::move(lhs), es, t, std::move(rhs), line);
    } else if (t == '?') {
        // Children: condition, then the two branches, each a full expression that may itself be an
        // assignment.
        NodePtr n = node(NodeKind::Ternary);
        lex_.next();
        n->kids.push_back(std::move(lhs.node));
        n->kids.push_back(expression());
        expect(':');
        n->kids.push_back(expression());
        result = std::move(n);
    } else if (lhs.pending) {
        // A slot left unfetched because a `++` on the next line followed it: the original leaves the key
        // as the expression's value.
        NodePtr object, key;
        splitSlot(std::move(lhs.node), object, key);
        result = withKids(node(NodeKind::Comma), std::move(object), std::move(key));
    } else {
        result = std::move(lhs.node);
    }
    states_.pop_back();
    leave();
    return result;
}

// The slot a `class`, `delete`, prefix increment or field assignment works on. A unary operator applied
// to an unfetched slot works on its key, as in the original (`-a.b = 1` sets a[-"b"]); anything else
// would make the original's code generator take apart what is not a slot.
NodePtr Parser::targetOf(const std::string& what, Operand target) {
    if (!target.pending) error(what);
    return std::move(target.node);
}

NodePtr Parser::assignment(Operand lhs, const ExpState& es, int32_t op, NodePtr rhs, int32_t line) {
    NodePtr n;
    // Outers and constants set freeVar, so `=` and `<-` on them fail here; a compound assignment
    // to them passes and becomes a TempAssign below.
    if ((op == '=' || op == kTokNewSlot) && es.freeVar) error("free variables cannot be modified");
    if (es.deref == Deref::Field) {
        n = makeNode(NodeKind::Assign, line);
        n->op = op;
        return withKids(std::move(n), targetOf("can't assign expression", std::move(lhs)), std::move(rhs));
    }
    // `<-` only creates slots: `local x; x <- 1` fails here.
    if (op == kTokNewSlot) error("can't 'create' a local slot");
    // A local's own register is assigned; anything else is computed into a temporary first.
    bool place = lhs.name && isLocalName(lhs.node.get());
    n = makeNode(place ? NodeKind::Assign : NodeKind::TempAssign, line);
    n->op = op;
    return withKids(std::move(n), std::move(lhs.node), std::move(rhs));
}

// `&&`, `||`, `in` and `instanceof` get node kinds of their own; every other operator becomes a
// Binary node carrying its token in op.
Parser::Operand Parser::binary(Operand lhs, int32_t op, Operand rhs) {
    NodeKind kind = NodeKind::Binary;
    if (op == kTokAnd) kind = NodeKind::And;
    if (op == kTokOr) kind = NodeKind::Or;
    if (op == kTokIn) kind = NodeKind::In;
    if (op == kTokInstanceof) kind = NodeKind::Instanceof;
    NodePtr n = node(kind);
    n->op = op;
    return {withKids(std::move(n), std::move(lhs.node), std::move(rhs.node))};
}

Parser::Operand Parser::logicalOr() {
    Operand lhs = logicalAnd();
    if (lex_.token != kTokOr) return lhs;
    enter();
    lex_.next();
    // The right side is another logicalOr(), so `a || b || c` groups as `a || (b || c)`.
    Operand rhs = logicalOr();
    leave();
    return binary(std::move(lhs), kTokOr, std::move(rhs));
}

Parser::Operand Parser::logicalAnd() {
    Operand lhs = bitOr();
    int32_t saveDepth = depth_;
    for (;;) {
        int32_t t = lex_.token;
        if (t == kTokAnd) {
            enter();
            lex_.next();
            // `&&` recurses for its right side and so groups to the right, while `in` and
            // `instanceof` take only a bitOr() and loop: `a in b && c` is `(a in b) && c`, and `a
            // && b in c` is `a && (b in c)`.
            Operand rhs = logicalAnd();
            lhs = binary(std::move(lhs), t, std::move(rhs));
        } else if (t == kTokIn || t == kTokInstanceof) {
            enter();
            lex_.next();
            Operand rhs = bitOr();
            lhs = binary(std::move(lhs), t, std::move(rhs));
        } else {
            // The loop's enter() calls have no matching leave(); resetting depth_ undoes them all
            // at once.
            depth_ = saveDepth;
            return lhs;
        }
    }
}

// A left-grouping level: `a - b - c` builds `(a - b) - c`. Each operator in a chain adds one to
// depth_ until the level returns, so a very long chain at one level can still hit kMaxNesting.
#define SQ_BINARY_LEVEL(name, operand, cond)                 \
    Parser::Operand Parser::name() {                         \
        Operand lhs = operand();                             \
        int32_t saveDepth = depth_;                          \
        while (cond) {                                       \
            enter();                                         \
            int32_t t = lex_.token;                          \
            lex_.next();                                     \
            Operand rhs = operand();                         \
            lhs = binary(std::move(lhs), t, std::move(rhs)); \
        }                                                    \
        depth_ = saveDepth;                                  \
        return lhs;                                          \
    }

SQ_BINARY_LEVEL(bitOr, bitXor, lex_.token == '|')
SQ_BINARY_LEVEL(bitXor, bitAnd, lex_.token == '^')
SQ_BINARY_LEVEL(bitAnd, comparison, lex_.token == '&')
SQ_BINARY_LEVEL(comparison, shift,
                lex_.token == kTokEq || lex_.token == kTokNe || lex_.token == '<' || lex_.token == '>' ||
                    lex_.token == kTokLe || lex_.token == kTokGe)
SQ_BINARY_LEVEL(shift, additive, lex_.token == kTokShl || lex_.token == kTokShr || lex_.token == kTokUShr)
SQ_BINARY_LEVEL(additive, multiplicative, lex_.token == '+' || lex_.token == '-')
SQ_BINARY_LEVEL(multiplicative, prefixed, lex_.token == '*' || lex_.token == '/' || lex_.token == '%')
#undef SQ_BINARY_LEVEL

// A name read as an expression: a local, a free variable, a constant (an enumeration's member must follow
// it) or a slot of `this`.
Parser::Operand Parser::nameOperand(const std::string& name) {
    // The name is tried as a local, then an outer of this function, then a constant, and only then
    // taken as a slot of `this`.
    Operand result;
    ExpState& es = state();
    es.freeVar = false;
    NodePtr n = node(NodeKind::Ident);
    n->text = name;
    if (findLocal(name) >= 0) {
        n->op = kNameLocal;
        es.deref = Deref::Local;
        return {std::move(n), false, true};
    }
    for (const std::string& outer : scope_->outers) {
        if (outer != name) continue;
        n->op = kNameOuter;
        es.deref = Deref::Temp;
        es.freeVar = true;
        return {std::move(n), false, true};
    }
    // The constant table is consulted only while it is a table.
    Value* constant = vm_.constTable.type == Type::Table
                          ? static_cast<TableObject*>(vm_.constTable.o)->find(makeString(name))
                          : nullptr;
    if (constant) {
        Value value = *constant;
        // An enumeration is stored as a table, so its name must be followed by `.member`, and the
        // member's value becomes the literal.
        if (value.type == Type::Table) {
            expect('.');
            std::string member = expectName();
            Value* v = static_cast<TableObject*>(value.o)->find(makeString(member));
            if (!v) error("invalid constant [" + name + "." + member + "]");
            value = *v;
        }
        NodePtr lit = node(NodeKind::Literal);
        lit->literal = value;
        es.deref = Deref::Temp;
        es.freeVar = true;
        return {std::move(lit), false, true};
    }
    n->op = kNameGlobal;
    es.deref = Deref::Field;
    // A slot of `this` stays unfetched (pending) when an assignment, call or increment follows.
    return {std::move(n), !needGet()};
}

Parser::Operand Parser::prefixed() {
    Operand e = factor();
    int32_t saveDepth = depth_;
    for (;;) {
        enter();
        switch (lex_.token) {
            case '.': {
                lex_.next();
                NodePtr obj = std::move(e.node);
                // `x.parent` can only be read; an assignment, call or increment after it is an
                // error.
                if (lex_.token == kTokParent) {
                    lex_.next();
                    if (!needGet()) error("parent cannot be set");
                    e = {withKids(node(NodeKind::Parent), std::move(obj))};
                } else {
                    NodePtr n = node(NodeKind::Dot);
                    n->text = expectName();
                    e = {withKids(std::move(n), std::move(obj))};
                    e.pending = !needGet();
                }
                state().deref = Deref::Field;
                state().freeVar = false;
                break;
            }
            case '[': {
                // An index may not start a new line, so `a` followed by `[1]` on the next line is
                // an error rather than two statements.
                if (lex_.newlineBefore) error("cannot brake deref/or comma needed after [exp]=exp slot declaration");
                lex_.next();
                NodePtr key = expression();
                expect(']');
                e = {withKids(node(NodeKind::Index), std::move(e.node), std::move(key))};
                e.pending = !needGet();
                state().deref = Deref::Field;
                state().freeVar = false;
                break;
            }
            case kTokPlusPlus:
            case kTokMinusMinus: {
                // A postfix increment applies only to something assignable and only on the same
                // line; a `++` after a line break leaves the operand as it is (see expression()'s
                // pending case). Either way the postfix chain ends here.
                if (state().deref != Deref::None && !endOfStatement()) {
                    int32_t amount = lex_.token == kTokPlusPlus ? 1 : -1;
                    lex_.next();
                    NodePtr n;
                    // A slot still pending is the only Field case here, since needGet() is false
                    // before `++`.
                    if (e.pending) {
                        n = node(NodeKind::PostIncr);
                    } else if (e.name) {
                        // A local is incremented in its own place; an outer or a constant is
                        // incremented in a temporary.
                        n = node(isLocalName(e.node.get()) ? NodeKind::PostIncr : NodeKind::TempIncr);
                        n->intValue = 1;
                    } else {
                        error("can't assign expression");
                    }
                    n->op = amount;
                    e = {withKids(std::move(n), std::move(e.node))};
                }
                depth_ = saveDepth;
                return e;
            }
            case '(': {
                // A call on an unfetched slot is a member call, with the slot's object as `this`;
                // any other callee is called as a value. A call's result is not assignable, hence
                // deref None.
                CallKind kind = state().deref == Deref::Field && e.pending ? kCallMember : kCallValue;
                state().deref = Deref::None;
                lex_.next();
                e = {callArguments(std::move(e.node), kind)};
                break;
            }
            default:
                depth_ = saveDepth;
                return e;
        }
    }
}

NodePtr Parser::callArguments(NodePtr callee, CallKind kind) {
    NodePtr n = node(NodeKind::Call);
    n->op = kind;
    n->kids.push_back(std::move(callee));
    while (lex_.token != ')') {
        n->kids.push_back(expression());
        if (lex_.token == ',') {
            lex_.next();
            // A trailing comma before ')' is rejected.
            if (lex_.token == ')') error("expression expected, found ')'");
        }
    }
    lex_.next();
    return n;
}

Parser::Operand Parser::unaryOp(NodeKind kind, int32_t op) {
    lex_.next();
    // The operand is a whole postfix expression, so `-a.b` negates `a.b` and `!f()` negates the
    // call's result.
    Operand operand = prefixed();
    NodePtr n = node(kind);
    n->op = op;
    NodePtr& value = operand.node;
    if (op == '-' && (value->kind == NodeKind::Integer || value->kind == NodeKind::Float)) {
        // A negative number is read as one constant: negating it when the code runs gives the same value.
        if (value->kind == NodeKind::Integer)
            value->intValue = static_cast<int32_t>(0u - static_cast<uint32_t>(value->intValue));
        else
            value->floatValue = -value->floatValue;
        return {std::move(value)};
    }
    if (!operand.pending) return {withKids(std::move(n), std::move(operand.node))};
    // The operator takes the key of an unfetched slot; the slot's object stays for what follows.
    NodePtr object, key;
    splitSlot(std::move(operand.node), object, key);
    n->kids.push_back(std::move(key));
    // The new slot is marked pending, so an assignment, call or increment that follows works on
    // it.
    return {withKids(node(NodeKind::Index), std::move(object), std::move(n)), true};
}

NodePtr Parser::prefixIncrement(int32_t tok) {
    lex_.next();
    states_.push_back({});
    // As in classStatement(), the target's last slot is left unfetched so the increment can store
    // into it.
    state().classOrDelete = true;
    Operand target = prefixed();
    ExpState es = states_.back();
    states_.pop_back();
    int32_t amount = tok == kTokPlusPlus ? 1 : -1;
    NodePtr n;
    if (es.deref == Deref::Field) {
        n = node(NodeKind::PreIncr);
        n->kids.push_back(targetOf("can't assign expression", std::move(target)));
    } else {
        // Anything but a slot is incremented where its value was computed: a local's own register, else a
        // temporary.
        n = node(isLocalName(target.node.get()) ? NodeKind::PreIncr : NodeKind::TempIncr);
        // Any operand that is not a slot, even a literal such as `++5`, becomes an increment in
        // place or in a temporary rather than an error.
        n->kids.push_back(std::move(target.node));
    }
    n->op = amount;
    return n;
}

NodePtr Parser::deleteExpr() {
    lex_.next();
    states_.push_back({});
    state().classOrDelete = true;
    Operand target = prefixed();
    ExpState es = states_.back();
    states_.pop_back();
    // As in classStatement(): a non-assignable target and a local or outer fail with different
    // messages.
    if (es.deref == Deref::None) error("can't delete an expression");
    if (es.deref != Deref::Field) error("cannot delete a local");
    return withKids(node(NodeKind::Delete), targetOf("can't delete an expression", std::move(target)));
}

Parser::Operand Parser::factor() {
    enter();
    Operand result;
    switch (lex_.token) {
        case kTokString:
        case kTokInteger:
        case kTokFloat:
        case kTokNull:
        case kTokTrue:
        case kTokFalse: {
            static constexpr NodeKind kinds[] = {NodeKind::String, NodeKind::Integer, NodeKind::Float,
                                                 NodeKind::Null,   NodeKind::True,    NodeKind::False};
            // kinds and toks are parallel, and the case labels are exactly the tokens in toks, so
            // the search always finds the token; every literal field is copied whatever the kind.
            const int32_t toks[] = {kTokString, kTokInteger, kTokFloat, kTokNull, kTokTrue, kTokFalse};
            size_t k = 0;
            while (toks[k] != lex_.token) ++k;
            NodePtr n = node(kinds[k]);
            n->intValue = lex_.intValue;
            n->floatValue = lex_.floatValue;
            n->text = lex_.text;
            lex_.next();
            result.node = std::move(n);
            break;
        }
        case kTokVargc:
            result.node = node(NodeKind::Vargc);
            lex_.next();
            break;
        case kTokVargv: {
            NodePtr n = node(NodeKind::Vargv);
            lex_.next();
            expect('[');
            n->kids.push_back(expression());
            expect(']');
            result.node = std::move(n);
            break;
        }
        case kTokIdentifier:
        case kTokConstructor:
        case kTokThis: {
            // `this` is resolved like any name and found as local 0 by findLocal().
            std::string name = lex_.token == kTokThis ? "this" : lex_.text;
            lex_.next();
            result = nameOperand(name);
            break;
        }
        case kTokParent:
            // `parent` alone means `this.parent`.
            result.node = withKids(node(NodeKind::Parent), thisNode(lex_.line));
            lex_.next();
            break;
        case kTokDoubleColon: {
            // `::name` is a slot of the root table, read like `.name` after it.
            lex_.next();
            NodePtr root = node(NodeKind::Root);
            if (lex_.token == kTokParent) {
                lex_.next();
                if (!needGet()) error("parent cannot be set");
                result.node = withKids(node(NodeKind::Parent), std::move(root));
            } else {
                NodePtr n = node(NodeKind::RootIdent);
                n->text = expectName();
                result.node = std::move(n);
                result.pending = !needGet();
            }
            state().deref = Deref::Field;
            state().freeVar = false;
            break;
        }
        case '[': {
            NodePtr n = node(NodeKind::Array);
            lex_.next();
            while (lex_.token != ']') {
                n->kids.push_back(expression());
                // Commas between items are optional, so `[1 2]` has two items; the closing ']' is
                // consumed after the loop.
                if (lex_.token == ',') lex_.next();
            }
            lex_.next();
            result.node = std::move(n);
            break;
        }
        case '{':
            lex_.next();
            result.node = tableLiteral('}');
            break;
        case kTokFunction:
            lex_.next();
            expect('(');
            result.node = functionLiteral("");
            break;
        case kTokClass:
            lex_.next();
            result.node = classExpr();
            break;
        case '-':
        case '!':
        case '~':
            result = unaryOp(NodeKind::Unary, lex_.token);
            break;
        case kTokTypeof:
            result = unaryOp(NodeKind::Typeof, 0);
            break;
        case kTokResume:
            result = unaryOp(NodeKind::Resume, 0);
            break;
        case kTokClone:
            result = unaryOp(NodeKind::Clone, 0);
            break;
        case kTokPlusPlus:
        case kTokMinusMinus:
            result.node = prefixIncrement(lex_.token);
            break;
        case kTokDelete:
            result.node = deleteExpr();
            break;
        case kTokDelegate: {
            NodePtr n = node(NodeKind::Delegate);
            lex_.next();
            n->kids.push_back(commaExpr());
            expect(':');
            n->kids.push_back(commaExpr());
            result.node = std::move(n);
            break;
        }
        case '(':
            lex_.next();
            result.node = commaExpr();
            expect(')');
            break;
        default:
            error("expression expected");
    }
    leave();
    return result;
}

// Reads a function from its parameter list on (the '(' is read). Default values and the free variables'
// sources are read in the enclosing function.
NodePtr Parser::functionLiteral(const std::string& name) {
    enter();
    NodePtr fn = node(NodeKind::Function);
    fn->text = name;
    std::vector<NodePtr> defaults;
    while (lex_.token != ')') {
        if (lex_.token == kTokVarParams) {
            // Default values must be trailing, and `...` must be the last parameter and cannot
            // follow one that has a default.
            if (!defaults.empty()) error("function with default parameters cannot have variable number of parameters");
            fn->varargs = true;
            lex_.next();
            if (lex_.token != ')') error("expected ')'");
            break;
        }
        fn->params.push_back(expectName());
        if (lex_.token == '=') {
            lex_.next();
            defaults.push_back(expression());
        } else if (!defaults.empty()) {
            error("expected '='");
        }
        if (lex_.token == ',')
            lex_.next();
        else if (lex_.token != ')')
            error("expected ')' or ','");
    }
    expect(')');
    std::vector<NodePtr> freeExprs;
    if (lex_.token == ':') {
        lex_.next();
        expect('(');
        while (lex_.token != ')') {
            std::string outer = expectName();
            NodePtr source = node(NodeKind::Ident);
            source->text = outer;
            bool outerHere = false;
            for (const std::string& o : scope_->outers) outerHere = outerHere || o == outer;
            // Each source of `: (x, y)` is resolved in the enclosing function: a local there, else
            // one of its outers, else a global.
            source->op = findLocal(outer) >= 0 ? kNameLocal : outerHere ? kNameOuter : kNameGlobal;
            fn->freeVars.push_back(outer);
            freeExprs.push_back(std::move(source));
            if (lex_.token == ',')
                lex_.next();
            else if (lex_.token != ')')
                error("expected ')' or ','");
        }
        lex_.next();
    }
    // The body's scope starts with `this` and the parameters as locals and the free variable names
    // as outers; it has no break or continue targets, so a `break` in the body needs a loop of its
    // own.
    FuncScope inner;
    inner.parent = scope_;
    inner.locals.push_back("this");
    for (const std::string& p : fn->params) inner.locals.push_back(p);
    inner.outers = fn->freeVars;
    scope_ = &inner;
    std::vector<ExpState> outerStates;
    // The enclosing function's expression states are set aside and restored after the body, while
    // depth_ carries on across the boundary.
    outerStates.swap(states_);
    states_.push_back({});
    NodePtr body = node(NodeKind::Block);
    body->kids.push_back(statement());
    states_.swap(outerStates);
    scope_ = inner.parent;
    // Children: the body, then the op default values, then the free variables' sources, in the
    // order they were read.
    fn->kids.push_back(std::move(body));
    fn->op = static_cast<int32_t>(defaults.size());
    for (auto& d : defaults) fn->kids.push_back(std::move(d));
    for (auto& f : freeExprs) fn->kids.push_back(std::move(f));
    leave();
    return fn;
}

// `class [extends base] [</ attributes />] { members }`, after the keyword and the name.
NodePtr Parser::classExpr() {
    // A missing base or attribute table is a Null node, so the Class node always has these two
    // first children.
    NodePtr base = node(NodeKind::Null);
    if (lex_.token == kTokExtends) {
        lex_.next();
        base = expression();
    }
    NodePtr attrs = node(NodeKind::Null);
    if (lex_.token == kTokAttrOpen) {
        lex_.next();
        attrs = tableLiteral(kTokAttrClose);
    }
    expect('{');
    return classBody(std::move(base), std::move(attrs));
}

NodePtr Parser::classBody(NodePtr base, NodePtr attributes) {
    enter();
    NodePtr cls = node(NodeKind::Class);
    cls->kids.push_back(std::move(base));
    cls->kids.push_back(std::move(attributes));
    // Each member becomes a `<-` Assign whose children are the key, the value and, when given, its
    // attribute table; `constructor` is keyed by that name, `[expr] = value` allows a computed
    // key, and ';' between members is optional.
    while (lex_.token != '}') {
        NodePtr attrs;
        if (lex_.token == kTokAttrOpen) {
            lex_.next();
            attrs = tableLiteral(kTokAttrClose);
        }
        bool isStatic = false;
        if (lex_.token == kTokStatic) {
            isStatic = true;
            lex_.next();
        }
        NodePtr member = node(NodeKind::Assign);
        member->op = kTokNewSlot;
        member->isStatic = isStatic;
        if (lex_.token == kTokFunction || lex_.token == kTokConstructor) {
            bool isFunction = lex_.token == kTokFunction;
            lex_.next();
            std::string name = isFunction ? expectName() : "constructor";
            expect('(');
            member->kids.push_back(stringNode(name, member->line));
            member->kids.push_back(functionLiteral(name));
        } else if (lex_.token == '[') {
            lex_.next();
            member->kids.push_back(commaExpr());
            expect(']');
            expect('=');
            member->kids.push_back(expression());
        } else {
            member->kids.push_back(stringNode(expectName(), member->line));
            expect('=');
            member->kids.push_back(expression());
        }
        if (attrs) member->kids.push_back(std::move(attrs));
        cls->kids.push_back(std::move(member));
        if (lex_.token == ';') lex_.next();
    }
    // Consumes the class's '}'.
    lex_.next();
    leave();
    return cls;
}

// A table literal's entries up to `terminator` (after the opening bracket): also the attributes of a
// class or a member, between </ and />.
NodePtr Parser::tableLiteral(int32_t terminator) {
    enter();
    NodePtr t = node(NodeKind::Table);
    // The children alternate key, value; commas between entries are optional, and a name's key
    // node takes the line of the token read after the name.
    while (lex_.token != terminator) {
        if (lex_.token == kTokFunction || lex_.token == kTokConstructor) {
            bool isFunction = lex_.token == kTokFunction;
            lex_.next();
            std::string name = isFunction ? expectName() : "constructor";
            expect('(');
            t->kids.push_back(stringNode(name, lex_.line));
            t->kids.push_back(functionLiteral(name));
        } else if (lex_.token == '[') {
            lex_.next();
            t->kids.push_back(commaExpr());
            expect(']');
            expect('=');
            t->kids.push_back(expression());
        } else {
            t->kids.push_back(stringNode(expectName(), lex_.line));
            expect('=');
            t->kids.push_back(expression());
        }
        if (lex_.token == ',') lex_.next();
    }
    lex_.next();
    leave();
    return t;
}

}  // namespace squirrel
