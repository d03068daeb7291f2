// Natives over stdlib's format, strip/split and regular expressions. A regexp instance's record
// points to its compiled expression, deleted with the instance.

#include "squirrel/libs/string_library.h"

#include <array>
#include <string>
#include <vector>

#include "squirrel/native_registration.h"
#include "squirrel/stdlib/format.h"
#include "squirrel/stdlib/regexp.h"
#include "squirrel/stdlib/split.h"
#include "squirrel/stdlib/strip.h"

namespace squirrel::libs {

namespace {

using stdlib::FormatArgument;

// A string as C text: up to its first zero byte, where the original's C functions stop.
std::string_view cText(const Value& v) {
    return asString(v)->chars();
}

// The arguments after the format string, converted as the VM converts numbers.
class CallFormatArguments final : public stdlib::FormatArguments {
public:
    // The arguments run from args to args + count, and next_ moves forward by one for each value a
    // next* call reads.
    CallFormatArguments(const Value* args, int32_t count) : next_(args), end_(args + count) {}
    bool hasNext() const override { return next_ != end_; }
    // When no argument is left, next_ stays where it is. A value of the wrong type is still
    // consumed, because next_ has already advanced before the check.
    FormatArgument nextInteger(int32_t& value) override {
        if (!hasNext()) return FormatArgument::kMissing;
        const Value& v = *next_++;
        if (!v.isNumber()) return FormatArgument::kWrongType;
        value = v.toInt();
        return FormatArgument::kOk;
    }
    FormatArgument nextFloat(float& value) override {
        if (!hasNext()) return FormatArgument::kMissing;
        const Value& v = *next_++;
        if (!v.isNumber()) return FormatArgument::kWrongType;
        value = v.toFloat();
        return FormatArgument::kOk;
    }
    // Only strings are accepted here; numbers are not converted. The view points into the
    // argument's own bytes, cut at the first zero byte by cText().
    FormatArgument nextString(std::string_view& value) override {
        if (!hasNext()) return FormatArgument::kMissing;
        const Value& v = *next_++;
        if (v.type != Type::String) return FormatArgument::kWrongType;
        value = cText(v);
        return FormatArgument::kOk;
    }

private:
    const Value* next_;
    const Value* end_;
};

// Unlike cText(), this keeps the full stored length, zero bytes included, so the strip functions
// see every byte.
std::string_view stringArg(const Value& v) {
    return asString(v)->view();
}

// args[1] is the format string and the values start at args[2]. For example, format("%d-%s", 3,
// "x") has nargs 4, which leaves 2 values. `out` is returned only when format() reports no error.
Value stringFormat(Thread&, Value* args, int32_t nargs) {
    CallFormatArguments arguments(args + 2, nargs - 2);
    std::string out;
    stdlib::FormatError error = stdlib::format(cText(args[1]), arguments, out);
    if (error != stdlib::FormatError::kNone) raise(stdlib::formatErrorText(error));
    return makeString(out);
}

// strip returns a view into its input, and makeString() copies those bytes into a new string.
template <std::string_view (*function)(std::string_view)>
Value stripFunction(Thread&, Value* args, int32_t) {
    return makeString(function(stringArg(args[1])));
}

// As C text, as the original splits: a text or separators cut short by a zero byte split as the bytes
// before it (no separators at all leave the text whole).
Value stringSplit(Thread&, Value* args, int32_t) {
    // The check reads the stored length, not the C text. So a separator string whose first byte is
    // zero, of length 1, passes here, but cText() gives it as empty.
    if (asString(args[2])->length == 0) raise("empty separators string");
    std::string_view text = cText(args[1]), separators = cText(args[2]);
    std::vector<std::string_view> pieces;
    if (separators.empty()) {
        // Empty text with no separators gives an empty array, not one empty piece.
        if (!text.empty()) pieces.push_back(text);
    } else {
        stdlib::split(text, separators, pieces);
    }
    ArrayObject* array = newArray();
    // The array is put in `result` before the pieces are made, so the Value holds it while
    // makeString() runs.
    Value result(static_cast<Object*>(array));
    array->items.reserve(pieces.size());
    for (std::string_view piece : pieces) array->items.push_back(makeString(piece));
    return result;
}

// The record starts out zeroed, so `regexp` stays null until a constructor call compiles an
// expression.
struct RegexpRecord {
    stdlib::Regexp* regexp;
};

// `regexp` is null for an instance whose constructor never succeeded, and deleting null does
// nothing.
void releaseRegexp(void* record) {
    delete static_cast<RegexpRecord*>(record)->regexp;
}

// The fields are record size, construct and destroy. Construct is null because a zeroed record
// already holds a null pointer.
constexpr NativeRecordType kRegexpRecords{sizeof(RegexpRecord), nullptr, releaseRegexp};

// `record` is null when `this` is not an instance with regexp records. `regexp` is null while no
// constructor call has succeeded.
const stdlib::Regexp& thisRegexp(const Value* args) {
    auto* record = recordOf<RegexpRecord>(args[0], kRegexpRecords);
    if (!record || !record->regexp) raise("the object is not a regexp");
    return *record->regexp;
}

Value regexpConstructor(Thread&, Value* args, int32_t) {
    auto* record = recordOf<RegexpRecord>(args[0], kRegexpRecords);
    if (!record) raise("the object is not a regexp");
    std::string_view error;
    // The new expression is compiled before the old one is deleted. A pattern that fails to
    // compile therefore raises and leaves any earlier expression in place.
    std::optional<stdlib::Regexp> compiled = stdlib::Regexp::compile(cText(args[1]), error);
    if (!compiled) raise(error);
    delete record->regexp;
    record->regexp = new stdlib::Regexp(std::move(*compiled));
    return Value();
}

// Whether a search found something; raises for the results that are errors.
bool found(stdlib::RegexpResult result) {
    // kTooComplex breaks out of the switch, as does any value not listed, and both reach the final
    // raise.
    switch (result) {
        case stdlib::RegexpResult::kMatch:
            return true;
        case stdlib::RegexpResult::kNoMatch:
            return false;
        case stdlib::RegexpResult::kStartOutOfRange:
            raise("slice out of range");
        case stdlib::RegexpResult::kTooComplex:
            break;
    }
    raise("the regular expression is too complex for this string");
}

Value spanTable(stdlib::RegexpSpan span) {
    // Capacity 2 is for the two keys, begin and end. Each offset is narrowed to int32_t for the
    // script.
    TableObject* table = newTable(2);
    Value result(static_cast<Object*>(table));
    table->set(makeString("begin"), Value(static_cast<int32_t>(span.begin)));
    table->set(makeString("end"), Value(static_cast<int32_t>(span.end)));
    return result;
}

Value regexpMatch(Thread&, Value* args, int32_t) {
    // Error results raise inside found(); any other result becomes true or false.
    return Value::boolean(found(thisRegexp(args).match(cText(args[1]))));
}

Value regexpSearch(Thread&, Value* args, int32_t nargs) {
    stdlib::RegexpSpan span;
    // When start is omitted (nargs 2) it is 0. A start that search() reports as out of range
    // raises "slice out of range", and no match returns null.
    int64_t start = nargs > 2 ? args[2].toInt() : 0;
    if (!found(thisRegexp(args).search(cText(args[1]), start, span))) return Value();
    return spanTable(span);
}

Value regexpCapture(Thread&, Value* args, int32_t nargs) {
    std::vector<stdlib::RegexpSpan> captures;
    int64_t start = nargs > 2 ? args[2].toInt() : 0;
    // No match returns null; otherwise the array holds one {begin, end} table per span, in the
    // order capture() fills them.
    if (!found(thisRegexp(args).capture(cText(args[1]), start, captures))) return Value();
    ArrayObject* array = newArray();
    Value result(static_cast<Object*>(array));
    for (stdlib::RegexpSpan span : captures) array->items.push_back(spanTable(span));
    return result;
}

Value regexpSubexpCount(Thread&, Value* args, int32_t) {
    return Value(thisRegexp(args).subexpCount());
}

// This answers `_typeof` for regexp instances with "regexp".
Value regexpTypeOf(Thread&, Value*, int32_t) {
    return makeString("regexp");
}

// The 'x' in each mask requires `this` to be an instance. -2 means search and capture take one or
// more script arguments.
constexpr std::array kRegexpMethods{
    NativeDef{"constructor", regexpConstructor, 2, "xs"}, NativeDef{"match", regexpMatch, 2, "xs"},
    NativeDef{"search", regexpSearch, -2, "xsn"},         NativeDef{"capture", regexpCapture, -2, "xsn"},
    NativeDef{"subexpcount", regexpSubexpCount, 1, "x"},  NativeDef{"_typeof", regexpTypeOf, 1, "x"},
};

// format's -2 requires the format string and takes any number of values after it.
constexpr std::array kStringFunctions{
    NativeDef{"format", stringFormat, -2, ".s"},
    NativeDef{"strip", stripFunction<stdlib::strip>, 2, ".s"},
    NativeDef{"lstrip", stripFunction<stdlib::lstrip>, 2, ".s"},
    NativeDef{"rstrip", stripFunction<stdlib::rstrip>, 2, ".s"},
    NativeDef{"split", stringSplit, 3, ".ss"},
};

}  // namespace

// The functions go into the root table first, then the regexp class is added.
void registerStringLibrary(Vm& vm) {
    addFunctions(vm.rootTable, kStringFunctions);
    addNativeClass(vm, "regexp", &kRegexpRecords, kRegexpMethods);
}

}  // namespace squirrel::libs
