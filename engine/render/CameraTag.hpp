#pragma once
// The tag that makes a camera the main one, shared by the camera and the scenes that build it.

namespace engine {

inline constexpr const char* kMainCameraTag = "MainCamera";

}  // namespace engine
