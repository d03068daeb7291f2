#pragma once
// The blob library: the `blob` class (a BlobBuffer per instance, read and written like a stream,
// indexed byte by byte, iterated with foreach, cloned) and the global number helpers castf2i,
// casti2f, swap2, swap4 and swapfloat. The io library reuses its blobs and number conversions.

#include <string_view>

#include "squirrel/stdlib/blob_buffer.h"
#include "squirrel/vm.h"

namespace squirrel::libs {

void registerBlobLibrary(Vm& vm);

// The buffer of a blob instance, or nullptr for any other value.
stdlib::BlobBuffer* blobBufferOf(const Value& v);
// A new blob holding `bytes`, its cursor at the start.
Value newBlob(Thread& th, std::string_view bytes);

// A readn/writen type letter, raising "invalid format" for an unknown one.
stdlib::BlobNumberType blobNumberTypeOrRaise(const Value& letter);
// A script number (already checked to be one) as a blob number, and back.
stdlib::BlobNumber blobNumberOf(const Value& v);
Value valueOf(stdlib::BlobNumber number);

}  // namespace squirrel::libs
