# Unity build: each big target compiles its sources in batches, one translation unit per batch, so
# the heavy headers (the engine's, GoogleTest, JSON) are parsed once a batch instead of once a file.
# On two cores this is most of a build's time. Files whose file-local names (an anonymous
# namespace's Rig, State, kFrames...) clash with another's, or that must stay alone (the test
# binaries' own malloc), are compiled on their own: the list below. A file added later that clashes
# shows as a redefinition in a unity_N.cxx; add it here (or give the name a file-specific one).
# The fuzz targets compile some engine and game files again with coverage and link them ahead of
# the libraries: those (upswing_fuzz_readers' and upswing_fuzz_server's sources) stay alone too, so that no batch in the
# archive defines them a second time.
# -DUPSWING_UNITY=OFF builds file by file, as an editor's quick rebuild wants.
option(UPSWING_UNITY "Compile the big targets' sources in batches (unity build)" ON)
set(UPSWING_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity batch (0: one batch per target)")
set(UPSWING_UNITY_TARGETS upswing_engine upswing_game engine_tests game_tests upswing_server server_tests)
set(UPSWING_UNITY_ALONE
  content/panels/MainMenuPanel.cpp
  content/panels/StagePanels.cpp
  engine/ads/AdOverlay.cpp
  engine/ads/MobileAds.cpp
  engine/automation/ReplayRecorder.cpp
  engine/physics/PhysicsWorld.cpp
  engine/physics/Rigidbody2D.cpp
  engine/physics/SpringJoint2D.cpp
  engine/render/ShapeMesh.cpp
  engine/settings/StoredDocument.cpp
  engine/social/GameServicesOverlayView.cpp
  engine/social/LocalLeaderboard.cpp
  engine/social/Social.cpp
  engine/ui/Fonts.cpp
  engine/ui/Tween.cpp
  engine/ui/TweenDriver.cpp
  engine/ui/UIManager.cpp
  engine/ui/UiSample.cpp
  gameplay/FlingModel.cpp
  gameplay/PlayView.cpp
  server/SqliteStore.cpp
  server/StaticFiles.cpp
  tests/autoplay/DrawnFromDifferencesTest.cpp
  tests/autoplay/RingInViewTest.cpp
  tests/autoplay/RingRiseTest.cpp
  tests/engine/core/FrameOrderTest.cpp
  tests/engine/core/LifecycleTest.cpp
  tests/engine/core/ObjectsTraceTest.cpp
  tests/engine/core/RuntimeSystemsTest.cpp
  tests/engine/core/SceneLoadTest.cpp
  tests/engine/input/InputTest.cpp
  tests/engine/input/TouchGesturesTest.cpp
  tests/engine/render/RendererTest.cpp
  tests/engine/render/VirtualCameraTest.cpp
  tests/engine/rx/ObjectPoolTest.cpp
  tests/engine/rx/ReactivePropertyTest.cpp
  tests/engine/settings/SettingsTest.cpp
  tests/engine/social/LocalLeaderboardTest.cpp
  tests/engine/ui/UiSampleScreenshotTest.cpp
  tests/support/AllocationCounter.cpp
  tests/support/CountingMalloc.cpp
  tests/ui/ReviveCircleUITest.cpp
  tests/ui/SceneLoadedHandlerTest.cpp
  tests/ui/Stage/MainUITest.cpp
  ui/TutorialHint.cpp
)
if(UPSWING_UNITY)
  foreach(t ${UPSWING_UNITY_TARGETS})
    if(TARGET ${t})
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${UPSWING_UNITY_BATCH_SIZE})
    endif()
  endforeach()
  list(TRANSFORM UPSWING_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/)
  foreach(fuzz_objects upswing_fuzz_readers upswing_fuzz_server)
    if(TARGET ${fuzz_objects})
      get_target_property(fuzz_sources ${fuzz_objects} SOURCES)
      list(APPEND UPSWING_UNITY_ALONE ${fuzz_sources})
    endif()
  endforeach()
  foreach(t ${UPSWING_UNITY_TARGETS})
    if(TARGET ${t})
      set_source_files_properties(${UPSWING_UNITY_ALONE} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endif()
