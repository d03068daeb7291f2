/*
 * Carries out decode and encode by pairing the model library's binary parsers and encoders with
 * the text writers and readers of part_text and anime_text. Refusals and TextErrors are returned
 * inside a Conversion rather than thrown, with an offset for files and a line for texts.
 */
#include "tools/modeltext/model_text.h"

#include "model/anime_file.h"
#include "model/part_file.h"
#include "tools/modeltext/anime_text.h"
#include "tools/modeltext/part_text.h"
#include "tools/modeltext/text_syntax.h"

namespace modeltext {
namespace {

Conversion failed(std::string error) {
    return {false, {}, std::move(error)};
}

}  // namespace

// Any kind other than Part is decoded as an animation file. A refusal reports the same offset and
// reason the parser gives.
Conversion decodeFile(FileKind kind, std::string_view bytes) {
    if (kind == FileKind::Part) {
        const model::PartFileParse parse = model::parsePartFile(bytes);
        if (!parse.accepted()) return failed("offset " + std::to_string(parse.refusalOffset) + ": " + parse.refusal);
        return {true, partFileText(parse.file), {}};
    }
    const model::AnimeFileParse parse = model::parseAnimeFile(bytes);
    if (!parse.accepted()) return failed("offset " + std::to_string(parse.refusalOffset) + ": " + parse.refusal);
    return {true, animeFileText(parse.file), {}};
}

// Every TextError thrown by the line splitter or the per-kind readers is caught here and becomes a
// failed Conversion.
Conversion encodeText(std::string_view text) {
    try {
        std::vector<TextLine> lines = splitTextLines(text);
        if (lines.empty()) return failed("line 1: the text is empty");
        const TextLine& first = lines.front();
        if (first.words.size() != 2 || first.words[0] != "format" ||
            (first.words[1] != "part" && first.words[1] != "anime")) {
            return failed("line " + std::to_string(first.number) +
                          ": the text begins with \"format part\" or \"format anime\"");
        }
        const bool part = first.words[1] == "part";
        // The format line is dropped, so the readers see only field lines.
        lines.erase(lines.begin());
        if (part) return {true, model::encodePartFile(partFileOfText(lines)), {}};
        return {true, model::encodeAnimeFile(animeFileOfText(lines)), {}};
    } catch (const TextError& error) {
        return failed(error.what());
    }
}

}  // namespace modeltext
