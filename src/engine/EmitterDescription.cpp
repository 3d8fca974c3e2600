/*
 * Turns particle XML into a checked EmitterDescription, or into a reason for refusing it. Reader
 * finds each field by name, leaves the target alone when the field is absent, and keeps the first
 * error, after which its reads change nothing. That lets parse read the fields in one run and test
 * for an error once. Range checks come next, and angles are converted to radians last.
 */
#include "engine/EmitterDescription.h"

#include "engine/Xml.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <numbers>
#include <strings.h>

namespace engine {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

class Reader {
 public:
  explicit Reader(pugi::xml_node root) : root_(root) {}

  // Designer exports disagree on the case of some names ("FinishParticleSizeVariance").
  pugi::xml_node field(const char* name) const {
    // Looks at direct children only, and the first match wins when a field is repeated. The empty
    // node returned otherwise tests as false.
    for (pugi::xml_node n = root_.first_child(); n; n = n.next_sibling())
      if (n.type() == pugi::node_element && strcasecmp(n.name(), name) == 0) return n;
    return {};
  }

  void number(const char* name, const char* attribute, double& out) {
    // Once a read has failed, later ones do nothing, so the message names the first bad field.
    if (!error.empty()) return;
    pugi::xml_node n = field(name);
    if (!n) return;
    pugi::xml_attribute a = n.attribute(attribute);
    if (!a) return;
    // from_chars accepts neither leading spaces nor a plus sign, so they are stripped first: " +5
    // " is read as 5.
    std::string_view text = a.value();
    while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, so "12px" and an empty value are refused. The isfinite test
    // is needed because from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
      error = std::string(name) + " " + attribute + " is not a finite number: \"" + a.value() + "\"";
      return;
    }
    out = v;
  }

  void value(const char* name, double& out) { number(name, "value", out); }

  void point(const char* name, double& x, double& y) {
    number(name, "x", x);
    number(name, "y", y);
  }

  void color(const char* name, EmitterDescription::Color& c) {
    // Each channel is read separately, so a colour that lacks one attribute keeps the default of
    // that channel alone.
    number(name, "red", c.red);
    number(name, "green", c.green);
    number(name, "blue", c.blue);
    number(name, "alpha", c.alpha);
  }

  void whole(const char* name, int& out, double low, double high) {
    // Starting from the current value lets a missing field pass through with its default, which
    // must then lie within the range too.
    double v = out;
    value(name, v);
    if (!error.empty()) return;
    // Tested before the cast, because converting a double that does not fit an int is undefined.
    // "3.0" is accepted as 3, while 2.5 is refused.
    if (v != std::floor(v) || v < low || v > high) {
      error = std::string(name) + " is out of range: " + std::to_string(v);
      return;
    }
    out = static_cast<int>(v);
  }

  std::string error;

 private:
  pugi::xml_node root_;
};

// The OpenGL constants: zero, one, and the run from GL_SRC_COLOR (0x0300) to GL_SRC_ALPHA_SATURATE
// (0x0308).
bool isBlendFactor(int f) { return f == 0 || f == 1 || (f >= 0x0300 && f <= 0x0308); }

}  // namespace

