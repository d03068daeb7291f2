// Parser: statements and expressions of Squirrel 2.2 in the precedence order of the manual.

#include "squirrel/parser.h"

namespace squirrel {

namespace {

constexpr int32_t kMaxNesting = 600;

bool isAssignOp(int32_t t) {
    return t == '=' || t == kTokNewSlot || t == kTokPlusEq || t == kTokMinusEq || t == kTokMulEq || t == kTokDivEq ||
           t == kTokModEq;
}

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
        case kTokDoubleColon:
            return "::";
        case kTokAttrClose:
            return "/>";
        case kTokIn:
            return "in";
        case kTokCatch:
            return "catch";
        case kTokWhile:
            return "while";
        case kTokNewSlot:
            return "<-";
        default:
            break;
    }
    if (tok < 256) return std::string(1, static_cast<char>(tok));
    return "token";
}

}  // namespace

void Parser::enter() {
    if (++depth_ > kMaxNesting) error("nesting too deep");
}

void Parser::expect(int32_t tok) {
    if (lex_.token != tok) {
        if (tok == kTokIdentifier && lex_.token == kTokConstructor) {
            // `constructor` is a valid member name after '.'.
        } else {
            error("expected '" + tokenName(tok) + "'");
        }
    }
    lex_.next();
}

std::string Parser::expectIdentifier() {
    if (lex_.token != kTokIdentifier) error("expected 'IDENTIFIER'");
    std::string name = lex_.text;
    lex_.next();
    return name;
}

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

NodePtr Parser::parseChunk() {
    lex_.next();
    NodePtr body = node(NodeKind::Block);
    while (lex_.token != kTokEof) {
        body->kids.push_back(statement());
        if (lex_.newlineBefore || lex_.prevToken != '}') optionalSemicolon();
    }
    return body;
}

NodePtr Parser::statementsUntilBrace(bool stopAtCase) {
    NodePtr body = node(NodeKind::Block);
    while (lex_.token != '}' && !(stopAtCase && (lex_.token == kTokCase || lex_.token == kTokDefault))) {
        body->kids.push_back(statement());
        // Inside braces a statement that already ended with ';' needs nothing more.
        if (lex_.newlineBefore || (lex_.prevToken != '}' && lex_.prevToken != ';')) optionalSemicolon();
    }
    return body;
}

NodePtr Parser::block() {
    expect('{');
    NodePtr body = statementsUntilBrace();
    lex_.next();
    return body;
}

NodePtr Parser::statement() {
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
        case kTokWhile: {
            result = node(NodeKind::While);
            lex_.next();
            expect('(');
            result->kids.push_back(commaExpr());
            expect(')');
            result->kids.push_back(statement());
            break;
        }
        case kTokDo: {
            result = node(NodeKind::DoWhile);
            lex_.next();
            result->kids.push_back(statement());
            if (lex_.token == ';') lex_.next();
            expect(kTokWhile);
            expect('(');
            result->kids.push_back(commaExpr());
            expect(')');
            break;
        }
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
            if (!endOfStatement()) result->kids.push_back(commaExpr());
            break;
        }
        case kTokBreak:
            result = node(NodeKind::Break);
            lex_.next();
            break;
        case kTokContinue:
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
        case '{':
            result = block();
            break;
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
    n->kids.push_back(statement());
    if (lex_.token != '}' && lex_.token != kTokElse) optionalSemicolon();
    if (lex_.token == kTokElse) {
        lex_.next();
        n->kids.push_back(statement());
        optionalSemicolon();
    }
    return n;
}

NodePtr Parser::localStatement() {
    lex_.next();
    if (lex_.token == kTokFunction) {
        lex_.next();
        NodePtr n = node(NodeKind::Local);
        NodePtr name = node(NodeKind::Ident);
        name->text = expectIdentifier();
        name->kids.push_back(functionLiteral(name->text));
        n->kids.push_back(std::move(name));
        return n;
    }
    NodePtr n = node(NodeKind::Local);
    for (;;) {
        NodePtr name = node(NodeKind::Ident);
        name->text = expectIdentifier();
        if (lex_.token == '=') {
            lex_.next();
            name->kids.push_back(expression());
        }
        n->kids.push_back(std::move(name));
        if (lex_.token != ',') break;
        lex_.next();
    }
    return n;
}

