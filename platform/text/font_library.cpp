/*
 * Turns a FontRequest into an opened Font: the request becomes a fontconfig pattern, runs through
 * the loaded configuration and the defaults, and the best match's file, face index and weight go
 * to Font::open. The configuration and the FreeType library are made once in the constructor and
 * freed in the destructor; when either is missing, open returns null. Reports go through report,
 * which prefers the log callback over standard error.
 */
#include "platform/text/font_library.h"

#include <cstdio>

#include "platform/text/font_configuration.h"

namespace platform {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::string stringOf(const FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(value);
}

// A match whose language set only differs by territory, such as ja against ja-JP, still counts as
// Japanese; a pattern with no language set does not.
bool coversJapanese(const FcPattern* pattern) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(pattern, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

}  // namespace

FontLibrary::FontLibrary(TextLog log) : log_(std::move(log)) {
    config_ = loadFontConfiguration();
    if (!config_) report("text: the font configuration could not be loaded; no text is drawn");
    if (FT_Init_FreeType(&freetype_) != 0) freetype_ = nullptr;
}

FontLibrary::~FontLibrary() {
    if (freetype_) FT_Done_FreeType(freetype_);
    if (config_) FcConfigDestroy(config_);
}

std::unique_ptr<Font> FontLibrary::open(const FontRequest& request) {
    if (!config_ || !freetype_) return nullptr;
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(request.weight));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Configuration rules run first so the Japanese aliases can add families; FcDefaultSubstitute
    // then fills whatever is still unset, as fontconfig needs before matching.
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config_, pattern.get(), &result));
    if (!match) return nullptr;

    const std::string family = stringOf(match.get(), FC_FAMILY);
    // The flag limits the report to one per library, for whichever request first lands on a face
    // without Japanese.
    if (!coversJapanese(match.get()) && !reportedMissingJapanese_) {
        reportedMissingJapanese_ = true;
        report("text: no Japanese font for \"" + request.family + "\"; drawing with \"" + family +
               "\" (the package fonts-ipafont-gothic provides one)");
    }
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // Either fontconfig's rules ask for emboldening (they then report the weight asked for), or a
    // bold request found only a lighter face.
    FcBool embolden = FcFalse;
    FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    // Example: a weight-700 request matched to a face that reports regular weight, below demibold,
    // is drawn emboldened.
    const bool syntheticBold = embolden || (request.weight >= 600 && weight < FC_WEIGHT_DEMIBOLD);
    return Font::open(freetype_, stringOf(match.get(), FC_FILE), index, request, syntheticBold, family);
}

void FontLibrary::report(const std::string& line) {
    if (log_) {
        log_(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace platform
