// modeltext: part and animation files to text and back, and checks of the model files.
//
//   modeltext decode [--part|--anime] FILE [-o OUT]   the text of a part or animation file
//   modeltext encode TEXT [-o OUT]                     the file a text describes
//   modeltext check [--x|--part|--anime|--definition] FILE
//
// Without -o the result goes to standard output. The kind of a file to decode is --part for a
// name ending in .mdl, else --anime, unless given.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "model/file_fields.h"
#include "tools/modeltext/model_check.h"
#include "tools/modeltext/model_text.h"

namespace {

// The message printed for every malformed command line.
constexpr char kUsage[] =
    "usage: modeltext decode [--part|--anime] FILE [-o OUT]\n"
    "       modeltext encode TEXT [-o OUT]\n"
    "       modeltext check [--x|--part|--anime|--definition] FILE\n";

// Returns 2, so a bad command line is told apart from a failed read, conversion or write, or a
// refused check, which return 1.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Binary mode hands the bytes to the parsers unchanged, CR LF and NUL included; nullopt means only
// that the file could not be opened.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An empty path means standard output. Success is the stream state after the flush, so an output
// file that could not be opened also gives false.
bool writeOutput(const std::string& path, const std::string& bytes) {
    if (path.empty()) {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(std::cout.flush());
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// kind holds the text after "--" ("--part" gives "part"), and an empty output means standard
// output.
struct Arguments {
    std::string command, kind, input, output;
};

// -o takes the next word. A second "--" option, a second input, or any other word beginning with
// '-' (a final -o among them) makes the line invalid. For example, {"decode", "--anime", "a.bin",
// "-o", "a.txt"} gives decode, anime, a.bin, a.txt.
std::optional<Arguments> parseArguments(const std::vector<std::string>& words) {
    if (words.empty()) return std::nullopt;
    Arguments arguments{words[0], {}, {}, {}};
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "-o" && i + 1 < words.size()) {
            arguments.output = words[++i];
        } else if (word.rfind("--", 0) == 0 && arguments.kind.empty()) {
            arguments.kind = word.substr(2);
        } else if (arguments.input.empty() && (word.empty() || word[0] != '-')) {
            arguments.input = word;
        } else {
            return std::nullopt;
        }
    }
    // Every command needs an input file; the command word itself is checked only in main.
    if (arguments.input.empty()) return std::nullopt;
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0], the program name, is skipped.
    const auto arguments = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!arguments) return usage();
    // The input is read before the command is checked, so an unknown command on an unreadable file
    // reports the read failure.
    const auto input = readFile(arguments->input);
    if (!input) {
        std::fprintf(stderr, "modeltext: cannot read %s\n", arguments->input.c_str());
        return 1;
    }
    const std::string& command = arguments->command;
    const std::string& kind = arguments->kind;

    if (command == "check") {
        // The guess from the name and bytes is the default, and an explicit --x, --part, --anime
        // or --definition overrides it.
        modeltext::CheckKind checkKind = modeltext::guessCheckKind(arguments->input, *input);
        if (kind == "x") {
            checkKind = modeltext::CheckKind::XMesh;
        } else if (kind == "part") {
            checkKind = modeltext::CheckKind::Part;
        } else if (kind == "anime") {
            checkKind = modeltext::CheckKind::Anime;
        } else if (kind == "definition") {
            checkKind = modeltext::CheckKind::Definition;
        } else if (!kind.empty()) {
            return usage();
        }
        const modeltext::CheckReport report = modeltext::checkFile(checkKind, *input);
        std::fputs(report.text.c_str(), stdout);
        // The report is printed either way; the exit status alone tells acceptance (0) from
        // refusal (1).
        return report.accepted ? 0 : 1;
    }

    modeltext::Conversion conversion;
    if (command == "decode") {
        // Without a kind, the lower-cased name decides, so "WALK.MDL" decodes as a part file and
        // "walk.bin" as an animation file. With a kind, only "part" selects a part file, and the
        // next line rejects any kind other than part or anime.
        const bool part = kind.empty() ? model::lowerCaseBytes(arguments->input).ends_with(".mdl") : kind == "part";
        if (!kind.empty() && kind != "part" && kind != "anime") return usage();
        conversion = modeltext::decodeFile(part ? modeltext::FileKind::Part : modeltext::FileKind::Anime, *input);
    } else if (command == "encode" && kind.empty()) {
        conversion = modeltext::encodeText(*input);
    } else {
        return usage();
    }
    if (!conversion.ok) {
        std::fprintf(stderr, "modeltext: %s: %s\n", arguments->input.c_str(), conversion.error.c_str());
        return 1;
    }
    // Output is written only after a successful conversion, so a failed conversion opens no output
    // file.
    if (!writeOutput(arguments->output, conversion.output)) {
        std::fprintf(stderr, "modeltext: cannot write %s\n", arguments->output.c_str());
        return 1;
    }
    return 0;
}