NodePtr Parser::forStatement() {
    NodePtr n = node(NodeKind::For);
    lex_.next();
    expect('(');
    if (lex_.token == kTokLocal)
        n->kids.push_back(localStatement());
    else if (lex_.token != ';') {
        NodePtr init = node(NodeKind::ExprStmt);
        init->kids.push_back(commaExpr());
        n->kids.push_back(std::move(init));
    } else {
        n->kids.push_back(nullptr);
    }
    expect(';');
    n->kids.push_back(lex_.token != ';' ? commaExpr() : nullptr);
    expect(';');
    n->kids.push_back(lex_.token != ')' ? commaExpr() : nullptr);
    expect(')');
    n->kids.push_back(statement());
    return n;
}

NodePtr Parser::foreachStatement() {
    NodePtr n = node(NodeKind::Foreach);
    lex_.next();
    expect('(');
    std::string first = expectIdentifier();
    if (lex_.token == ',') {
        lex_.next();
        n->params.push_back(first);
        n->text = expectIdentifier();
    } else {
        n->text = first;
    }
    expect(kTokIn);
    n->kids.push_back(expression());
    expect(')');
    n->kids.push_back(statement());
    return n;
}

NodePtr Parser::switchStatement() {
    NodePtr n = node(NodeKind::Switch);
    lex_.next();
    expect('(');
    n->kids.push_back(commaExpr());
    expect(')');
    expect('{');
    while (lex_.token == kTokCase) {
        lex_.next();
        n->kids.push_back(expression());
        expect(':');
        n->kids.push_back(statementsUntilBrace(true));
    }
    if (lex_.token == kTokDefault) {
        lex_.next();
        expect(':');
        n->kids.push_back(statementsUntilBrace(true));
        n->op = 1;
    }
    expect('}');
    return n;
}

NodePtr Parser::functionStatement() {
    int32_t line = lex_.line;
    lex_.next();
    NodePtr target = node(NodeKind::Ident);
    target->text = expectIdentifier();
    std::string name = target->text;
    if (lex_.token != kTokDoubleColon) {
        NodePtr self = node(NodeKind::This);
        NodePtr dot = node(NodeKind::Dot);
        dot->text = name;
        dot->kids.push_back(std::move(self));
        target = std::move(dot);
    }
    while (lex_.token == kTokDoubleColon) {
        lex_.next();
        NodePtr dot = node(NodeKind::Dot);
        name = lex_.token == kTokConstructor ? "constructor" : "";
        if (name.empty())
            name = expectIdentifier();
        else
            lex_.next();
        dot->text = name;
        dot->kids.push_back(std::move(target));
        target = std::move(dot);
    }
    NodePtr fn = functionLiteral(name);
    NodePtr assign = std::make_unique<Node>(NodeKind::Assign, line);
    assign->op = kTokNewSlot;
    assign->kids.push_back(std::move(target));
    assign->kids.push_back(std::move(fn));
    NodePtr stmt = std::make_unique<Node>(NodeKind::ExprStmt, line);
    stmt->kids.push_back(std::move(assign));
    return stmt;
}

NodePtr Parser::classStatement() {
    int32_t line = lex_.line;
    lex_.next();
    NodePtr target = node(NodeKind::Ident);
    target->text = expectIdentifier();
    bool first = true;
    while (lex_.token == '.') {
        lex_.next();
        NodePtr dot = node(NodeKind::Dot);
        dot->text = expectIdentifier();
        dot->kids.push_back(std::move(target));
        target = std::move(dot);
        first = false;
    }
    if (first) {
        NodePtr dot = node(NodeKind::Dot);
        dot->text = target->text;
        dot->kids.push_back(node(NodeKind::This));
        target = std::move(dot);
    }
    NodePtr base = node(NodeKind::Null);
    if (lex_.token == kTokExtends) {
        lex_.next();
        base = expression();
    }
    NodePtr attrs = node(NodeKind::Null);
    if (lex_.token == kTokAttrOpen) attrs = attributesLiteral();
    NodePtr cls = classBody(std::move(base), std::move(attrs));
    NodePtr assign = std::make_unique<Node>(NodeKind::Assign, line);
    assign->op = kTokNewSlot;
    assign->kids.push_back(std::move(target));
    assign->kids.push_back(std::move(cls));
    NodePtr stmt = std::make_unique<Node>(NodeKind::ExprStmt, line);
    stmt->kids.push_back(std::move(assign));
    return stmt;
}

