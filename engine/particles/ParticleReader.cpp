/*
 * Turns the XML text of a particle property list into a filled-in ParticleDescription. The
 * top-level dictionary is first flattened into a map of typed values, and Fields then hands these
 * out with type and range checks while describe copies them over the struct's defaults. After
 * that, parse decodes the embedded picture, if there is one. Helpers report trouble by throwing,
 * and parse is the one place that catches, so callers see an empty optional plus one logged
 * message.
 */
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <pugixml.hpp>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleDescription.h"

namespace engine {

namespace {

// Carries only what went wrong. parse puts the file name in front, so throwing code should leave
// it out.
struct PlistError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One value of the top-level dictionary.
struct PlistValue {
    // Other covers elements such as a nested dict or array. They stay in the map and do no harm
    // until a getter asks for that key, which then throws.
    enum class Kind { Number, Bool, String, Other } kind = Kind::Other;
    double number = 0;
    bool flag = false;
    std::string text;
};

// Succeeds only if the whole string is one number, with blanks allowed around it: " 3.5 " passes,
// "12px" and "" fail. strtod also takes "inf" and "nan", so callers must test isfinite themselves.
bool parseNumber(const char* s, double& out) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r')
        ++s;
    if (!*s)
        return false;
    char* end = nullptr;
    out = std::strtod(s, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    return *end == '\0';
}

// Walks the children in key/value pairs. A key that occurs twice keeps its last value.
std::map<std::string, PlistValue> readDictionary(const pugi::xml_node& dict) {
    std::map<std::string, PlistValue> out;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        if (std::string_view(n.name()) != "key")
            throw PlistError(std::string("expected <key>, found <") + n.name() + ">");
        std::string key = n.child_value();
        pugi::xml_node v = n.next_sibling();
        // Comments may sit between a key and its value, so step over them to the next element.
        while (v && v.type() != pugi::node_element)
            v = v.next_sibling();
        if (!v)
            throw PlistError("key \"" + key + "\" has no value");
        PlistValue pv;
        std::string_view name = v.name();
        if (name == "real" || name == "integer") {
            pv.kind = PlistValue::Kind::Number;
            if (!parseNumber(v.child_value(), pv.number) || !std::isfinite(pv.number))
                throw PlistError("key \"" + key + "\": \"" + v.child_value() +
                                 "\" is not a number");
        } else if (name == "true" || name == "false") {
            pv.kind = PlistValue::Kind::Bool;
            pv.flag = name == "true";
        } else if (name == "string" || name == "data") {
            // A data element keeps its base64 text here; decoding waits until parse asks for the
            // picture.
            pv.kind = PlistValue::Kind::String;
            pv.text = v.child_value();
        } else if (name == "key") {
            // Two keys in a row mean the first one lost its value. Without this test the second
            // key would be swallowed as a value and the pairs after it would shift.
            throw PlistError("key \"" + key + "\" has no value");
        }
        out[key] = std::move(pv);
        // Jump to the value; the loop's own next_sibling then moves on to the following key.
        n = v;
    }
    return out;
}

// Typed access to the dictionary. In each getter an absent key leaves `out` untouched, which is
// how the struct's defaults survive, and a value of the wrong kind throws.
class Fields {
public:
    explicit Fields(std::map<std::string, PlistValue> values) : values_(std::move(values)) {}

