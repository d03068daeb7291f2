// Disassembly: every operand is printed by the kind the opcode list gives its field (opcodes.h), so
// a new opcode needs nothing here.

#include "squirrel/disassembler.h"

#include "squirrel/opcodes.h"
#include "squirrel/vm.h"

namespace squirrel {

namespace {

std::string text(const Value& v) {
    // Strings are quoted. A quote or backslash gets a backslash before it, a newline becomes \n,
    // and other control bytes become \x with their decimal code, so a tab prints as \x9.
    if (v.type == Type::String) {
        std::string quoted = "\"";
        for (char c : asString(v)->view()) {
            if (c == '"' || c == '\\') quoted += '\\';
            if (c == '\n')
                quoted += "\\n";
            else if (static_cast<unsigned char>(c) < ' ')
                quoted += "\\x" + std::to_string(static_cast<unsigned char>(c));
            else
                quoted += c;
        }
        return quoted + "\"";
    }
    // Floats print in formatFloatLong's long form, and every other type through scalarText.
    if (v.type == Type::Float) return formatFloatLong(v.f);
    return scalarText(v);
}

// Indexed by the low three bits of a compare instruction's C field; codes above kCmpNe print as
// "?".
const char* const kCompareNames[] = {"<", "<=", ">", ">=", "==", "!="};

// One operand field, `value` as the instruction holds it (sBx and 8-bit immediates still biased).
std::string operand(const FuncProto& p, OperandKind kind, uint32_t value, bool wide, uint32_t pc) {
    switch (kind) {
        case kUnused:
            return "";
        case kReg:
            return "R" + std::to_string(value);
        case kRegOrNone:
            // kNoReg prints as "-" in place of a register.
            return value == static_cast<uint32_t>(kNoReg) ? "-" : "R" + std::to_string(value);
        case kConst:
            // The constant's value is shown only when its index is inside the table, so a
            // malformed index prints as a bare K number.
            return "K" + std::to_string(value) +
                   (value < p.constants.size() ? "(" + text(p.constants[value]) + ")" : std::string());
        case kNumber:
            return std::to_string(value);
        case kInt:
            // Wide fields remove the sBx bias. An 8-bit field is read as a signed byte, so 0xFF
            // prints -1.
            return std::to_string(wide ? static_cast<int32_t>(value) - kBiasSBx
                                       : static_cast<int32_t>(static_cast<int8_t>(value)));
        case kOuter:
            return "U" + std::to_string(value);
        case kProto:
            return "F" + std::to_string(value);
        case kJump:
            // The target is pc + 1 plus the unbiased offset, computed in 64 bits so that a
            // backward jump cannot wrap. Example: at pc 4, a field of kBiasSBx + 2 prints "-> 7".
            return "-> " + std::to_string(static_cast<int64_t>(pc) + 1 + static_cast<int32_t>(value) - kBiasSBx);
    }
    return "?";
}

void function(const FuncProto& p, const std::string& path, std::string& out) {
    // A function whose name is not a string is shown as "(anonymous)".
    std::string name = p.name.type == Type::String ? std::string(asString(p.name)->view()) : "(anonymous)";
    out += "function " + path + " " + name + " (";
    for (size_t k = 0; k < p.paramNames.size(); ++k)
        out += (k ? ", " : "") + std::string(asString(p.paramNames[k])->view());
    out += ")  registers " + std::to_string(p.maxRegs) + ", defaults " + std::to_string(p.nDefaults) +
           ", free variables " + std::to_string(p.nOuters) + (p.generator ? ", generator" : "") + "\n";
    for (uint32_t pc = 0; pc < p.code.size(); ++pc) {
        uint32_t i = p.code[pc];
        // An opcode past OP_COUNT has no shape to read, so it prints as "?" and decoding goes on
        // with the next word.
        if (opOf(i) >= OP_COUNT) {
            out += "  " + std::to_string(pc) + "  ?\n";
            continue;
        }
        const OpShape& s = kOpShapes[opOf(i)];
        std::string line = "  " + std::to_string(pc) + "  [" + std::to_string(p.lineAt(pc)) + "]  ";
        line += kOpNames[opOf(i)];
        // A wide shape reads its second field as Bx and has no C field. The third field is left
        // empty so it is skipped below.
        std::string fields[3] = {operand(p, s.a, argA(i), s.wide, pc),
                                 operand(p, s.b, s.wide ? argBx(i) : argB(i), s.wide, pc),
                                 s.wide ? std::string() : operand(p, s.c, argC(i), false, pc)};
        // For the two compare jumps, the C field is replaced by the comparison's name, with "not "
        // in front when the kCmpInvert bit is set.
        if (opOf(i) == OP_JCMP || opOf(i) == OP_JCMPI) {
            uint32_t c = argC(i);
            fields[2] = std::string((c & kCmpInvert) ? "not " : "") + ((c & 7) <= kCmpNe ? kCompareNames[c & 7] : "?");
        }
        const char* separator = " ";
        for (const std::string& f : fields) {
            // Empty fields are skipped. The first field printed follows a space, and the later
            // ones follow commas.
            if (f.empty()) continue;
            line += separator + f;
            separator = ", ";
        }
        out += line + "\n";
    }
    // Nested functions follow all of the parent's instructions, and their paths add their index.
    // The second function nested in main.0 is therefore main.0.1.
    for (size_t k = 0; k < p.protos.size(); ++k)
        function(*static_cast<const FuncProto*>(p.protos[k].o), path + "." + std::to_string(k), out);
}

}  // namespace

std::string disassemble(const FuncProto& proto) {
    std::string out;
    // The outermost function is always printed as "main", and every nested path starts from it.
    function(proto, "main", out);
    return out;
}

}  // namespace squirrel
