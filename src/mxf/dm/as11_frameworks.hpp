#pragma once

// The frameworks that hold the values of an AS-11 record.

#include <memory>

#include <qorm/mxf/dm/as11_metadata.hpp>
#include <qorm/mxf/dm/as11_sets.hpp>
#include <qorm/mxf/dm/text_based_sets.hpp>

namespace qorm {

std::shared_ptr<AS11CoreFramework> createCoreFramework(const QormAS11Metadata& record);

/// The record's segments must have been checked: their count and total duration are taken as they come.
std::shared_ptr<AS11UKDPPFramework> createUKDPPFramework(const QormAS11Metadata& record);

std::shared_ptr<TextBasedDMFramework> createProgrammeTextFramework(const QormAS11Metadata& record);

}  // namespace qorm
