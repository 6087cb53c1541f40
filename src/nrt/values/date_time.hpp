#pragma once

#include <string>
#include <string_view>

#include <qorm/util/timestamp.hpp>

namespace qorm::nrt {

/// The time to the second, followed by `zone`: "2016-03-04T05:06:07+09:00".
std::string formatDateTime(const MXFTimestamp& time, std::string_view zone);

/// The time in a zone that the dateTime syntax reads as an offset (±hh:mm, or as loosely as "+9.00"), so that the zone
/// can be written back as it came. Any other zone, and the unknown date, leave it as it is.
MXFTimestamp toLocalTime(const MXFTimestamp& utc, std::string_view zone);

struct DateTime {
  MXFTimestamp utc;
  std::string zone;  ///< As written.
};

/// An XML Schema dateTime, with any separators. A field is checked only for fitting its place in the timestamp.
DateTime readDateTime(std::string_view text);

}  // namespace qorm::nrt
