#pragma once

#include <memory>

#include <qorm/mxf/metadata/model_factory.hpp>

namespace qorm {

/// A new factory of every header-metadata set that the library knows, like the one that readers and writers use unless
/// they are given another. To add sets, make it a member of an `MXFMetadataFactoryRegistry` beside their factories.
QORM_EXPORT std::shared_ptr<MXFMetadataModelFactory> createQormDefaultMetadataFactory();

}  // namespace qorm
