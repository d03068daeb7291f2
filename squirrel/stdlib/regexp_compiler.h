#pragma once
// Compiles the pattern syntax of the string library's `regexp` into a RegexpProgram: `\` quotes, `^`,
// `.`, `$`, `|`, `(...)`, `(?:...)`, `[...]` classes with ranges and `^` negation, the closures `*`,
// `+`, `?`, `{n}`, `{n,}`, `{n,m}`, the escapes \t \n \r \f \v and the predefined classes \a \A \w \W
// \s \S \d \D \x \X \c \C \p \P \l \u with \b \B. A quantifier character where an item is expected
// stands for itself (`*abc` is four literal bytes). Errors carry the texts scripts see; see the
// compiler's file for what is refused where.

#include <string_view>

#include "squirrel/stdlib/regexp_program.h"

namespace squirrel::stdlib {

// Groups may nest this deep; deeper patterns fail with "too many nested groups".
constexpr int kMaxRegexpNesting = 100;

// Fills `program` and returns an empty view, or returns the error text.
std::string_view compileRegexp(std::string_view pattern, RegexpProgram& program);

}  // namespace squirrel::stdlib
