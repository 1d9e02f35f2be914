#pragma once

// Command numbers of the edit commands shared by both editors.
namespace tarn::editcmd {

inline constexpr int cut = 24320;
inline constexpr int copy = 24321;
inline constexpr int paste = 24322;
inline constexpr int deleteSelection = 24323;
inline constexpr int clearAll = 24324;
inline constexpr int undo = 24325;
inline constexpr int find = 24326;
inline constexpr int replace = 24327;
inline constexpr int findNext = 24328;
inline constexpr int selectAll = 132;
inline constexpr int convertIntoParagraph = 143;
inline constexpr int upperCase = 160;
inline constexpr int lowerCase = 161;

} // namespace tarn::editcmd
