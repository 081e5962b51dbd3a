#pragma once
// How the play scene feels: the ball's spring, body and size, the anchor points and the blocks.
// Units: metres, kilograms, seconds, hertz. The templates and the autoplayer's scratch world both
// read these, so a fling planned there is the fling the game makes.
#include "engine/core/Math.hpp"

namespace content::tuning {

// World gravity stays the physics default; the ball's gravity scale sets how heavy it feels.
inline constexpr engine::Vec2 kGravity{0.0f, -9.81f};  // m/s^2

// 1.5 Hz: stiff enough that a full 5 m drag straight down flings the ball about 12 m up, well above
// the highest next point (7 m) with room for blocks and sideways aim, while a 2 m drag stays under
// 2 m, far below the lowest (5 m); the release time (a quarter period) is then a brisk 1/6 s.
inline constexpr float kSpringFrequency = 1.5f;  // Hz
// A little damping along the spring calms the bounce after a catch; much more eats the fling
// (0.2 already costs a third of its height).
inline constexpr float kSpringDamping = 0.1f;  // ratio, 0 = none, 1 = critical
// Short, so the hanging ball rests just below the centre of its ring (about 0.46 m with the sag).
inline constexpr float kSpringDistance = 0.3f;  // m

// 1 kg: a block's 500 N push for one step (1/60 s) changes the ball's speed by about 8 m/s,
// enough to knock it clearly off course without sending it off screen at once.
inline constexpr float kBallMass = 1.0f;  // kg
// 1.5 g: a snappy arc; with the drag below a full fling peaks about 1.3 s after the cut, well
// inside the 3.5 s the ball may fly free.
inline constexpr float kBallGravityScale = 1.5f;
// The spring damps only along itself, so the sideways swing after a catch needs air drag: at 1/s a
// ball caught at 8 m/s calms below 0.2 m/s in about 4.5 s (more drag costs fling height). It also
// caps the falling speed near 15 m/s.
inline constexpr float kBallDrag = 1.0f;         // per second
inline constexpr float kBallAngularDrag = 2.0f;  // per second; the ball barely spins anyway
// Every catch adds 0.2 to the ball's scale on every axis. A template scale of 6 makes that a gentle
// 3 % of the starting size per catch (1.3 times at stage 10, twice at stage 30, 2.6 times at
// stage 50) rather than tripling it by stage 10 and closing the way between the blocks.
inline constexpr float kBallTemplateScale = 6.0f;
// At 0.25 m it is a thumb's target (about 1/16 of the screen's width; touches count from further
// out, see the ball's picking) and at stage 30 (0.49 m) it still fits between blocks.
inline constexpr float kBallRadius = 0.25f;  // m, world radius as spawned, before the ball grows

// The catching ring: a fling that passes within about 1 m of its centre (ring plus the new ball)
// is caught, forgiving enough for an aim that must curve around a block.
inline constexpr float kPointRadius = 0.75f;  // m
// Blocks may sit 1.5 m from the anchor only 20 degrees off the line, so they are small enough to
// leave a way past them for a grown ball, and still big enough to see coming.
inline constexpr engine::Vec2 kBlockSize{0.6f, 0.6f};  // m

// The main camera's half-height: the stage's x range assumes 7 (see the opening point's range).
inline constexpr float kCameraHalfHeight = 7.0f;  // m
// The camera trails the ball smoothly instead of jerking with every bounce, and is quick enough to
// show the whole next stretch within half a second of a catch.
inline constexpr float kCameraDamping = 0.18f;  // s, time constant of the follow

}  // namespace content::tuning
