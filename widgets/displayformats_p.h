#pragma once

// Date and time display formats shared by the kit's editors.
namespace reelkit {

inline constexpr char kDateFormat[] = "yyyy-MM-dd";
inline constexpr char kDateTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
inline constexpr char kTimeFormat[] = "HH:mm:ss";
inline constexpr char kTimeMsFormat[] = "HH:mm:ss.zzz";

} // namespace reelkit
