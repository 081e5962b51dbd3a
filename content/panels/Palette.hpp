#pragma once
// The panels' colours; the same family as the scene artwork so menus and scenes read as one game.
#include "engine/core/Math.hpp"

namespace content::panels::palette {

inline constexpr engine::Color kNight = engine::Color::FromBytes(27, 36, 64);    // backdrops
inline constexpr engine::Color kDusk = engine::Color::FromBytes(44, 58, 99);     // cards
inline constexpr engine::Color kDeep = engine::Color::FromBytes(18, 24, 46);     // shadows under cards
inline constexpr engine::Color kCoral = engine::Color::FromBytes(255, 112, 97);  // the main action
inline constexpr engine::Color kCoralDark = engine::Color::FromBytes(196, 70, 62);
inline constexpr engine::Color kMint = engine::Color::FromBytes(86, 214, 180);  // secondary actions
inline constexpr engine::Color kMintDark = engine::Color::FromBytes(46, 150, 126);
inline constexpr engine::Color kSun = engine::Color::FromBytes(255, 204, 92);  // highlights, scores
inline constexpr engine::Color kSunDark = engine::Color::FromBytes(204, 150, 48);
inline constexpr engine::Color kSlate = engine::Color::FromBytes(72, 88, 140);  // quiet buttons
inline constexpr engine::Color kSlateDark = engine::Color::FromBytes(40, 50, 88);
inline constexpr engine::Color kLilac = engine::Color::FromBytes(176, 148, 255);  // the day's run
inline constexpr engine::Color kLilacDark = engine::Color::FromBytes(118, 92, 200);
inline constexpr engine::Color kSnow = engine::Color::FromBytes(244, 246, 252);     // text on colour
inline constexpr engine::Color kInk = engine::Color::FromBytes(27, 36, 64);         // text on light buttons
inline constexpr engine::Color kMist = engine::Color::FromBytes(160, 172, 208);     // secondary text
inline constexpr engine::Color kScrim = engine::Color::FromBytes(10, 14, 30, 170);  // dims the play field
inline constexpr engine::Color kPressed{0.82f, 0.82f, 0.82f, 1.0f};                 // button tint while held

}  // namespace content::panels::palette
