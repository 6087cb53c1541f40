// The interfaces' type information lives here, so that a cast across the library's boundary finds one copy of it.

#include <qorm/mxf/body/container/handlers.hpp>
#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/body/system/km_proxy.hpp>
#include <qorm/mxf/body/system/sdticp.hpp>

namespace qorm {

MXFGCStructureHandler::~MXFGCStructureHandler() = default;
MXFGCSystemHandler::~MXFGCSystemHandler() = default;
MXFGCEssenceHandler::~MXFGCEssenceHandler() = default;
MXFGCChunkedEssenceHandler::~MXFGCChunkedEssenceHandler() = default;
MXFIndexHandler::~MXFIndexHandler() = default;
MXFSDTICPSystemHandler::~MXFSDTICPSystemHandler() = default;
MXFKMProxySystemHandler::~MXFKMProxySystemHandler() = default;

}  // namespace qorm