NodePtr Parser::scalarConstant() {
    NodePtr n;
    bool negative = false;
    if (lex_.token == '-') {
        negative = true;
        lex_.next();
    }
    switch (lex_.token) {
        case kTokInteger:
            n = node(NodeKind::Integer);
            n->intValue = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(lex_.intValue)) : lex_.intValue;
            break;
        case kTokFloat:
            n = node(NodeKind::Float);
            n->floatValue = negative ? -lex_.floatValue : lex_.floatValue;
            break;
        case kTokString:
            if (negative) error("scalar expected : integer,float or string");
            n = node(NodeKind::String);
            n->text = lex_.text;
            break;
        default:
            error("scalar expected : integer,float or string");
    }
    lex_.next();
    return n;
}

NodePtr Parser::constStatement() {
    NodePtr n = node(NodeKind::Constant);
    lex_.next();
    n->text = expectIdentifier();
    expect('=');
    n->kids.push_back(scalarConstant());
    optionalSemicolon();
    return n;
}

NodePtr Parser::enumStatement() {
    NodePtr n = node(NodeKind::Constant);
    n->op = 1;  // an enumeration: kids are Ident nodes each holding its value
    lex_.next();
    n->text = expectIdentifier();
    expect('{');
    int32_t nextValue = 0;
    while (lex_.token != '}') {
        NodePtr member = node(NodeKind::Ident);
        member->text = expectIdentifier();
        if (lex_.token == '=') {
            lex_.next();
            member->kids.push_back(scalarConstant());
        } else {
            NodePtr value = node(NodeKind::Integer);
            value->intValue = nextValue++;
            member->kids.push_back(std::move(value));
        }
        n->kids.push_back(std::move(member));
        if (lex_.token == ',') lex_.next();
    }
    lex_.next();
    return n;
}

NodePtr Parser::tryStatement() {
    NodePtr n = node(NodeKind::Try);
    lex_.next();
    n->kids.push_back(statement());
    expect(kTokCatch);
    expect('(');
    n->text = expectIdentifier();
    expect(')');
    n->kids.push_back(statement());
    return n;
}

NodePtr Parser::commaExpr() {
    NodePtr first = expression();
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
    NodePtr lhs = ternary();
    if (isAssignOp(lex_.token)) {
        int32_t op = lex_.token;
        NodeKind k = lhs->kind;
        if (k != NodeKind::Ident && k != NodeKind::Dot && k != NodeKind::Index && k != NodeKind::RootIdent &&
            k != NodeKind::Vargv)
            error("can't assign expression");
        if (k == NodeKind::Dot && lhs->text == "parent") error("parent cannot be set");
        NodePtr n = node(NodeKind::Assign);
        n->op = op;
        lex_.next();
        n->kids.push_back(std::move(lhs));
        n->kids.push_back(expression());
        lhs = std::move(n);
    }
    leave();
    return lhs;
}

NodePtr Parser::ternary() {
    NodePtr cond = logicalOr();
    if (lex_.token != '?') return cond;
    lex_.next();
    NodePtr n = node(NodeKind::Ternary);
    n->kids.push_back(std::move(cond));
    n->kids.push_back(expression());
    expect(':');
    n->kids.push_back(expression());
    return n;
}

NodePtr Parser::logicalOr() {
    NodePtr lhs = logicalAnd();
    int32_t saveDepth = depth_;
    while (lex_.token == kTokOr) {
        enter();
        lex_.next();
        NodePtr n = node(NodeKind::Or);
        n->kids.push_back(std::move(lhs));
        n->kids.push_back(logicalAnd());
        lhs = std::move(n);
    }
    depth_ = saveDepth;
    return lhs;
}

NodePtr Parser::logicalAnd() {
    NodePtr lhs = bitOr();
    int32_t saveDepth = depth_;
    while (lex_.token == kTokAnd || lex_.token == kTokIn) {
        enter();
        NodePtr n = node(lex_.token == kTokAnd ? NodeKind::And : NodeKind::In);
        lex_.next();
        n->kids.push_back(std::move(lhs));
        n->kids.push_back(bitOr());
        lhs = std::move(n);
    }
    depth_ = saveDepth;
    return lhs;
}

#define SQ_BINARY_LEVEL(name, operand, cond)    \
    NodePtr Parser::name() {                    \
        NodePtr lhs = operand();                \
        int32_t chain = 0;                      \
        while (cond) {                          \
            enter();                            \
            ++chain;                            \
            NodePtr n = node(NodeKind::Binary); \
            n->op = lex_.token;                 \
            lex_.next();                        \
            n->kids.push_back(std::move(lhs));  \
            n->kids.push_back(operand());       \
            lhs = std::move(n);                 \
        }                                       \
        depth_ -= chain;                        \
        return lhs;                             \
    }

