// Every read is bounds-checked; counts are checked against the bytes left before anything is
// reserved, so a damaged count cannot ask for more memory than the file could fill.

#include "squirrel/bytecode_reader.h"

#include <cstring>
#include <limits>

#include "squirrel/bytecode_format.h"
#include "squirrel/bytecode_verifier.h"
#include "squirrel/vm.h"

namespace squirrel {

namespace {

// A cursor over the bytes not yet read. Each successful read drops what it consumed from the front
// of rest_, and a failed read returns false, so the first failure ends the whole load.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    bool atEnd() const { return rest_.empty(); }

    bool take(std::string_view expected) {
        if (!rest_.starts_with(expected)) return false;
        rest_.remove_prefix(expected.size());
        return true;
    }

    // Copies sizeof(T) bytes in the host's byte order. A remainder that is too short fails and
    // consumes nothing.
    template <typename T>
    bool get(T& value) {
        if (rest_.size() < sizeof(T)) return false;
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return true;
    }

    // A count of items each at least `itemSize` bytes long.
    bool getCount(size_t itemSize, uint32_t& count) { return get(count) && count <= rest_.size() / itemSize; }

    // Decodes one tagged value. Any tag other than the five listed types fails, so a constant of
    // any other type cannot be loaded.
    bool getValue(Value& v) {
        uint8_t type;
        if (!get(type)) return false;
        switch (static_cast<Type>(type)) {
            case Type::Null:
                v = Value();
                return true;
            case Type::Integer: {
                int32_t i;
                if (!get(i)) return false;
                v = Value(i);
                return true;
            }
            case Type::Float: {
                float f;
                if (!get(f)) return false;
                v = Value(f);
                return true;
            }
            case Type::Bool: {
                uint8_t b;
                // Only 0 and 1 are accepted, so each bool has exactly one encoding.
                if (!get(b) || b > 1) return false;
                v = Value::boolean(b != 0);
                return true;
            }
            case Type::String: {
                uint32_t length;
                // getCount(1, ...) keeps the length within the bytes left, so substr and
                // remove_prefix stay in range: a length of 10 with 6 bytes left fails here.
                if (!getCount(1, length)) return false;
                v = makeString(rest_.substr(0, length));
                rest_.remove_prefix(length);
                return true;
            }
            default:
                return false;
        }
    }

    bool getString(Value& v) { return getValue(v) && v.type == Type::String; }

    // Reads fields in the layout's order. The name and source name may each be null or a string,
    // and a flags byte with any bit besides the two known ones fails.
    bool getFunction(FuncProto& p, int depth) {
        if (depth > kMaxBytecodeNesting) return false;
        uint8_t flags;
        if (!getValue(p.name) || (!p.name.isNull() && p.name.type != Type::String) || !getValue(p.sourceName) ||
            (!p.sourceName.isNull() && p.sourceName.type != Type::String) || !get(p.nParams) || !get(p.nDefaults) ||
            !get(p.nOuters) || !get(p.maxRegs) || !get(flags) ||
            (flags & ~(kBytecodeVarargs | kBytecodeGenerator)) != 0)
            return false;
        p.varargs = flags & kBytecodeVarargs;
        p.generator = flags & kBytecodeGenerator;
        uint32_t count;
        // Each instruction is 4 bytes, so with 40 bytes left a count above 10 fails before
        // resize() allocates anything.
        if (!getCount(sizeof(uint32_t), count)) return false;
        p.code.resize(count);
        for (uint32_t& instruction : p.code)
            if (!get(instruction)) return false;
        // Each constant is at least its one type byte.
        if (!getCount(1, count)) return false;
        p.constants.resize(count);
        for (Value& k : p.constants)
            if (!getValue(k)) return false;
        if (!getCount(1, count)) return false;
        p.paramNames.resize(count);
        for (Value& name : p.paramNames)
            if (!getString(name)) return false;
        // A lower bound for each local: a type byte, two u32 and a u16, which is 11 bytes.
        if (!getCount(1 + 2 * sizeof(uint32_t) + sizeof(uint16_t), count)) return false;
        p.locals.resize(count);
        for (LocalInfo& local : p.locals)
            if (!getString(local.name) || !get(local.startPc) || !get(local.endPc) || !get(local.reg)) return false;
        if (!getCount(sizeof(uint32_t) + sizeof(int32_t), count)) return false;
        p.lines.resize(count);
        for (LineInfo& line : p.lines)
            if (!get(line.pc) || !get(line.line)) return false;
        if (!getCount(1, count)) return false;
        // The count was already bounded by the bytes left, so this reserve is bounded too.
        p.protos.reserve(count);
        for (uint32_t k = 0; k < count; ++k) {
            auto* nested = new FuncProto();
            // The nested function is owned by p.protos before it is read, so it stays held by its
            // parent even when its read fails. depth + 1 limits the recursion to
            // kMaxBytecodeNesting.
            p.protos.emplace_back(static_cast<Object*>(nested));
            if (!getFunction(*nested, depth + 1)) return false;
        }
        // Verification runs after every nested function has been read, because the OP_CLOSURE
        // check looks inside p.protos.
        return verifyFunction(p);
    }

private:
    std::string_view rest_;
};

}  // namespace

// Only the six magic bytes are compared.
bool isBytecode(std::string_view bytes) {
    return bytes.starts_with(kBytecodeMagic);
}

bool readBytecode(std::string_view bytes, Value& protoOut) {
    Reader reader(bytes);
    uint32_t version;
    // Any version other than kBytecodeVersion is refused.
    if (!reader.take(kBytecodeMagic) || !reader.get(version) || version != kBytecodeVersion) return false;
    auto* proto = new FuncProto();
    // `keep` holds the new function, so every early return below still leaves it owned.
    Value keep(static_cast<Object*>(proto));
    // The tail tag must follow the top function and end the input; any trailing byte fails.
    if (!reader.getFunction(*proto, 0) || !reader.take(kBytecodeTail) || !reader.atEnd()) return false;
    // protoOut is written only on success.
    protoOut = std::move(keep);
    return true;
}

}  // namespace squirrel
