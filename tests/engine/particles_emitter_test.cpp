/*
 * Checks how emitter XML becomes a description. Good input fills the fields it names, converts
 * units and leaves the rest at their defaults, while damaged input must give no description and a
 * non-empty error text. The cases are built as strings in memory, so the tests need no asset
 * files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/EmitterDescription.h"

using engine::EmitterDescription;

namespace {

// Adds the XML header and the root element the parser expects, so a case can hold just the field
// it is about.
std::string wrap(const std::string& fields) {
  return "<?xml version=\"1.0\"?>\n<particleEmitterConfig>" + fields + "</particleEmitterConfig>";
}

}  // namespace

TEST(ParticleEmitter, ReadsFieldsAndDefaultsTheMissingOnes) {
  const std::string xml = wrap(R"(
    <maxParticles value="200"/>
    <particleLifeSpan value="0.5"/>
    <particleLifespanVariance value="0.1"/>
    <angle value="90"/>
    <sourcePosition x="10" y="20"/>
    <gravity x="0" y="300"/>
    <startColor red="1" green="0.5" blue="0.25" alpha="1"/>
    <FinishParticleSizeVariance value="3"/>
    <blendFuncSource value="770"/>
    <blendFuncDestination value="1"/>)");
  std::string error;
  auto d = EmitterDescription::parse(xml, &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->maxParticles, 200);
  // The rate is derived, not read: 200 particles over a life span of 0.5 s make 400 per second,
  // enough to keep the maximum alive.
  EXPECT_DOUBLE_EQ(d->emissionRate(), 400);
  EXPECT_DOUBLE_EQ(d->lifespanVariance, 0.1);
  // The XML gives degrees and the description holds radians, so 90 becomes pi / 2.
  EXPECT_NEAR(d->angle, std::numbers::pi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(d->sourceY, 20);
  EXPECT_DOUBLE_EQ(d->gravityY, 300);
  EXPECT_DOUBLE_EQ(d->startColor.blue, 0.25);
  EXPECT_DOUBLE_EQ(d->finishSizeVariance, 3);  // the name's case varies between exports
  EXPECT_TRUE(d->additive());
  // Missing fields keep the defaults.
  const EmitterDescription defaults;
  // Comparing with a default-constructed description keeps the test valid when a default changes.
  EXPECT_DOUBLE_EQ(d->speed, defaults.speed);
  EXPECT_DOUBLE_EQ(d->duration, defaults.duration);
  EXPECT_EQ(d->emitterType, EmitterDescription::Type::Gravity);
}

TEST(ParticleEmitter, DamagedDescriptionsGiveAnErrorNotADescription) {
  struct Case {
    const char* what;
    // Owns its text, because wrap returns a temporary that a plain pointer would outlive.
    std::string xml;
  };
  const Case cases[] = {
      {"empty text", ""},
      {"not XML", "particles please"},
      {"unclosed element", "<particleEmitterConfig><maxParticles value=\"10\">"},
      {"wrong root", "<emitter><maxParticles value=\"10\"/></emitter>"},
      {"negative maxParticles", wrap(R"(<maxParticles value="-5"/>)")},
      {"huge maxParticles", wrap(R"(<maxParticles value="1000000"/>)")},
      {"fractional maxParticles", wrap(R"(<maxParticles value="2.5"/>)")},
      {"NaN speed", wrap(R"(<speed value="nan"/>)")},
      {"infinite gravity", wrap(R"(<gravity x="0" y="inf"/>)")},
      {"words for a number", wrap(R"(<angle value="ninety"/>)")},
      {"trailing junk", wrap(R"(<speed value="12px"/>)")},
      {"zero life span", wrap(R"(<particleLifeSpan value="0"/>)")},
      {"negative life span", wrap(R"(<particleLifeSpan value="-1"/>)")},
      {"unknown emitter type", wrap(R"(<emitterType value="7"/>)")},
      {"unknown blend factor", wrap(R"(<blendFuncDestination value="12345"/>)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(EmitterDescription::parse(c.xml, &error));
    // Callers show or log this text, so a refusal with an empty message counts as a failure too.
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(EmitterDescription::parse("<bad", nullptr));  // no error sink: still no crash
}