std::optional<EmitterDescription> EmitterDescription::parse(std::string_view xml, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<EmitterDescription> {
    // The caller may pass no error string, and the reason is then dropped.
    if (error) *error = "emitter description: " + std::move(why);
    return std::nullopt;
  };

  pugi::xml_document doc;
  if (auto why = loadXml(doc, xml)) return fail(*why);
  pugi::xml_node root = doc.document_element();
  if (!root || strcasecmp(root.name(), "particleEmitterConfig") != 0)
    return fail("the root element is not <particleEmitterConfig>");

  EmitterDescription d;
  Reader r(root);
  // Read as a number first, so that only 0 or 1 is ever cast to the enum.
  int type = 0;
  r.whole("emitterType", type, 0, 1);
  d.emitterType = static_cast<Type>(type);
  r.whole("maxParticles", d.maxParticles, 0, kMaxParticlesLimit);
  r.value("particleLifeSpan", d.lifespan);
  r.value("particleLifespanVariance", d.lifespanVariance);
  r.value("duration", d.duration);
  r.point("sourcePosition", d.sourceX, d.sourceY);
  r.point("sourcePositionVariance", d.sourceVarianceX, d.sourceVarianceY);
  // Angles wait in locals, in degrees, until the conversion at the end overwrites the struct's
  // fields. A default other than zero would therefore have to be set here, in degrees, and not
  // only in the struct.
  double angle = 0, angleVariance = 0;
  r.value("angle", angle);
  r.value("angleVariance", angleVariance);
  r.value("speed", d.speed);
  r.value("speedVariance", d.speedVariance);
  r.point("gravity", d.gravityX, d.gravityY);
  r.value("radialAcceleration", d.radialAcceleration);
  // The names are those of the file, which shortens the two acceleration variances, unlike the
  // fields they fill.
  r.value("radialAccelVariance", d.radialAccelerationVariance);
  r.value("tangentialAcceleration", d.tangentialAcceleration);
  r.value("tangentialAccelVariance", d.tangentialAccelerationVariance);
  r.value("startParticleSize", d.startSize);
  r.value("startParticleSizeVariance", d.startSizeVariance);
  r.value("finishParticleSize", d.finishSize);
  r.value("finishParticleSizeVariance", d.finishSizeVariance);
  double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
  r.value("rotationStart", rotStart);
  r.value("rotationStartVariance", rotStartVar);
  r.value("rotationEnd", rotEnd);
  r.value("rotationEndVariance", rotEndVar);
  r.color("startColor", d.startColor);
  r.color("startColorVariance", d.startColorVariance);
  r.color("finishColor", d.finishColor);
  r.color("finishColorVariance", d.finishColorVariance);
  r.value("maxRadius", d.maxRadius);
  r.value("maxRadiusVariance", d.maxRadiusVariance);
  r.value("minRadius", d.minRadius);
  r.value("minRadiusVariance", d.minRadiusVariance);
  double rotatePerSecond = 0, rotatePerSecondVariance = 0;
  r.value("rotatePerSecond", rotatePerSecond);
  r.value("rotatePerSecondVariance", rotatePerSecondVariance);
  // This wide range only makes the cast to int possible; isBlendFactor below picks out the valid
  // constants.
  r.whole("blendFuncSource", d.blendFuncSource, 0, 0xFFFF);
  r.whole("blendFuncDestination", d.blendFuncDestination, 0, 0xFFFF);
  if (!r.error.empty()) return fail(r.error);

  // emissionRate divides by the life span. With this minimum and the limit of 10000 particles, the
  // rate stays at or below 10 million per second.
  if (!(d.lifespan >= 0.001)) return fail("particleLifeSpan must be at least 1 ms");
  // The life span is known to be positive here, but a variance may be negative, hence std::abs.
  if (d.lifespan > 3600 || std::abs(d.lifespanVariance) > 3600) return fail("particle life span above an hour");
  if (!isBlendFactor(d.blendFuncSource) || !isBlendFactor(d.blendFuncDestination))
    return fail("unknown blend factor " + std::to_string(d.blendFuncSource) + "/" +
                std::to_string(d.blendFuncDestination));

  // Converted only after the checks have passed; an angle of 90 becomes about 1.5708.
  d.angle = angle * kDegrees;
  d.angleVariance = angleVariance * kDegrees;
  d.rotationStart = rotStart * kDegrees;
  d.rotationStartVariance = rotStartVar * kDegrees;
  d.rotationEnd = rotEnd * kDegrees;
  d.rotationEndVariance = rotEndVar * kDegrees;
  d.rotatePerSecond = rotatePerSecond * kDegrees;
  d.rotatePerSecondVariance = rotatePerSecondVariance * kDegrees;
  return d;
}

}  // namespace engine
