#pragma once

// What inspect and set_timecode share: keeping a partition's header metadata, and finding the timecode in it.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <qorm/qorm.hpp>

/// Keeps the last header metadata that a reader has delivered.
struct HeaderMetadata : qorm::QormMetadataHandler {
  void startMetadata() override { xml.clear(); }
  void model(const qorm::MXFMetadataModel& objects) override { roots = objects; }
  void xmlMetadata(const std::uint8_t* data, std::uint64_t size) override { xml.assign(data, data + size); }
  void endMetadata() override {}
  qorm::MXFMetadataModelSize modelSize(const qorm::MXFMetadataModel&, std::uint8_t) override { return {}; }

  std::shared_ptr<qorm::Preface> preface() const {
    return roots.empty() ? nullptr : std::dynamic_pointer_cast<qorm::Preface>(roots.front());
  }

  /// The packages of one class.
  template <class Package>
  std::vector<std::shared_ptr<Package>> packages() const {
    std::vector<std::shared_ptr<Package>> found;
    const auto storage = preface() ? preface()->getContentStorage() : nullptr;
    for (std::size_t i = 0; storage && i < storage->getPackageCount(); ++i) {
      if (auto package = std::dynamic_pointer_cast<Package>(storage->getPackageAt(i))) found.push_back(package);
    }
    return found;
  }

  qorm::MXFMetadataModel roots;
  std::vector<std::uint8_t> xml;
};

/// Keeps the fatal report with which a reader ends, before it throws the report's message alone.
struct FatalWatch : qorm::ErrorHandler {
  void setLocator(qorm::Locator*) override {}
  void startStream() override {}
  void endStream() override {}
  void warning(const qorm::MXFDiagnosticId&, const std::string&) override {}
  void error(const qorm::MXFDiagnosticId&, const std::string&) override {}
  void fatal(const qorm::MXFDiagnosticId& id, const std::string&) override { last = id; }

  std::optional<qorm::MXFDiagnosticId> last;
};

/// The component with which the package's first timecode track starts, or null.
inline std::shared_ptr<qorm::TimecodeComponent> findTimecode(qorm::GenericPackage& package) {
  for (std::size_t i = 0; i < package.getTrackCount(); ++i) {
    const auto track = package.getTrackAt(i);
    std::shared_ptr<qorm::Component> component = track ? track->getSegment() : nullptr;
    const auto sequence = std::dynamic_pointer_cast<qorm::Sequence>(component);
    if (sequence && sequence->getComponentCount() != 0) component = sequence->getComponentAt(0);
    if (auto timecode = std::dynamic_pointer_cast<qorm::TimecodeComponent>(component)) return timecode;
  }
  return nullptr;
}

/// The clip's timecode is that of its material package.
inline std::shared_ptr<qorm::TimecodeComponent> findStartTimecode(const HeaderMetadata& metadata) {
  const auto packages = metadata.packages<qorm::MaterialPackage>();
  auto timecode = packages.empty() ? nullptr : findTimecode(*packages.front());
  if (!timecode) throw std::runtime_error("the clip has no timecode");
  return timecode;
}

/// Converts between the component's frame counts and labels.
inline std::shared_ptr<qorm::TimecodeCalculator> calculatorFor(const qorm::TimecodeComponent& timecode) {
  const auto rate = timecode.getRoundedTimecodeBase();
  if (rate > 0xFF) throw std::runtime_error("the timecode's rate is too high");
  return qorm::createTimecodeCalculator(static_cast<std::uint8_t>(rate), timecode.getDropFrame(), false);
}