    // Numbers, and booleans as 0/1, are accepted where a number is expected.
    void number(const char* key, float& out, float lo = -1e7f, float hi = 1e7f) const {
        auto it = values_.find(key);
        if (it == values_.end())
            return;
        const PlistValue& v = it->second;
        double d;
        if (v.kind == PlistValue::Kind::Number)
            d = v.number;
        else if (v.kind == PlistValue::Kind::Bool)
            d = v.flag ? 1 : 0;
        else if (v.kind == PlistValue::Kind::String && parseNumber(v.text.c_str(), d) &&
                 std::isfinite(d))
            ;  // some writers store numbers as strings
        else
            throw PlistError(std::string("key \"") + key + "\": expected a number");
        // Both bounds are inclusive. The test runs on the double, before narrowing, so a value
        // like 1e300 is refused instead of overflowing the float.
        if (d < lo || d > hi)
            throw PlistError(std::string("key \"") + key + "\": " + std::to_string(d) +
                             " is out of range");
        out = static_cast<float>(d);
    }
    // Goes through float, which holds whole numbers exactly up to 16777216, so keep the limits
    // below that. The range is tested before rounding: with hi = 2, 2.4 is refused though it would
    // round to 2, while 1.5 becomes 2.
    void integer(const char* key, int& out, int lo, int hi) const {
        float f = static_cast<float>(out);
        number(key, f, static_cast<float>(lo), static_cast<float>(hi));
        out = static_cast<int>(std::lround(f));
    }
    void boolean(const char* key, bool& out) const {
        auto it = values_.find(key);
        if (it == values_.end())
            return;
        if (it->second.kind == PlistValue::Kind::Bool)
            out = it->second.flag;
        else if (it->second.kind == PlistValue::Kind::Number)
            out = it->second.number != 0;
        else
            throw PlistError(std::string("key \"") + key + "\": expected true or false");
    }
    void string(const char* key, std::string& out) const {
        auto it = values_.find(key);
        if (it == values_.end())
            return;
        if (it->second.kind != PlistValue::Kind::String)
            throw PlistError(std::string("key \"") + key + "\": expected a string");
        out = it->second.text;
    }
    [[nodiscard]] bool has(const char* key) const { return values_.count(key) != 0; }

private:
    std::map<std::string, PlistValue> values_;
};

// Builds keys such as "startColorRed" from the prefix. Channels may stray outside 0..1 here,
// because emitOne clamps the colour after adding the variance.
void readColor(const Fields& f, const std::string& prefix, ParticleColor& c) {
    f.number((prefix + "Red").c_str(), c.r, -1, 2);
    f.number((prefix + "Green").c_str(), c.g, -1, 2);
    f.number((prefix + "Blue").c_str(), c.b, -1, 2);
    f.number((prefix + "Alpha").c_str(), c.a, -1, 2);
}

// The key strings must match the files letter for letter, including their uneven spelling:
// "radialAcceleration" but "radialAccelVariance", and "gravityx" with a small x.
ParticleDescription describe(const Fields& f) {
    ParticleDescription d;
    int mode = 0;
    f.integer("emitterType", mode, 0, 1);
    d.mode = mode == 1 ? ParticleEmitterMode::Radius : ParticleEmitterMode::Gravity;
    f.integer("maxParticles", d.maxParticles, 0, ParticleReader::kMaxParticles);
    f.number("duration", d.duration);
    // Any negative duration means endless and is stored as -1. Zero stays finite.
    if (d.duration < 0)
        d.duration = -1;
    f.number("emissionRate", d.emissionRate, 0, 1e6f);
    f.boolean("autoRemoveOnFinish", d.autoRemoveOnFinish);

    f.number("angle", d.angle);
    f.number("angleVariance", d.angleVariance);
    f.number("speed", d.speed);
    f.number("speedVariance", d.speedVariance);
    f.number("gravityx", d.gravityX);
    f.number("gravityy", d.gravityY);
    f.number("radialAcceleration", d.radialAccel);
    f.number("radialAccelVariance", d.radialAccelVariance);
    f.number("tangentialAcceleration", d.tangentialAccel);
    f.number("tangentialAccelVariance", d.tangentialAccelVariance);
    f.number("maxRadius", d.maxRadius);
    f.number("maxRadiusVariance", d.maxRadiusVariance);
    f.number("minRadius", d.minRadius);
    f.number("minRadiusVariance", d.minRadiusVariance);
    f.number("rotatePerSecond", d.rotatePerSecond);
    f.number("rotatePerSecondVariance", d.rotatePerSecondVariance);

    // Zero is allowed; the rate computed below and emitOne both avoid dividing by it.
    f.number("particleLifespan", d.lifespan, 0, 1e5f);
    f.number("particleLifespanVariance", d.lifespanVariance, -1e5f, 1e5f);
    f.number("startParticleSize", d.startSize);
    f.number("startParticleSizeVariance", d.startSizeVariance);
    f.number("finishParticleSize", d.finishSize);
    f.number("finishParticleSizeVariance", d.finishSizeVariance);
    f.number("rotationStart", d.rotationStart);
    f.number("rotationStartVariance", d.rotationStartVariance);
    f.number("rotationEnd", d.rotationEnd);
    f.number("rotationEndVariance", d.rotationEndVariance);
    readColor(f, "startColor", d.startColor);
    readColor(f, "startColorVariance", d.startColorVariance);
    readColor(f, "finishColor", d.finishColor);
    readColor(f, "finishColorVariance", d.finishColorVariance);

    f.number("sourcePositionx", d.sourceX);
    f.number("sourcePositiony", d.sourceY);
    f.number("sourcePositionVariancex", d.sourceVarianceX);
    f.number("sourcePositionVariancey", d.sourceVarianceY);
    int positionType = 0;
    f.integer("positionType", positionType, 0, 2);
    // The cast relies on the 0..2 check above and on the enum keeping the same numbers as the
    // files.
    d.positionType = static_cast<ParticlePositionType>(positionType);
    // Only the sign counts, and an absent key means not flipped.
    float flipped = 1;
    f.number("yCoordFlipped", flipped);
    d.yFlipped = flipped < 0;

    f.integer("blendFuncSource", d.blendSource, 0, 0xffff);
    f.integer("blendFuncDestination", d.blendDestination, 0, 0xffff);
    f.string("textureFileName", d.textureFileName);

    // Needs maxParticles and lifespan, so it must come after both are read. 100 particles living 2
    // s give 50 a second, which keeps the set about full. With a lifespan of 0 the rate is
    // maxParticles a second.
    if (d.emissionRate <= 0) {
        d.emissionRate = d.lifespan > 0 ? static_cast<float>(d.maxParticles) / d.lifespan
                                        : static_cast<float>(d.maxParticles);
    }
    return d;
}

}  // namespace

