// Particle descriptions in the Particle Designer property-list form, with the texture as a
// separate picture beside the .plist (textureFileName is relative to the .plist's folder).
#include <cmath>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/Color.h"
#include "tools/assetgen/Writers.h"

namespace assetgen {

namespace {

// Every key the engine reads, with calm defaults: a short one-off burst that removes itself.
std::map<std::string, double> defaults() {
    // The table also fixes which numeric keys a recipe may set: writeParticle rejects a number
    // whose key is not here, so a new engine key needs an entry first. Each entry reaches the
    // property list even when the recipe leaves it out.
    return {
        {"angle", 90},
        {"angleVariance", 360},
        {"blendFuncDestination", 771},
        {"blendFuncSource", 770},
        {"duration", 0.3},
        {"emitterType", 0},
        {"emissionRate", 100},
        {"finishColorAlpha", 0},
        {"finishColorBlue", 1},
        {"finishColorGreen", 1},
        {"finishColorRed", 1},
        {"finishColorVarianceAlpha", 0},
        {"finishColorVarianceBlue", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceRed", 0},
        {"finishParticleSize", 10},
        {"finishParticleSizeVariance", 0},
        {"gravityx", 0},
        {"gravityy", 0},
        {"maxParticles", 60},
        {"maxRadius", 0},
        {"maxRadiusVariance", 0},
        {"minRadius", 0},
        {"minRadiusVariance", 0},
        {"particleLifespan", 0.8},
        {"particleLifespanVariance", 0.2},
        {"radialAccelVariance", 0},
        {"radialAcceleration", 0},
        {"rotatePerSecond", 0},
        {"rotatePerSecondVariance", 0},
        {"rotationEnd", 0},
        {"rotationEndVariance", 0},
        {"rotationStart", 0},
        {"rotationStartVariance", 0},
        {"sourcePositionVariancex", 0},
        {"sourcePositionVariancey", 0},
        {"sourcePositionx", 0},
        {"sourcePositiony", 0},
        {"speed", 150},
        {"speedVariance", 40},
        {"startColorAlpha", 1},
        {"startColorBlue", 1},
        {"startColorGreen", 1},
        {"startColorRed", 1},
        {"startColorVarianceAlpha", 0},
        {"startColorVarianceBlue", 0},
        {"startColorVarianceGreen", 0},
        {"startColorVarianceRed", 0},
        {"startParticleSize", 32},
        {"startParticleSizeVariance", 8},
        {"tangentialAccelVariance", 0},
        {"tangentialAcceleration", 0},
    };
}

const std::map<std::string, bool> kIntegers = {{"emitterType", true},
                                               {"maxParticles", true},
                                               {"blendFuncSource", true},
                                               {"blendFuncDestination", true}};

// Six significant digits with trailing zeros dropped: 0.3 gives "0.3", 150 gives "150" and 1234567
// gives "1.23457e+06".
std::string real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace

// Overlays the recipe's params on defaults(), builds the property list in memory, then renders the
// texture through renderPicture and writes the picture before the .plist. A bad parameter or a
// failed drawing therefore throws before anything reaches the package.
void writeParticle(const nlohmann::json& item, Package& package) {
    const std::string file = item.at("file").get<std::string>();
    const nlohmann::json& tex = item.at("texture");
    const std::string texFile = tex.at("file").get<std::string>();
    // Keeps the trailing slash, so "fx/star.plist" gives "fx/" and a name without a folder gives
    // an empty text. The length of the result is thus also the offset of the bare file name, which
    // is used further down.
    auto dir = [](const std::string& n) {
        auto s = n.rfind('/');
        return s == std::string::npos ? std::string() : n.substr(0, s + 1);
    };
    // The .plist stores the bare texture name, which resolves against the .plist's own folder, so
    // two different folders could not be expressed.
    if (dir(file) != dir(texFile))
        throw std::runtime_error("the texture must sit beside the .plist");
    std::map<std::string, double> values = defaults();
    const nlohmann::json params = item.value("params", nlohmann::json::object());
    // The json object iterates in key order, so "startColor" is applied before "startColorAlpha".
    // A recipe can give a colour as text and still override one channel with a number.
    for (auto it = params.begin(); it != params.end(); ++it) {
        const std::string& k = it.key();
        // "startColor": "#rrggbbaa" sets the four start colour keys at once.
        if (it->is_string()) {
            Rgba c = parseColor(it->get<std::string>());
            values[k + "Red"] = c.r;
            values[k + "Green"] = c.g;
            values[k + "Blue"] = c.b;
            values[k + "Alpha"] = c.a;
            continue;
        }
        if (!it->is_number())
            throw std::runtime_error("particle key \"" + k + "\" must be a number");
        if (!values.count(k))
            throw std::runtime_error("unknown particle key \"" + k + "\"");
        values[k] = it->get<double>();
    }
    // An item counts as a burst unless it says "burst": false, so an emitter with a negative
    // duration has to say so explicitly.
    if (values["duration"] < 0 && item.value("burst", true))
        throw std::runtime_error("a burst needs a finite duration");
    // The property list, written by pugixml so that every name is escaped as XML needs.
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    pugi::xml_node dict = plist.append_child("dict");
    // Keys in sorted order after the two flags, so the same recipe gives the same bytes.
    auto entry = [&](const std::string& k, const char* kind, const std::string& text) {
        // A property list dict pairs entries by position, so each key element must be followed
        // directly by its value element. The two flags are elements without text, hence the check
        // for an empty text.
        dict.append_child("key").text().set(k.c_str());
        pugi::xml_node v = dict.append_child(kind);
        if (!text.empty())
            v.text().set(text.c_str());
    };
    entry("absolutePosition", "false", "");
    // An emitter with a negative duration does not end by itself, so it is not marked for removal.
    entry("autoRemoveOnFinish", values["duration"] >= 0 ? "true" : "false", "");
    // The bare name without its extension: "fx/star.plist" gives "star".
    std::string config = file.substr(dir(file).size());
    config = config.substr(0, config.rfind('.'));
    values.erase("configName");
    struct Value {
        const char* kind;
        std::string text;
    };
    std::map<std::string, Value> all;
    for (auto& [k, v] : values)
        all[k] = kIntegers.count(k)
                     ? Value{"integer", std::to_string(static_cast<long>(std::lround(v)))}
                     : Value{"real", real(v)};
    // These entries go in after the recipe's values and replace an equal key, so params cannot
    // change them.
    all["configName"] = {"string", config};
    all["textureFileName"] = {"string", texFile.substr(dir(texFile).size())};
    all["textureImageData"] = {"string", ""};
    all["positionType"] = {"integer", "0"};
    all["yCoordFlipped"] = {"integer", "1"};
    for (auto& [k, v] : all)
        entry(k, v.kind, v.text);
    std::ostringstream xml;
    doc.save(xml, "\t", pugi::format_default, pugi::encoding_utf8);
    // The surface belongs to this function from here on and has to be destroyed on both the normal
    // and the throwing path.
    cairo_surface_t* s = renderPicture(tex);
    try {
        package.writePng(texFile, s);
    } catch (...) {
        cairo_surface_destroy(s);
        throw;
    }
    cairo_surface_destroy(s);
    package.writeBytes(file, xml.str());
}

}  // namespace assetgen
