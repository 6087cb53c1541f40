#pragma once

#include <memory>
#include <vector>

#include <qorm/mxf/metadata/model_factory.hpp>

#include "support/error_recorder.hpp"
#include "support/expect.hpp"

namespace qorm::test {

/// A value of each shape that properties have, made distinct by `seed`.
inline std::vector<util::Bytes> candidateValues(std::uint8_t seed) {
  std::vector<util::Bytes> values{{1}};
  for (const std::size_t size : {2U, 4U, 8U, 10U, 16U, 24U, 32U}) values.emplace_back(size, seed);
  for (const std::uint32_t itemLength : {1U, 2U, 4U, 8U, 16U, 24U}) {
    util::externalize_all(values.emplace_back(), std::uint32_t{1}, itemLength);
    values.back().resize(values.back().size() + itemLength, seed);
  }
  values.emplace_back(4, 0);
  return values;
}

/// A set with every property that `factory` knows, each with the first candidate value that draws no report.
inline MXFPrimedSet makeFullSet(MetadataRootFactory& factory) {
  MXFPrimedSet full{factory.getSetKey(), {}};
  std::uint8_t seed = 0;
  for (const auto& [label, tag] : factory.getSetPrimer()) {
    for (const auto& value : candidateValues(++seed)) {
      const auto errors = std::make_shared<ErrorRecorder>();
      factory.setErrorHandler(errors);
      factory.parse({full.setKey, {{label, value}}});
      if (testing::Value(errors->reports, testing::Contains(testing::StartsWith("error: invalid")))) continue;
      full.properties[label] = value;
      break;
    }
  }
  return full;
}

/// For each member of `registry`: a set with all properties is parsed without a report and coded back as it was.
/// References are given the first object of `targets`' members that they accept.
inline void expectEverySetRoundTrips(MXFMetadataModelFactory& registry, MXFMetadataModelFactory& targets) {
  for (const auto& member : registry.getFactories()) {
    auto& factory = dynamic_cast<MetadataRootFactory&>(*member);
    SCOPED_TRACE(factory.getType().name());
    const auto set = makeFullSet(factory);
    ASSERT_EQ(set.properties.size(), factory.getSetPrimer().size());

    const auto errors = std::make_shared<ErrorRecorder>();
    registry.setErrorHandler(errors);
    ASSERT_TRUE(registry.canParse(set.setKey));
    const auto [object, references] = registry.parse(set);
    EXPECT_THAT(errors->reports, testing::IsEmpty());
    EXPECT_THAT(object->getDarkPropertyKeys(), testing::IsEmpty());

    std::vector<std::shared_ptr<MetadataRoot>> alive;
    for (const auto& reference : references) {
      for (const auto& candidate : targets.getFactories()) {
        alive.push_back(dynamic_cast<MetadataRootFactory&>(*candidate).create());
        alive.back()->setInstanceUID(reference.first);
        if (brokenCondition([&] { reference.second->resolve(alive.back()); }).empty()) break;
      }
    }
    auto coded = registry.code(object).first;
    coded.properties.erase(MXFPseudoPropertyKeys::propertyOrderHint);
    EXPECT_EQ(coded.setKey.bytes, set.setKey.bytes);
    EXPECT_EQ(coded.properties, set.properties);
  }
}

}  // namespace qorm::test