std::optional<ParticleDescription> ParticleReader::parse(std::string_view text,
                                                         const std::string& fileName,
                                                         std::string* error) {
    std::string message;
    try {
        pugi::xml_document doc;
        // No entity expansion beyond the built-in ones: pugixml does not fetch or expand DTDs.
        pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
        if (!res)
            throw PlistError(std::string("not a property list: ") + res.description() +
                             " at byte " + std::to_string(res.offset));
        pugi::xml_node plist = doc.child("plist");
        if (!plist)
            throw PlistError("not a property list: no <plist> element");
        pugi::xml_node dict = plist.child("dict");
        if (!dict)
            throw PlistError("the property list holds no <dict>");
        Fields fields(readDictionary(dict));
        ParticleDescription d = describe(fields);
        d.fileName = fileName;

        std::string data;
        fields.string("textureImageData", data);
        // An element holding only whitespace counts as no picture, not as a damaged one.
        bool hasData = false;
        for (char c : data) {
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
                hasData = true;
                break;
            }
        }
        if (hasData) {
            auto raw = decodeBase64(data);
            if (!raw)
                throw PlistError("textureImageData is not base64");
            std::string bytes = std::move(*raw);
            // Gzip data starts with the bytes 1f 8b; other data goes to the image decoder as it
            // is. The casts matter because a plain char may be signed, and 0x8b would then compare
            // as a negative number.
            if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
                static_cast<unsigned char>(bytes[1]) == 0x8b) {
                // The limit is 64 MiB, as much as a picture of kMaxPixels takes at 4 bytes a
                // pixel.
                auto unpacked = inflateData(bytes, 64u << 20);
                if (!unpacked)
                    throw PlistError("textureImageData: damaged gzip data");
                bytes = std::move(*unpacked);
            }
            std::string why;
            d.embeddedTexture = decodeImageBytes(bytes, &why);
            // A broken embedded picture fails the whole description, even if textureFileName names
            // another one.
            if (d.embeddedTexture.empty())
                throw PlistError("textureImageData: " + why);
        }
        return d;
    } catch (const std::exception& e) {  // ours (PlistError) and the XML library's
        message = fileName + ": " + e.what();
    }
    logError("particles", message);
    if (error)
        *error = message;
    return std::nullopt;
}

// Logs only its own read failure, since parse already logs and reports what it finds wrong.
std::optional<ParticleDescription> ParticleReader::readFile(const std::string& fileName,
                                                            std::string* error) {
    auto text = FileUtils::getInstance().readAll(fileName);
    if (!text) {
        std::string msg = fileName + ": cannot read the file";
        logError("particles", msg);
        if (error)
            *error = msg;
        return std::nullopt;
    }
    return parse(*text, fileName, error);
}

}  // namespace engine
