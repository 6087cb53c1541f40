#pragma once

#include <string>

#include <qorm/mxf/metadata/sets/metadata_object.hpp>

namespace qorm {

/// Tells where essence outside the file can be found.
class QORM_EXPORT GenericLocator : public MetadataObject {
  QORM_ABSTRACT_SET_CLASS(GenericLocator)
};

/// A locator that a program can follow.
class QORM_EXPORT NetworkLocator : public GenericLocator {
  QORM_SET_CLASS(NetworkLocator)

  QORM_REQUIRED(std::wstring, URLString, urlString)
};

/// A locator for a person to read.
class QORM_EXPORT TextLocator : public GenericLocator {
  QORM_SET_CLASS(TextLocator)

  QORM_REQUIRED(std::wstring, LocatorName, locatorName)
};

}  // namespace qorm