SQ_BINARY_LEVEL(bitOr, bitXor, lex_.token == '|')
SQ_BINARY_LEVEL(bitXor, bitAnd, lex_.token == '^')
SQ_BINARY_LEVEL(bitAnd, equality, lex_.token == '&')
SQ_BINARY_LEVEL(equality, relational, lex_.token == kTokEq || lex_.token == kTokNe)
SQ_BINARY_LEVEL(shift, additive, lex_.token == kTokShl || lex_.token == kTokShr || lex_.token == kTokUShr)
SQ_BINARY_LEVEL(additive, multiplicative, lex_.token == '+' || lex_.token == '-')
SQ_BINARY_LEVEL(multiplicative, unary, lex_.token == '*' || lex_.token == '/' || lex_.token == '%')
#undef SQ_BINARY_LEVEL

NodePtr Parser::relational() {
    NodePtr lhs = shift();
    int32_t saveDepth = depth_;
    for (;;) {
        enter();
        int32_t t = lex_.token;
        if (t == kTokInstanceof) {
            lex_.next();
            NodePtr n = node(NodeKind::Instanceof);
            n->kids.push_back(std::move(lhs));
            n->kids.push_back(shift());
            lhs = std::move(n);
        } else if (t == '<' || t == '>' || t == kTokLe || t == kTokGe) {
            NodePtr n = node(NodeKind::Binary);
            n->op = t;
            lex_.next();
            n->kids.push_back(std::move(lhs));
            n->kids.push_back(shift());
            lhs = std::move(n);
        } else {
            depth_ = saveDepth;
            return lhs;
        }
    }
}

NodePtr Parser::unary() {
    enter();
    NodePtr result;
    int32_t t = lex_.token;
    switch (t) {
        case '-': {
            lex_.next();
            NodePtr operand = unary();
            if (operand->kind == NodeKind::Integer) {
                operand->intValue = static_cast<int32_t>(0u - static_cast<uint32_t>(operand->intValue));
                result = std::move(operand);
            } else if (operand->kind == NodeKind::Float) {
                operand->floatValue = -operand->floatValue;
                result = std::move(operand);
            } else {
                result = node(NodeKind::Unary);
                result->op = '-';
                result->kids.push_back(std::move(operand));
            }
            break;
        }
        case '!':
        case '~': {
            lex_.next();
            result = node(NodeKind::Unary);
            result->op = t;
            result->kids.push_back(unary());
            break;
        }
        case kTokTypeof:
        case kTokClone:
        case kTokResume:
        case kTokDelete: {
            lex_.next();
            NodeKind k = t == kTokTypeof   ? NodeKind::Typeof
                         : t == kTokClone  ? NodeKind::Clone
                         : t == kTokResume ? NodeKind::Resume
                                           : NodeKind::Delete;
            result = node(k);
            NodePtr operand = unary();
            if (k == NodeKind::Delete && operand->kind != NodeKind::Dot && operand->kind != NodeKind::Index &&
                operand->kind != NodeKind::RootIdent && operand->kind != NodeKind::Ident)
                error("can't delete an expression");
            result->kids.push_back(std::move(operand));
            break;
        }
        case kTokPlusPlus:
        case kTokMinusMinus: {
            lex_.next();
            result = node(NodeKind::PreIncr);
            result->op = t == kTokPlusPlus ? 1 : -1;
            NodePtr operand = unary();
            NodeKind k = operand->kind;
            if (k != NodeKind::Ident && k != NodeKind::Dot && k != NodeKind::Index && k != NodeKind::RootIdent)
                error("can't assign expression");
            result->kids.push_back(std::move(operand));
            break;
        }
        default:
            result = postfix();
            break;
    }
    leave();
    return result;
}

