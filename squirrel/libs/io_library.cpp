// A file instance's record holds its FILE* and whether closing the instance closes the stream (not
// for the standard streams). Numbers go through a scratch BlobBuffer, so files and blobs encode
// every type letter the same way.

#include "squirrel/libs/io_library.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "squirrel/bytecode_writer.h"
#include "squirrel/libs/blob_library.h"
#include "squirrel/libs/stream_class.h"
#include "squirrel/native_registration.h"
#include "squirrel/script_file.h"

namespace squirrel::libs {

namespace {

// 65536 bytes: the most readblob takes in one call when ftell cannot report a length.
constexpr long kStreamChunk = 1 << 16;

// stream is the C stream; owned says whether releasing the instance closes it.
struct FileRecord {
    std::FILE* stream;
    bool owned;
};

// Runs at instance release, and also from the constructor before a reopen. The standard streams
// have owned set to false and are never closed.
void releaseFile(void* record) {
    auto* file = static_cast<FileRecord*>(record);
    if (file->stream && file->owned) std::fclose(file->stream);
}

constexpr NativeRecordType kFileRecords{sizeof(FileRecord), nullptr, releaseFile};

// Raises both for non-file values and for records that hold no stream.
std::FILE* thisFile(const Value* args) {
    auto* record = recordOf<FileRecord>(args[0], kFileRecords);
    if (!record || !record->stream) raise("the object is not a file");
    return record->stream;
}

// Seeks to the end to measure the length and then restores the previous position. If ftell fails,
// the result is -1.
long fileLength(std::FILE* f) {
    long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long length = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return length;
}

// The new file is opened before the old one is released, so a failed open leaves the instance
// unchanged. The typemask is null, which is why the string checks are done here.
Value fileConstructor(Thread& th, Value* args, int32_t) {
    auto* record = recordOf<FileRecord>(args[0], kFileRecords);
    if (!record) raise("the object is not a file");
    if (args[1].type != Type::String || args[2].type != Type::String) raise("wrong parameter");
    std::FILE* f = th.vm->openFile(asString(args[1])->view(), std::string(asString(args[2])->view()).c_str());
    if (!f) raise("cannot open file");
    releaseFile(record);
    *record = {f, true};
    return Value();
}

// Compares the current position with the measured length.
Value fileEos(Thread&, Value* args, int32_t) {
    std::FILE* f = thisFile(args);
    return std::ftell(f) >= fileLength(f) ? Value(1) : Value();
}

Value fileFlush(Thread&, Value* args, int32_t) {
    return std::fflush(thisFile(args)) == 0 ? Value(1) : Value();
}

Value fileLen(Thread&, Value* args, int32_t) {
    return Value(static_cast<int32_t>(fileLength(thisFile(args))));
}

Value fileTell(Thread&, Value* args, int32_t) {
    return Value(static_cast<int32_t>(std::ftell(thisFile(args))));
}

// Worked example: length 100, position 90, wanted 50 gives available 10, and 10 bytes are read.
// Asking for 0, or reading at the end, gives empty bytes and raises.
Value fileReadBlob(Thread& th, Value* args, int32_t) {
    std::FILE* f = thisFile(args);
    int32_t wanted = args[1].toInt();
    if (wanted < 0) raise("no data left to read");
    // What is left of a regular file, or a bounded chunk of a stream without a length.
    long length = fileLength(f);
    long available = length >= 0 ? length - std::ftell(f) : kStreamChunk;
    std::string bytes(static_cast<size_t>(std::clamp<long>(available, 0, wanted)), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    if (bytes.empty()) raise("no data left to read");
    return newBlob(th, bytes);
}

// Reads exactly the type's size into the 8-byte buffer, and a short read raises. The bytes are
// then decoded through a scratch blob, so byte order and format match blob.readn.
Value fileReadN(Thread&, Value* args, int32_t) {
    std::FILE* f = thisFile(args);
    stdlib::BlobNumberType type = blobNumberTypeOrRaise(args[1]);
    char bytes[8];
    size_t size = stdlib::blobNumberSize(type);
    if (std::fread(bytes, 1, size, f) != size) raise("io error");
    std::optional<stdlib::BlobBuffer> scratch = stdlib::BlobBuffer::withSize(0);
    scratch->writeBytes({bytes, size});
    scratch->seek(0, 'b');
    stdlib::BlobNumber number;
    scratch->readNumber(type, number);
    return valueOf(number);
}

// Writes are not checked: the reference reports none, and scripts written for it expect none.
Value fileWriteN(Thread&, Value* args, int32_t) {
    std::FILE* f = thisFile(args);
    std::optional<stdlib::BlobBuffer> scratch = stdlib::BlobBuffer::withSize(0);
    scratch->writeNumber(blobNumberTypeOrRaise(args[2]), blobNumberOf(args[1]));
    std::fwrite(scratch->data(), 1, scratch->size(), f);
    return Value();
}

// Returns the number of bytes fwrite actually wrote, which may be fewer than the blob's size.
Value fileWriteBlob(Thread&, Value* args, int32_t) {
    std::FILE* f = thisFile(args);
    stdlib::BlobBuffer* source = blobBufferOf(args[1]);
    if (!source) raise("the object is not a blob");
    return Value(static_cast<int32_t>(std::fwrite(source->data(), 1, source->size(), f)));
}

// The origin letter defaults to 'b', and any letter other than b, c or e raises. The result is
// fseek's outcome, mapped to 0 or -1.
Value fileSeek(Thread&, Value* args, int32_t nargs) {
    std::FILE* f = thisFile(args);
    int origin;
    switch (nargs > 2 ? args[2].toInt() : 'b') {
        case 'b':
            origin = SEEK_SET;
            break;
        case 'c':
            origin = SEEK_CUR;
            break;
        case 'e':
            origin = SEEK_END;
            break;
        default:
            raise("invalid origin");
    }
    return Value(std::fseek(f, args[1].toInt(), origin) == 0 ? 0 : -1);
}

Value fileTypeOf(Thread&, Value*, int32_t) {
    return makeString("file");
}

// A third argument, when present and truthy, asks loadScriptFile to print its error. Any failure
// raises with the error text.
Value ioLoadFile(Thread& th, Value* args, int32_t nargs) {
    Value closure;
    std::string error;
    bool printError = nargs > 2 && truthy(args[2]);
    if (!loadScriptFile(*th.vm, asString(args[1])->view(), printError, closure, error)) raise(error);
    return closure;
}

// dofile runs the loaded script with the caller's `this`.
Value ioDoFile(Thread& th, Value* args, int32_t nargs) {
    // Passes the caller's args[0] as the only argument, which becomes the loaded script's `this`.
    Value closure = ioLoadFile(th, args, nargs);
    return callValue(th, closure, args, 1);
}

// Only script closures are accepted. The bytecode is serialized before the file is opened, so a
// serialization failure creates no file. The fclose result is checked so that a failed flush also
// raises.
Value ioWriteClosureToFile(Thread& th, Value* args, int32_t) {
    if (args[2].type != Type::Closure) raise("wrong argument type, expected 'function' got 'function'");
    std::string bytes;
    if (!writeBytecode(*static_cast<ClosureObject*>(args[2].o)->proto, bytes)) raise("cannot serialize the function");
    std::FILE* f = th.vm->openFile(asString(args[1])->view(), "wb");
    if (!f) raise("cannot open the file");
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written) raise("io error");
    return Value();
}

// constructor has no typemask and checks its two strings itself.
constexpr std::array kFileMethods{
    NativeDef{"constructor", fileConstructor, 3, nullptr},
    NativeDef{"eos", fileEos, 1, "x"},
    NativeDef{"flush", fileFlush, 1, "x"},
    NativeDef{"len", fileLen, 1, "x"},
    NativeDef{"tell", fileTell, 1, "x"},
    NativeDef{"readblob", fileReadBlob, 2, "xn"},
    NativeDef{"readn", fileReadN, 2, "xn"},
    NativeDef{"writen", fileWriteN, 3, "xnn"},
    NativeDef{"writeblob", fileWriteBlob, 2, "xx"},
    NativeDef{"seek", fileSeek, -2, "xnn"},
    NativeDef{"_typeof", fileTypeOf, 1, "x"},
};

constexpr std::array kIoFunctions{
    NativeDef{"dofile", ioDoFile, -2, ".sb"},
    NativeDef{"loadfile", ioLoadFile, -2, ".sb"},
    NativeDef{"writeclosuretofile", ioWriteClosureToFile, 3, ".sc"},
};

}  // namespace

// The file class derives from the stream class. The three standard streams are bare instances
// whose records are filled directly, bypassing the constructor, with owned set to false.
void registerIoLibrary(Vm& vm) {
    Value stream = streamClass(vm);
    ClassObject* fileClass = addNativeClass(vm, "file", &kFileRecords, kFileMethods, &stream);
    addFunctions(vm.rootTable, kIoFunctions);
    auto* root = static_cast<TableObject*>(vm.rootTable.o);
    const std::pair<const char*, std::FILE*> streams[] = {{"stdin", stdin}, {"stdout", stdout}, {"stderr", stderr}};
    for (const auto& [name, stream] : streams) {
        Value instance(static_cast<Object*>(newInstance(fileClass)));
        *recordOf<FileRecord>(instance, kFileRecords) = {stream, false};
        root->set(makeString(name), instance);
    }
}

}  // namespace squirrel::libs
