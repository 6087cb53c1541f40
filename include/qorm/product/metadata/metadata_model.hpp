#pragma once

#include <memory>

#include <qorm/mxf/metadata/sets/preface.hpp>
#include <qorm/product/metadata/master_metadata.hpp>

namespace qorm {

/// Builds the header metadata of a file that holds the clip. Every set hangs from the returned Preface.
///
/// The sets draw their UIDs from `generator` in a fixed order, the Preface first; with null they get random ones.
/// Dates that the record does not give are the present time.
/// @throws util::assertion_failure if the record is null, or describes no clip that its essence format allows.
QORM_EXPORT std::shared_ptr<Preface> createQormMetadataModel(const std::shared_ptr<const QormMasterMetadata>& metadata,
                                                             const std::shared_ptr<MXFUIDGenerator>& generator,
                                                             const QormMetadataModelOptions& options);

/// Condenses header metadata into a new `QormDefaultMetadata`, which holds no reference to the model.
/// Without a picture descriptor the essence format stays unset.
/// @throws util::assertion_failure if the model lacks a set that the record needs, or its essence is of no known
/// format.
/// @throws std::exception if XML that is held as UTF-16 has an invalid code point.
QORM_EXPORT std::shared_ptr<QormMasterMetadata> createQormMasterMetadata(const std::shared_ptr<const Preface>& preface);

}  // namespace qorm