NodePtr Parser::postfix() {
    NodePtr e = primary();
    int32_t saveDepth = depth_;
    for (;;) {
        enter();
        switch (lex_.token) {
            case '.': {
                lex_.next();
                NodePtr n = node(NodeKind::Dot);
                if (lex_.token == kTokConstructor || lex_.token == kTokParent) {
                    n->text = lex_.text;
                    lex_.next();
                } else {
                    n->text = expectIdentifier();
                }
                n->kids.push_back(std::move(e));
                e = std::move(n);
                break;
            }
            case '[': {
                if (lex_.newlineBefore) {
                    depth_ = saveDepth;
                    return e;
                }
                lex_.next();
                NodePtr n = node(NodeKind::Index);
                n->kids.push_back(std::move(e));
                n->kids.push_back(expression());
                expect(']');
                e = std::move(n);
                break;
            }
            case '(': {
                lex_.next();
                NodePtr n = node(NodeKind::Call);
                n->kids.push_back(std::move(e));
                while (lex_.token != ')') {
                    n->kids.push_back(expression());
                    if (lex_.token == ',') lex_.next();
                }
                lex_.next();
                e = std::move(n);
                break;
            }
            case kTokPlusPlus:
            case kTokMinusMinus: {
                if (lex_.newlineBefore) {
                    depth_ = saveDepth;
                    return e;
                }
                NodeKind k = e->kind;
                if (k != NodeKind::Ident && k != NodeKind::Dot && k != NodeKind::Index && k != NodeKind::RootIdent)
                    error("can't assign expression");
                NodePtr n = node(NodeKind::PostIncr);
                n->op = lex_.token == kTokPlusPlus ? 1 : -1;
                lex_.next();
                n->kids.push_back(std::move(e));
                e = std::move(n);
                break;
            }
            default:
                depth_ = saveDepth;
                return e;
        }
    }
}

NodePtr Parser::takeToken(NodeKind kind) {
    NodePtr n = node(kind);
    n->intValue = lex_.intValue;
    n->floatValue = lex_.floatValue;
    n->text = lex_.text;
    lex_.next();
    return n;
}

NodePtr Parser::primary() {
    NodePtr n;
    switch (lex_.token) {
        case kTokInteger:
            return takeToken(NodeKind::Integer);
        case kTokFloat:
            return takeToken(NodeKind::Float);
        case kTokString:
            return takeToken(NodeKind::String);
        case kTokNull:
            return takeToken(NodeKind::Null);
        case kTokTrue:
            return takeToken(NodeKind::True);
        case kTokFalse:
            return takeToken(NodeKind::False);
        case kTokThis:
            return takeToken(NodeKind::This);
        case kTokVargc:
            return takeToken(NodeKind::Vargc);
        case kTokIdentifier:
            return takeToken(NodeKind::Ident);
        case kTokConstructor:
            n = node(NodeKind::Ident);
            n->text = "constructor";
            lex_.next();
            return n;
        case kTokDoubleColon:
            lex_.next();
            n = node(NodeKind::RootIdent);
            n->text = expectIdentifier();
            return n;
        case kTokVargv:
            lex_.next();
            n = node(NodeKind::Vargv);
            expect('[');
            n->kids.push_back(expression());
            expect(']');
            return n;
        case '(': {
            lex_.next();
            n = commaExpr();
            expect(')');
            return n;
        }
        case '[': {
            n = node(NodeKind::Array);
            lex_.next();
            while (lex_.token != ']') {
                n->kids.push_back(expression());
                if (lex_.token == ',') lex_.next();
            }
            lex_.next();
            return n;
        }
        case '{':
            return tableLiteral();
        case kTokFunction:
            lex_.next();
            return functionLiteral("");
        case kTokClass: {
            lex_.next();
            NodePtr base = node(NodeKind::Null);
            if (lex_.token == kTokExtends) {
                lex_.next();
                base = expression();
            }
            NodePtr attrs = node(NodeKind::Null);
            if (lex_.token == kTokAttrOpen) attrs = attributesLiteral();
            return classBody(std::move(base), std::move(attrs));
        }
        case kTokDelegate: {
            lex_.next();
            n = node(NodeKind::Delegate);
            n->kids.push_back(expression());
            expect(':');
            n->kids.push_back(expression());
            return n;
        }
        case '-':
        case '!':
        case '~':
        case kTokTypeof:
        case kTokClone:
        case kTokResume:
        case kTokDelete:
        case kTokPlusPlus:
        case kTokMinusMinus:
            return unary();
        default:
            error("expression expected");
    }
}

