#pragma once

#include <qorm/mxf/metadata/primer.hpp>

/// The static local tags of SMPTE ST 377-1. Each table is built on first use and never changes.
namespace qorm::MXFStandardPrimer {

const MXFPrimer& getStandardPrimerEntries();
const MXFPrimerKeyMap& getStandardPrimerKeyMap();
const MXFPrimerTagMap& getStandardPrimerTagMap();

}  // namespace qorm::MXFStandardPrimer
