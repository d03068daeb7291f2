// Writes fields in the order bytecode_format.h lists them.

#include "squirrel/bytecode_writer.h"

#include <bit>
#include <cstring>

#include "squirrel/bytecode_format.h"

namespace squirrel {

namespace {

// put() copies the host's bytes as they are, so the little-endian layout depends on this
// assertion.
static_assert(std::endian::native == std::endian::little, "the bytecode file is written as the host stores it");

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    // Appends the raw bytes of `value`.
    template <typename T>
    void put(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }
    // Counts go out as u32.
    void putCount(size_t count) { put(static_cast<uint32_t>(count)); }

    // The type byte is written even for a type the format cannot hold; false then tells the caller
    // the output is unusable.
    bool putValue(const Value& v) {
        put(static_cast<uint8_t>(v.type));
        switch (v.type) {
            case Type::Null:
                return true;
            case Type::Integer:
                put(v.i);
                return true;
            case Type::Float:
                put(v.f);
                return true;
            case Type::Bool:
                put(static_cast<uint8_t>(v.b));
                return true;
            case Type::String: {
                // Written as a length followed by the bytes, with no terminator.
                std::string_view text = asString(v)->view();
                putCount(text.size());
                out_.append(text);
                return true;
            }
            default:
                return false;
        }
    }

    // Fixed-size fields are written even after a failure, but `ok && putValue` skips every value
    // after the first failure. The output is then incomplete and must be discarded when false is
    // returned.
    bool putFunction(const FuncProto& p) {
        bool ok = putValue(p.name) && putValue(p.sourceName);
        put(p.nParams);
        put(p.nDefaults);
        put(p.nOuters);
        put(p.maxRegs);
        put(static_cast<uint8_t>((p.varargs ? kBytecodeVarargs : 0) | (p.generator ? kBytecodeGenerator : 0)));
        putCount(p.code.size());
        for (uint32_t instruction : p.code) put(instruction);
        putCount(p.constants.size());
        for (const Value& k : p.constants) ok = ok && putValue(k);
        putCount(p.paramNames.size());
        for (const Value& name : p.paramNames) ok = ok && putValue(name);
        putCount(p.locals.size());
        for (const LocalInfo& local : p.locals) {
            ok = ok && putValue(local.name);
            put(local.startPc);
            put(local.endPc);
            put(local.reg);
        }
        putCount(p.lines.size());
        for (const LineInfo& line : p.lines) {
            put(line.pc);
            put(line.line);
        }
        putCount(p.protos.size());
        // Nested functions recurse with the same layout, in the order readBytecode pushes them
        // into p.protos.
        for (const Value& nested : p.protos) ok = ok && putFunction(*static_cast<const FuncProto*>(nested.o));
        return ok;
    }

private:
    std::string& out_;
};

}  // namespace

// Appends to `out` without clearing it. On failure, partial bytes are already there and the tail
// is not written.
bool writeBytecode(const FuncProto& proto, std::string& out) {
    Writer writer(out);
    out.append(kBytecodeMagic);
    writer.put(kBytecodeVersion);
    if (!writer.putFunction(proto)) return false;
    out.append(kBytecodeTail);
    return true;
}

}  // namespace squirrel