NodePtr Parser::functionLiteral(const std::string& name) {
    enter();
    NodePtr fn = node(NodeKind::Function);
    fn->text = name;
    expect('(');
    std::vector<NodePtr> defaults;
    while (lex_.token != ')') {
        if (lex_.token == kTokVarParams) {
            fn->varargs = true;
            lex_.next();
            if (lex_.token != ')') error("expected ')'");
            break;
        }
        fn->params.push_back(expectIdentifier());
        if (lex_.token == '=') {
            lex_.next();
            defaults.push_back(expression());
        } else if (!defaults.empty()) {
            error("expected '='");
        }
        if (lex_.token == ',')
            lex_.next();
        else if (lex_.token != ')')
            error("expected ')'");
    }
    lex_.next();
    std::vector<NodePtr> freeExprs;
    if (lex_.token == ':') {
        lex_.next();
        expect('(');
        while (lex_.token != ')') {
            NodePtr id = node(NodeKind::Ident);
            id->text = expectIdentifier();
            fn->freeVars.push_back(id->text);
            freeExprs.push_back(std::move(id));
            if (lex_.token == ',')
                lex_.next();
            else if (lex_.token != ')')
                error("expected ')'");
        }
        lex_.next();
    }
    if (lex_.token == '{') {
        fn->kids.push_back(block());
    } else {
        NodePtr body = node(NodeKind::Block);
        body->kids.push_back(statement());
        fn->kids.push_back(std::move(body));
    }
    fn->op = static_cast<int32_t>(defaults.size());
    for (auto& d : defaults) fn->kids.push_back(std::move(d));
    for (auto& f : freeExprs) fn->kids.push_back(std::move(f));
    leave();
    return fn;
}

NodePtr Parser::attributesLiteral() {
    // `</ key = value, ... />`: a table literal with different brackets.
    NodePtr t = node(NodeKind::Table);
    lex_.next();
    while (lex_.token != kTokAttrClose) {
        NodePtr key = node(NodeKind::String);
        key->text = expectIdentifier();
        expect('=');
        t->kids.push_back(std::move(key));
        t->kids.push_back(expression());
        if (lex_.token == ',') lex_.next();
    }
    lex_.next();
    return t;
}

NodePtr Parser::classBody(NodePtr base, NodePtr attributes) {
    enter();
    NodePtr cls = node(NodeKind::Class);
    cls->kids.push_back(std::move(base));
    cls->kids.push_back(std::move(attributes));
    expect('{');
    while (lex_.token != '}') {
        NodePtr attrs;
        if (lex_.token == kTokAttrOpen) attrs = attributesLiteral();
        bool isStatic = false;
        if (lex_.token == kTokStatic) {
            isStatic = true;
            lex_.next();
        }
        NodePtr member = node(NodeKind::Assign);
        member->op = kTokNewSlot;
        member->isStatic = isStatic;
        if (lex_.token == kTokFunction) {
            lex_.next();
            NodePtr key = node(NodeKind::String);
            key->text = expectIdentifier();
            member->kids.push_back(std::move(key));
            member->kids.push_back(functionLiteral(member->kids[0]->text));
        } else if (lex_.token == kTokConstructor) {
            lex_.next();
            NodePtr key = node(NodeKind::String);
            key->text = "constructor";
            member->kids.push_back(std::move(key));
            member->kids.push_back(functionLiteral("constructor"));
        } else if (lex_.token == '[') {
            lex_.next();
            member->kids.push_back(expression());
            expect(']');
            expect('=');
            member->kids.push_back(expression());
        } else {
            NodePtr key = node(NodeKind::String);
            key->text = expectIdentifier();
            expect('=');
            member->kids.push_back(std::move(key));
            member->kids.push_back(expression());
        }
        if (attrs) member->kids.push_back(std::move(attrs));
        cls->kids.push_back(std::move(member));
        if (lex_.token == ';') lex_.next();
    }
    lex_.next();
    leave();
    return cls;
}

NodePtr Parser::tableLiteral() {
    enter();
    NodePtr t = node(NodeKind::Table);
    lex_.next();
    while (lex_.token != '}') {
        if (lex_.token == kTokFunction) {
            lex_.next();
            NodePtr key = node(NodeKind::String);
            key->text = expectIdentifier();
            std::string name = key->text;
            t->kids.push_back(std::move(key));
            t->kids.push_back(functionLiteral(name));
        } else if (lex_.token == '[') {
            lex_.next();
            t->kids.push_back(expression());
            expect(']');
            expect('=');
            t->kids.push_back(expression());
        } else {
            NodePtr key = node(NodeKind::String);
            key->text = expectIdentifier();
            expect('=');
            t->kids.push_back(std::move(key));
            t->kids.push_back(expression());
        }
        if (lex_.token == ',') lex_.next();
    }
    lex_.next();
    leave();
    return t;
}

}  // namespace squirrel
