#pragma once
// The names of the sounds the bank synthesises, the one spelling callers and the bank share.

namespace engine::sound {

inline constexpr const char* kBackground = "Background";  // the looping music
inline constexpr const char* kScoreRecord = "ScoreRecord";
inline constexpr const char* kBomb = "Bomb";
inline constexpr const char* kDeath = "Death";
inline constexpr const char* kClick = "Click";
inline constexpr const char* kSting = "Sting";  // a run's every tenth stage and its milestones

}  // namespace engine::sound
