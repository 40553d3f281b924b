/*
 * Asks fontconfig for the font nearest to a face name and reports its file and the face's index in
 * it. The first search loads a configuration, either the process-wide one of the system or a
 * private one filled from the given folders, and later searches reuse it. Each search builds a
 * pattern, lets fontconfig complete it and reads the answer from the match. Failures come back as
 * text in the result, with an empty path.
 */
#include "FontMatcher.h"

#include <fontconfig/fontconfig.h>

namespace velquin::text {

namespace {

// Lets a unique_ptr release a pattern on every way out of a search.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

// Owns the fontconfig object and destroys it when the last matcher sharing it lets go.
struct FontMatcher::Configuration {
    FcConfig* config = nullptr;
    ~Configuration() {
        if (config) FcConfigDestroy(config);
    }
};

FontMatcher::FontMatcher(std::optional<std::vector<std::filesystem::path>> onlyFolders)
    : onlyFolders_(std::move(onlyFolders)) {}

FontMatcher::~FontMatcher() = default;

bool FontMatcher::load(std::string& error) {
    // The test is whether a list was given, not whether it has entries: an empty list builds a
    // configuration without fonts and does not fall back to the system's.
    configuration_ = onlyFolders_ ? configurationOf(*onlyFolders_, error) : systemConfiguration(error);
    return configuration_ != nullptr;
}

std::shared_ptr<FontMatcher::Configuration> FontMatcher::configurationOf(
    const std::vector<std::filesystem::path>& folders, std::string& error) {
    // The owner exists before the fontconfig object does, so the early returns below release what
    // was made so far.
    auto configuration = std::make_shared<Configuration>();
    configuration->config = FcConfigCreate();
    if (!configuration->config) {
        error = "fontconfig could not make a configuration";
        return nullptr;
    }
    // File by file rather than by folder: a folder would want a cache
    // directory, which a configuration of our own does not name.
    for (const std::filesystem::path& folder : folders) {
        std::error_code failure;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, failure))
            if (entry.is_regular_file())
                (void)FcConfigAppFontAddFile(configuration->config,
                                             reinterpret_cast<const FcChar8*>(entry.path().c_str()));
        if (failure) {
            error = "the folder " + folder.string() + " cannot be read: " + failure.message();
            return nullptr;
        }
    }
    return configuration;
}

// The system's fonts do not change while we run, and reading their
// configuration costs milliseconds: every platform of the process shares it.
std::shared_ptr<FontMatcher::Configuration> FontMatcher::systemConfiguration(std::string& error) {
    // Built once, on the first call from any matcher. A failure is kept as well: the null stays,
    // and later calls report the same error without loading again.
    static const std::shared_ptr<Configuration> shared = [] {
        auto configuration = std::make_shared<Configuration>();
        configuration->config = FcInitLoadConfigAndFonts();
        return configuration->config ? configuration : nullptr;
    }();
    if (!shared) error = "fontconfig could not load its configuration";
    return shared;
}

FontFile FontMatcher::find(std::string_view face, bool bold) {
    FontFile found;
    // A failed load leaves the configuration null, so the next search comes through here again.
    if (!configuration_ && !load(found.error)) return found;
    FcConfig* config = configuration_->config;
    Pattern wanted(FcPatternCreate());
    const std::string family(face);
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    // Prefers outline fonts, which can be set to any pixel size; bitmap fonts come in fixed ones.
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must come before the match: the first applies the configuration's rules,
    // such as aliases for family names, and the second fills in what the pattern still leaves
    // open.
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, wanted.get(), &result));
    FcChar8* file = nullptr;
    // A face that is not installed normally still gets a match, the nearest font there is, so this
    // branch is for when there is nothing to offer.
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
        found.error = "fontconfig knows no font that could stand for it";
        return found;
    }
    // The string belongs to the matched pattern, which is freed on return, so the path has to be a
    // copy.
    found.path = reinterpret_cast<const char*>(file);
    int index = 0;
    // A collection file holds several faces and the index picks one; without an index the first
    // face, 0, stands.
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) found.faceIndex = index;
    return found;
}

}  // namespace velquin::text
