// The blob class binds stdlib::BlobBuffer: each instance's record points to its buffer, created by
// the constructor (or by _cloned for a copy) and deleted with the instance.

#include "squirrel/libs/blob_library.h"

#include <array>

#include "squirrel/libs/stream_class.h"
#include "squirrel/native_registration.h"
#include "squirrel/stdlib/byte_order.h"

namespace squirrel::libs {

namespace {

using stdlib::BlobBuffer;
using stdlib::BlobStatus;

// The per-instance storage described by kBlobRecords. The buffer belongs to the instance, and
// every replacement deletes the old buffer first.
struct BlobRecord {
    BlobBuffer* buffer;
};

// Runs when the instance is released. It frees the buffer, not the record itself.
void releaseBlob(void* record) {
    delete static_cast<BlobRecord*>(record)->buffer;
}

// recordOf compares values against this description, so a value of any other native class yields
// null.
constexpr NativeRecordType kBlobRecords{sizeof(BlobRecord), nullptr, releaseBlob};

// Where the blob class is kept for newBlob(), out of the scripts' reach.
Value blobClassKey() {
    return makeString("std.class.blob");
}

// args[0] is the receiver. Raising here keeps every method below from touching a non-blob.
BlobBuffer& thisBlob(const Value* args) {
    BlobBuffer* buffer = blobBufferOf(args[0]);
    if (!buffer) raise("the object is not a blob");
    return *buffer;
}

// Turns any status other than kOk into a script error carrying that status's text.
void raiseIfFailed(BlobStatus status) {
    if (status != BlobStatus::kOk) raise(stdlib::blobErrorText(status));
}

// The size defaults to 0 when no argument is given. The new buffer is built before the old one is
// deleted, so a negative size raises and leaves any existing buffer in place.
Value blobConstructor(Thread&, Value* args, int32_t nargs) {
    auto* record = recordOf<BlobRecord>(args[0], kBlobRecords);
    if (!record) raise("the object is not a blob");
    std::optional<BlobBuffer> buffer = BlobBuffer::withSize(nargs > 1 ? args[1].toInt() : 0);
    if (!buffer) raise(stdlib::blobErrorText(BlobStatus::kNegativeSize));
    delete record->buffer;
    record->buffer = new BlobBuffer(std::move(*buffer));
    return Value();
}

// Returns 1 or null, not a boolean.
Value blobEos(Thread&, Value* args, int32_t) {
    return thisBlob(args).eos() ? Value(1) : Value();
}

Value blobFlush(Thread&, Value* args, int32_t) {
    return thisBlob(args).flush() ? Value(1) : Value();
}

Value blobLen(Thread&, Value* args, int32_t) {
    return Value(static_cast<int32_t>(thisBlob(args).size()));
}

Value blobTell(Thread&, Value* args, int32_t) {
    return Value(static_cast<int32_t>(thisBlob(args).tell()));
}

// The bytes come from the cursor and are handed to newBlob, which writes them into a fresh blob
// rewound to 0. A short read raises the status text.
Value blobReadBlob(Thread& th, Value* args, int32_t) {
    std::string_view bytes;
    raiseIfFailed(thisBlob(args).readBytes(args[1].toInt(), bytes));
    return newBlob(th, bytes);
}

Value blobReadN(Thread&, Value* args, int32_t) {
    BlobBuffer& blob = thisBlob(args);
    stdlib::BlobNumber number;
    raiseIfFailed(blob.readNumber(blobNumberTypeOrRaise(args[1]), number));
    return valueOf(number);
}

// Unlike readn, the value comes first and the type letter second. The "n" in the typemask makes
// blobNumberOf safe to call on args[1].
Value blobWriteN(Thread&, Value* args, int32_t) {
    BlobBuffer& blob = thisBlob(args);
    blob.writeNumber(blobNumberTypeOrRaise(args[2]), blobNumberOf(args[1]));
    return Value();
}

// Returns the source's full size as the count written.
Value blobWriteBlob(Thread&, Value* args, int32_t) {
    BlobBuffer& blob = thisBlob(args);
    BlobBuffer* source = blobBufferOf(args[1]);
    if (!source) raise("the object is not a blob");
    std::string_view bytes(reinterpret_cast<const char*>(source->data()), source->size());
    blob.writeBytes(bytes);
    return Value(static_cast<int32_t>(bytes.size()));
}

// The origin defaults to 'b'. A seek out of range returns -1 instead of raising, and any other
// failing status raises.
Value blobSeek(Thread&, Value* args, int32_t nargs) {
    BlobBuffer& blob = thisBlob(args);
    BlobStatus status = blob.seek(args[1].toInt(), nargs > 2 ? args[2].toInt() : 'b');
    if (status == BlobStatus::kSeekOutOfRange) return Value(-1);
    raiseIfFailed(status);
    return Value(0);
}

Value blobResize(Thread&, Value* args, int32_t) {
    raiseIfFailed(thisBlob(args).resize(args[1].toInt()));
    return Value();
}

Value blobSwap2(Thread&, Value* args, int32_t) {
    thisBlob(args).swap2();
    return Value();
}

Value blobSwap4(Thread&, Value* args, int32_t) {
    thisBlob(args).swap4();
    return Value();
}

// b[i]: a failing _get tells the VM the slot does not exist.
Value blobGet(Thread& th, Value* args, int32_t) {
    std::optional<uint8_t> byte;
    if (args[1].type == Type::Integer) byte = thisBlob(args).byteAt(args[1].i);
    if (!byte) raiseIndexMissing(th, args[1]);
    return Value(static_cast<int32_t>(*byte));
}

// The index must be an integer and the value a number, which is converted with toInt. The assigned
// value is returned as the expression's result.
Value blobSet(Thread& th, Value* args, int32_t) {
    BlobBuffer& blob = thisBlob(args);
    if (args[1].type != Type::Integer || !args[2].isNumber() || !blob.setByteAt(args[1].i, args[2].toInt()))
        raiseIndexMissing(th, args[1]);
    return args[2];
}

// foreach: the index after `previous` (null before the first), or null at the end.
Value blobNextIndex(Thread&, Value* args, int32_t) {
    int64_t next = args[1].type == Type::Integer ? int64_t{args[1].i} + 1 : 0;
    return next < static_cast<int64_t>(thisBlob(args).size()) ? Value(static_cast<int32_t>(next)) : Value();
}

Value blobTypeOf(Thread&, Value*, int32_t) {
    return makeString("blob");
}

// clone: the new instance gets a copy of the original's buffer.
Value blobCloned(Thread&, Value* args, int32_t) {
    auto* record = recordOf<BlobRecord>(args[0], kBlobRecords);
    BlobBuffer* original = blobBufferOf(args[1]);
    if (!record || !original) raise("the object is not a blob");
    delete record->buffer;
    record->buffer = new BlobBuffer(*original);
    return Value();
}

// For this global and those below, args[0] is the root `this`, which is ignored.
Value globalCastF2I(Thread&, Value* args, int32_t) {
    return Value(stdlib::castf2i(args[1].toFloat()));
}

Value globalCastI2F(Thread&, Value* args, int32_t) {
    return Value(stdlib::casti2f(args[1].toInt()));
}

Value globalSwap2(Thread&, Value* args, int32_t) {
    return Value(stdlib::swap2(args[1].toInt()));
}

Value globalSwap4(Thread&, Value* args, int32_t) {
    return Value(stdlib::swap4(args[1].toInt()));
}

Value globalSwapFloat(Thread&, Value* args, int32_t) {
    return Value(stdlib::swapfloat(args[1].toFloat()));
}

// Argument counts include `this` at args[0]. constructor and seek read their last argument only
// when nargs allows it, as their code shows.
constexpr std::array kBlobMethods{
    NativeDef{"constructor", blobConstructor, -1, "xn"},
    NativeDef{"eos", blobEos, 1, "x"},
    NativeDef{"flush", blobFlush, 1, "x"},
    NativeDef{"len", blobLen, 1, "x"},
    NativeDef{"tell", blobTell, 1, "x"},
    NativeDef{"readblob", blobReadBlob, 2, "xn"},
    NativeDef{"readn", blobReadN, 2, "xn"},
    NativeDef{"writen", blobWriteN, 3, "xnn"},
    NativeDef{"writeblob", blobWriteBlob, 2, "xx"},
    NativeDef{"seek", blobSeek, -2, "xnn"},
    NativeDef{"resize", blobResize, 2, "xn"},
    NativeDef{"swap2", blobSwap2, 1, "x"},
    NativeDef{"swap4", blobSwap4, 1, "x"},
    NativeDef{"_get", blobGet, 2, "x."},
    NativeDef{"_set", blobSet, 3, "x.."},
    NativeDef{"_nexti", blobNextIndex, 2, "x."},
    NativeDef{"_typeof", blobTypeOf, 1, "x"},
    NativeDef{"_cloned", blobCloned, 2, "xx"},
};

constexpr std::array kBlobFunctions{
    NativeDef{"castf2i", globalCastF2I, 2, ".n"},     NativeDef{"casti2f", globalCastI2F, 2, ".n"},
    NativeDef{"swap2", globalSwap2, 2, ".n"},         NativeDef{"swap4", globalSwap4, 2, ".n"},
    NativeDef{"swapfloat", globalSwapFloat, 2, ".n"},
};

}  // namespace

// The blob class derives from the stream class. It is also stored in the registry so that newBlob
// can find it without a script-visible name.
void registerBlobLibrary(Vm& vm) {
    Value stream = streamClass(vm);
    ClassObject* blobClass = addNativeClass(vm, "blob", &kBlobRecords, kBlobMethods, &stream);
    static_cast<TableObject*>(vm.registry.o)->set(blobClassKey(), Value(static_cast<Object*>(blobClass)));
    addFunctions(vm.rootTable, kBlobFunctions);
}

stdlib::BlobBuffer* blobBufferOf(const Value& v) {
    auto* record = recordOf<BlobRecord>(v, kBlobRecords);
    return record ? record->buffer : nullptr;
}

// Must run after registerBlobLibrary on the same VM. The class is called with itself as the sole
// `this` argument, so the constructor builds an empty buffer. The bytes are then written and the
// cursor rewound.
Value newBlob(Thread& th, std::string_view bytes) {
    Value cls;
    rawGet(th.vm->registry, blobClassKey(), cls);
    Value blob = callValue(th, cls, &cls, 1);
    BlobBuffer* buffer = blobBufferOf(blob);
    buffer->writeBytes(bytes);
    buffer->seek(0, 'b');
    return blob;
}

stdlib::BlobNumberType blobNumberTypeOrRaise(const Value& letter) {
    std::optional<stdlib::BlobNumberType> type = stdlib::blobNumberType(letter.toInt());
    if (!type) raise("invalid format");
    return *type;
}

// A Float keeps f. Every other type is read through i, so callers must pass a number.
stdlib::BlobNumber blobNumberOf(const Value& v) {
    if (v.type == Type::Float) return v.f;
    return v.i;
}

// Rebuilds a script value from whichever alternative the variant holds, float or int32_t.
Value valueOf(stdlib::BlobNumber number) {
    if (const float* real = std::get_if<float>(&number)) return Value(*real);
    return Value(std::get<int32_t>(number));
}

}  // namespace squirrel::libs
